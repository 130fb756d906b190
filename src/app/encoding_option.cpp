/*
 * Turns the encoding a user types into an EncodingName and hangs that reading on a command-line
 * option. One table of spellings serves both the check that refuses a value and the callback that
 * stores it, so the two cannot disagree. Messages are built from the canonical names, not from the
 * table.
 */
#include "app/encoding_option.h"

#include <algorithm>
#include <utility>

namespace orifice {
namespace {

// Searched in order, first match wins; another spelling of a known encoding needs just a row here.
const std::pair<std::string_view, EncodingName> kNames[] = {
    {"auto", EncodingName::kAuto},         {"utf-8", EncodingName::kUtf8},
    {"utf8", EncodingName::kUtf8},         {"cp932", EncodingName::kCp932},
    {"shift-jis", EncodingName::kCp932},   {"shift_jis", EncodingName::kCp932},
    {"sjis", EncodingName::kCp932},        {"windows-31j", EncodingName::kCp932},
    {"ms932", EncodingName::kCp932},
};

// Folds A to Z by hand, so the locale plays no part. The sizes are compared first, which keeps
// std::equal from reading past the end of `b`.
bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

// "auto, utf-8 or cp932".
std::string Listed(const std::vector<EncodingName>& names) {
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) {
    // The last name gets " or ": of three names, i = 1 adds ", " and i = 2 adds " or "; of two,
    // just " or ".
    if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
    text += EncodingNameText(names[i]);
  }
  return text;
}

}  // namespace

std::optional<EncodingName> ReadEncodingName(std::string_view typed) {
  for (const auto& [spelling, name] : kNames) {
    if (SameIgnoringAsciiCase(typed, spelling)) return name;
  }
  return std::nullopt;
}

std::string_view EncodingNameText(EncodingName name) {
  switch (name) {
    case EncodingName::kAuto: return "auto";
    case EncodingName::kUtf8: return "utf-8";
    case EncodingName::kCp932: return "cp932";
  }
  return "auto";
}

CLI::Option* AddEncodingOption(CLI::App& app, const std::string& names, EncodingName* value,
                               const std::vector<EncodingName>& accepted,
                               const std::string& description) {
  // `accepted` is copied into the check, which runs at parse time, when the caller's list may be
  // gone. An empty string tells CLI11 that the value is valid.
  auto check = [accepted](const std::string& typed) -> std::string {
    std::optional<EncodingName> name = ReadEncodingName(typed);
    if (name && std::find(accepted.begin(), accepted.end(), *name) != accepted.end()) return "";
    return "'" + typed + "' is not an encoding this option takes (" + Listed(accepted) + ")";
  };
  // Dereferences without a test because CLI11 runs the check on the same string first. `value`
  // must outlive the parse, and keeps its old content when the option is not given.
  auto store = [value](const std::string& typed) { *value = *ReadEncodingName(typed); };
  return app.add_option_function<std::string>(names, store, description)
      ->type_name("ENCODING")
      ->check(CLI::Validator(check, ""));
}

}  // namespace orifice
