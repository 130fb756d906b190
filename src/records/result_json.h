// One result as a JSON object: the object a JSON or JSON Lines results file holds for the
// record (`orifice batch -o results.jsonl`) and the one the web API answers with, the same
// bytes in both, so that a case sized through either reads back alike. The keys and values
// are the columns of records/result_columns.h in their order: a number is the shortest
// decimal that reads back to the same float (or double), a value that is not finite or not a
// result of the case is null, the warnings a list of objects.
#pragma once

#include <string>
#include <string_view>

#include "records/case_result.h"

namespace orifice {

// Appends the object of `result`, from "{" to "}", without a line end, to *out.
void AppendResultJson(const CaseResult& result, std::string* out);

// Appends `utf8` as a JSON string (quotes included) to *out: bytes that are not UTF-8 (the
// text of a cell that could not be read) become U+FFFD.
void AppendJsonString(std::string_view utf8, std::string* out);

}  // namespace orifice
