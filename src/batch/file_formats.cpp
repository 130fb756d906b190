#include "batch/file_formats.h"

namespace orifice {
namespace {

// True when `name` ends with `suffix` (lower-case ASCII), ASCII case ignored: ".CSV" is ".csv".
bool EndsWithIgnoringAsciiCase(std::string_view name, std::string_view suffix) {
  if (name.size() < suffix.size()) return false;
  std::string_view tail = name.substr(name.size() - suffix.size());
  for (size_t i = 0; i < suffix.size(); ++i) {
    char c = tail[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

// The three formats both enumerations have, by name.
template <typename Format>
std::optional<Format> FormatFromFileName(std::string_view name) {
  if (EndsWithIgnoringAsciiCase(name, ".csv")) return Format::kCsv;
  if (EndsWithIgnoringAsciiCase(name, ".json")) return Format::kJson;
  if (EndsWithIgnoringAsciiCase(name, ".jsonl") || EndsWithIgnoringAsciiCase(name, ".ndjson")) {
    return Format::kJsonLines;
  }
  return std::nullopt;
}

}  // namespace

std::optional<CaseFormat> CaseFormatFromFileName(std::string_view name) {
  return FormatFromFileName<CaseFormat>(name);
}

std::optional<ResultFormat> ResultFormatFromFileName(std::string_view name) {
  if (EndsWithIgnoringAsciiCase(name, ".xlsx")) return ResultFormat::kXlsx;
  return FormatFromFileName<ResultFormat>(name);
}

}  // namespace orifice
