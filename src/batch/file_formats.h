// The formats of the files the batch reads and writes, and what a file's name says of them.
#pragma once

#include <optional>
#include <string_view>

namespace orifice {

enum class CaseFormat { kCsv, kJson, kJsonLines };
// The results are also a workbook (.xlsx), which no case file is.
enum class ResultFormat { kCsv, kJson, kJsonLines, kXlsx };

// The format a file name implies: .csv, .json, .jsonl (or .ndjson), and for results .xlsx,
// in any case; none for any other name.
std::optional<CaseFormat> CaseFormatFromFileName(std::string_view name);
std::optional<ResultFormat> ResultFormatFromFileName(std::string_view name);

}  // namespace orifice
