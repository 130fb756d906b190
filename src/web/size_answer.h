// The answer of POST /api/v1/size for a sized case.
#pragma once

#include <string>

#include "records/case_result.h"

namespace orifice {

// The result's object exactly as a JSON Lines results file of `orifice batch` holds it
// (records/result_json.h), with two more keys at its end:
//   "sheet": the printed lines of the calculation sheet, from the top of the page, in UTF-8
//            (each Shift-JIS character converted; a full-width one takes two columns);
//   "page":  what a PDF page of the case shows beside the sheet: "stamp" (only for numbers
//            that are no solution: "NO SOLUTION"), "warnings" (the lines in words),
//            "comparison" (heading, columns, rows) and "transmitter" (heading, column titles,
//            rows with their numbers and texts, the axes of the curve and their ticks).
// `result` must be ok (sized; its numbers may be no solution: its status says so).
std::string SizeAnswerJson(const CaseResult& result);

}  // namespace orifice
