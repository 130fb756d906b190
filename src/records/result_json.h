// One result as a JSON object: the object a JSON or JSON Lines results file holds for the
// record (`orifice batch -o results.jsonl`) and the one the web API answers with, the same
// bytes in both, so that a case sized through either reads back alike. The keys and values
// are the columns of records/result_columns.h in their order: a number is the shortest
// decimal that reads back to the same float (or double), a value that is not finite or not a
// result of the case is null, the warnings a list of objects.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "records/case_result.h"

namespace orifice {

// Appends the object of `result`, from "{" to "}", without a line end, to *out.
void AppendResultJson(const CaseResult& result, std::string* out);

// The same object with one more key at its end when `columns_not_used_keys` is not empty:
// "columns_not_used", an object of the record's cells of the case file's columns not used
// under these keys (records/columns_not_used.h: ColumnsNotUsedKeys), each a string as the
// file holds it, or null where the record has no cells (a row whose cells could not be told
// apart).
void AppendResultJson(const CaseResult& result, std::span<const std::string> columns_not_used_keys,
                      std::string* out);

// Appends `utf8` as a JSON string (quotes included) to *out: bytes that are not UTF-8 (the
// text of a cell that could not be read) become U+FFFD.
void AppendJsonString(std::string_view utf8, std::string* out);

}  // namespace orifice
