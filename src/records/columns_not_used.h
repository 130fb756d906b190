// The cells of a case file's columns that the program does not use (`remarks`, `P&ID`), as
// the results carry them through: after the result columns, unchanged, each under its
// heading as the file writes it. Every results writer (CSV, JSON, a workbook) takes them from
// here, so that they are written alike.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/case_record.h"

namespace orifice {

// Calls cell(heading, text) for each of `headings` (CaseReader::ColumnsNotUsed) in order,
// with the record's cell under it (CaseRecord::extra, UTF-8), or text null where the record
// has none: a row whose cells could not be told apart (too many or too few, quotes out of
// place) keeps no cells, and its result leaves them empty.
template <typename Cell>
void VisitColumnsNotUsed(std::span<const std::string> headings, const CaseRecord& record, Cell&& cell) {
  for (size_t i = 0; i < headings.size(); ++i) {
    cell(std::string_view(headings[i]), i < record.extra.size() ? &record.extra[i] : nullptr);
  }
}

// The keys of the columns not used in a JSON object, one a heading: the heading as written,
// and for a heading that a column before it has already, the heading and the first count
// from 2 on that makes a key no other column has ("remarks (2)"), so that no key is given
// twice.
std::vector<std::string> ColumnsNotUsedKeys(std::span<const std::string> headings);

}  // namespace orifice
