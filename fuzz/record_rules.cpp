#include "record_rules.h"

#include <cstdio>

namespace fuzzrules {
namespace {

// What broke, where, and the bytes around it.
std::string At(const char* what, std::string_view s, size_t i) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%s at byte %zu:", what, i);
  std::string message = buf;
  for (size_t k = i < 24 ? 0 : i - 24; k < s.size() && k < i + 24; ++k) {
    std::snprintf(buf, sizeof buf, k == i ? " [%02x]" : " %02x", static_cast<unsigned char>(s[k]));
    message += buf;
  }
  return message;
}

bool Has(std::string_view s, size_t i, std::string_view what) { return s.substr(i, what.size()) == what; }

// The bytes under check, where a byte of an echoed text stands for whatever the rule needs
// there: an answer may well repeat the program's own bytes, a CR LF included.
struct Masked {
  std::string_view s;
  std::vector<bool> echoed;
  bool cut;  // the stream may end inside a sequence
  bool Matches(size_t i, std::string_view what) const {
    for (size_t k = 0; k < what.size(); ++k) {
      if (i + k >= s.size()) return cut;
      if (!echoed[i + k] && s[i + k] != what[k]) return false;
    }
    return true;
  }
  bool Has(size_t i, std::string_view what) const { return Matches(i, what); }
  bool HasBefore(size_t i, std::string_view what) const {
    return i >= what.size() && Matches(i - what.size(), what);
  }
};

}  // namespace

std::string CheckDeviceBytes(std::string_view bytes, const std::vector<std::string>& echoed, bool cut) {
  Masked m{bytes, std::vector<bool>(bytes.size(), false), cut};
  for (const std::string& text : echoed) {
    if (text.empty()) continue;
    for (size_t at = bytes.find(text); at != std::string_view::npos; at = bytes.find(text, at + 1))
      for (size_t k = 0; k < text.size(); ++k) m.echoed[at + k] = true;
  }
  std::string_view s = bytes;
  for (size_t i = 0; i < s.size(); ++i) {
    if (m.echoed[i]) continue;
    unsigned char c = static_cast<unsigned char>(s[i]);
    switch (c) {
      case '\r':
        // CR LF, or the CR that ends a page eject CR LF FF BS SP CR.
        if (!m.Has(i, "\r\n") && !m.HasBefore(i, "\r\n\f\b ")) return At("CR without LF", s, i);
        break;
      case '\n':
        if (!m.HasBefore(i, "\r")) return At("LF without CR", s, i);
        break;
      case '\f':
        if (!m.HasBefore(i, "\r\n") || !m.Has(i, "\f\b \r")) return At("FF outside a page eject", s, i);
        break;
      case '\b':
        if (!m.HasBefore(i, "\f") || !m.Has(i, "\b \r")) return At("BS outside a page eject", s, i);
        break;
      case 0x1b:
        if (!m.Has(i, "\x1b[2J")) return At("ESC other than erase display", s, i);
        break;
      default:
        if (c < 0x20 || c == 0x7f) return At("stray control byte", s, i);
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
