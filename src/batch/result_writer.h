// Results out, one per record in input order, streamed: CSV (a header row, then a row a
// record), JSON (one array of objects) or JSON Lines (an object a line), with the columns of
// records/result_columns.h. Numbers are the shortest decimal that reads back to the same float
// (or double); a value that is not finite, or not a result of the case (the tap distances of
// corner and flange taps), is an empty CSV cell or JSON null. The CSV's header gives each
// column's unit ("dp [mmH2O]") and its uncertainties and percentages are rounded
// (ResultForm::rounded); JSON keeps the keys without units and every double in full.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "batch/file_formats.h"
#include "records/case_result.h"
#include "records/result_columns.h"
#include "platform/byte_sink.h"

namespace orifice {

// What a results CSV is written in: UTF-8 with a byte order mark (the default; spreadsheet
// programs then open it correctly on a double click) or CP932, the Japanese Windows encoding.
enum class CsvEncoding { kUtf8WithBom, kCp932 };

class ResultWriter {
 public:
  virtual ~ResultWriter() = default;
  // The headings of the case file's columns not used (CaseReader::ColumnsNotUsed), given
  // before Begin: every record's cells of them (CaseRecord::extra) follow its result
  // columns, unchanged, under their headings (records/columns_not_used.h). None: nothing
  // follows, and the results are what they are for a file without such columns.
  void SetColumnsNotUsed(std::span<const std::string> headings) {
    columns_not_used_.assign(headings.begin(), headings.end());
  }
  std::span<const std::string> columns_not_used() const { return columns_not_used_; }

  // The header, or the opening bracket.
  virtual void Begin() = 0;
  // The record's row or object. A writer may hold the bytes back to send them in large
  // blocks: the sink has them all only after End.
  virtual void Write(const CaseResult& result) = 0;
  // The closing bracket of a JSON array; nothing for the others. Then every byte held back.
  virtual void End() = 0;
  // Empty while the writer can go on; else why it cannot (a workbook that cannot be built),
  // after which the run ends. The text writers never fail by themselves: their sink says.
  virtual std::string Error() const { return {}; }

 private:
  std::vector<std::string> columns_not_used_;
};

// A writer sending its bytes to `sink` (which must outlive it), for the text formats: CSV,
// JSON and JSON Lines (a workbook: batch/xlsx_result_writer.h). A CSV writes the input
// quantities in `input_units` (ResultForm::input_units; all null: the calculator's units);
// JSON always in the calculator's.
std::unique_ptr<ResultWriter> NewResultWriter(
    ResultFormat format, CsvEncoding csv_encoding, ByteSink* sink,
    const std::array<const ColumnUnit*, kColumnCount>& input_units = {});

}  // namespace orifice
