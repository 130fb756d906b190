#include "record_rules.h"

#include <cstdio>

namespace fuzzrules {
namespace {

std::string At(const char* what, size_t i) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%s at byte %zu", what, i);
  return buf;
}

bool Has(std::string_view s, size_t i, std::string_view what) { return s.substr(i, what.size()) == what; }
bool HasBefore(std::string_view s, size_t i, std::string_view what) {
  return i >= what.size() && s.substr(i - what.size(), what.size()) == what;
}

}  // namespace

std::string CheckDeviceBytes(std::string_view bytes, const std::vector<std::string>& echoed) {
  std::string s(bytes);
  for (const std::string& text : echoed) {
    if (text.empty()) continue;
    for (size_t at = s.find(text); at != std::string::npos; at = s.find(text, at + text.size()))
      s.replace(at, text.size(), text.size(), '.');
  }
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    switch (c) {
      case '\r':
        // CR LF, or the CR that ends a page eject CR LF FF BS SP CR.
        if (!Has(s, i, "\r\n") && !HasBefore(s, i, "\r\n\f\b ")) return At("CR without LF", i);
        break;
      case '\n':
        if (!HasBefore(s, i, "\r")) return At("LF without CR", i);
        break;
      case '\f':
        if (!HasBefore(s, i, "\r\n") || !Has(s, i, "\f\b \r")) return At("FF outside a page eject", i);
        break;
      case '\b':
        if (!HasBefore(s, i, "\f") || !Has(s, i, "\b \r")) return At("BS outside a page eject", i);
        break;
      case 0x1b:
        if (!Has(s, i, "\x1b[2J")) return At("ESC other than erase display", i);
        break;
      default:
        if (c < 0x20 || c == 0x7f) return At("stray control byte", i);
    }
  }
  return {};
}

std::string CheckErrorReport(std::string_view err) {
  if (err.empty()) return {};
  static constexpr std::string_view kCodes[] = {"F6100", "F6101", "F6103", "F6104", "F6500", "F6501"};
  std::string_view head = "\r\nrun-time error ";
  if (!Has(err, 0, head)) return "report does not begin with CR LF run-time error";
  std::string_view code = err.substr(head.size(), 5);
  bool known = false;
  for (std::string_view k : kCodes) known = known || code == k;
  if (!known) return "unknown error code " + std::string(code);
  std::string_view rest = err.substr(head.size() + 5);
  if (!Has(rest, 0, ": READ(CON)\r\n- ")) return "report lacks ': READ(CON)' CR LF '- '";
  rest.remove_prefix(std::string_view(": READ(CON)\r\n- ").size());
  size_t end = rest.find("\r\n");
  if (end == 0 || end == std::string_view::npos || end + 2 != rest.size())
    return "the description is not one line ended by CR LF";
  if (rest.substr(0, end).find_first_of("\r\n") != std::string_view::npos) return "broken description";
  return {};
}

}  // namespace fuzzrules
