// The answer of POST /api/v1/size for a sized case.
#pragma once

#include <string>

#include "records/case_result.h"

namespace orifice {

// The result's object exactly as a JSON Lines results file of `orifice batch` holds it
// (records/result_json.h), with two more keys at its end:
//   "sheet": the printed lines of the calculation sheet, from the top of the page, in UTF-8
//            (each Shift-JIS character converted; a full-width one takes two columns);
//   "page":  what the PDF page of the case shows beside the sheet (records/page_content.h):
//            "stamp" (only for a case out of range or without a solution: japanese,
//            english), "heading" (what the sheet computes), "warnings" (the lines in words),
//            "comparison" (heading, columns, subcolumns, rows, statement), "transmitter"
//            (heading, range, titles, units, rows with percent, dp and cells, the curve's
//            axes, full scale, ticks and marks) and "footnotes".
// `result` must be ok (sized; its numbers may be no solution: its status says so).
std::string SizeAnswerJson(const CaseResult& result);

}  // namespace orifice
