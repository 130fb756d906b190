// The columns of a result, in order, each with its name and the cell it holds: one table that
// every results format (the CSV and JSON files, a web API) walks, so that a column is defined
// once. Every record's inputs as stored, every result field with the value the sheet shows,
// the comparison with ISO 5167-2:2003, the warnings, a status and, for a failed record, its
// error.
#pragma once

#include <span>
#include <string_view>

#include "records/case_result.h"

namespace orifice {

// What a format makes of each kind of cell; the walker calls one member a cell.
class ResultCells {
 public:
  virtual ~ResultCells() = default;
  // No value: a result field of a failed record, a value the case has none of (the tap
  // distances of corner and flange taps, an uncertainty not given).
  virtual void Empty() = 0;
  // A single-precision value of the calculator, or a double of the 2003 comparison and the
  // uncertainties; a value that is not finite is to be written as Empty.
  virtual void Number(float value) = 0;
  virtual void Real(double value) = 0;
  virtual void Integer(long value) = 0;
  // A text of the case file, UTF-8; a word: ASCII without comma, quote or line end.
  virtual void Text(std::string_view utf8) = 0;
  virtual void Word(std::string_view ascii) = 0;
  // The warnings of the result (records/result_warnings.h).
  virtual void Warnings(std::span<const ResultWarning> warnings) = 0;
};

struct ResultColumn {
  std::string_view name;  // the CSV header's, the JSON key
  bool result_field;      // empty for a failed record
  void (*put)(const CaseResult& result, ResultCells& cells);
};

// Every column, in order.
std::span<const ResultColumn> ResultColumns();

// The cell of `column` for `result` to `cells`: Empty for a result field of a failed record.
inline void PutResultCell(const ResultColumn& column, const CaseResult& result, ResultCells& cells) {
  if (column.result_field && !result.ok) {
    cells.Empty();
  } else {
    column.put(result, cells);
  }
}

}  // namespace orifice
