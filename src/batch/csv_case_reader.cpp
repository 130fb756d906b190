#include "batch/csv_case_reader.h"

#include <csv.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "batch/case_columns.h"
#include "batch/cell_values.h"
#include "batch/message_text.h"
#include "batch/text_bytes.h"
#include "platform/utf8_transcode.h"

namespace orifice {
namespace {

constexpr size_t kMaxRowBytes = 1024 * 1024;

// One row of the file as libcsv gives it, or the reason it has none.
struct Row {
  size_t line = 0;
  std::vector<std::string> cells;
  std::string error;  // non-empty: the row could not be read
};

bool HasCellBytes(std::string_view s) { return s.find_first_not_of(" \t\r\n") != std::string_view::npos; }

class CsvCaseReader : public CaseReader {
 public:
  CsvCaseReader(std::unique_ptr<ByteSource> source, CellEncoding encoding)
      : source_(std::move(source)), encoding_(encoding) {
    Init();
  }
  ~CsvCaseReader() override { csv_free(&parser_); }
  CsvCaseReader(const CsvCaseReader&) = delete;
  CsvCaseReader& operator=(const CsvCaseReader&) = delete;

  bool ReadHeader(CaseError* error);
  Status Next(CaseRecord* record, CaseError* error) override;

 private:
  void Init() {
    csv_init(&parser_, CSV_STRICT | CSV_STRICT_FINI);
    cells_.clear();
  }
  void Reset() {
    csv_free(&parser_);
    Init();
  }
  bool NextRow(Row* row);
  void FeedPiece();
  void Feed(std::string_view segment);
  void RowError(std::string message);

  static void OnCell(void* bytes, size_t size, void* self) {
    static_cast<CsvCaseReader*>(self)->cells_.emplace_back(static_cast<const char*>(bytes), size);
  }
  static void OnRowEnd(int, void* self) { static_cast<CsvCaseReader*>(self)->EndRow(); }
  void EndRow() {
    const size_t cells = cells_.size();
    rows_.push_back(Row{row_start_ != 0 ? row_start_ : line_, std::move(cells_), {}});
    cells_.clear();
    cells_.reserve(cells);  // the next row has as many: one allocation, not one per doubling
    row_start_ = 0;
    row_bytes_ = 0;
  }

  std::unique_ptr<ByteSource> source_;
  CellEncoding encoding_;
  csv_parser parser_;
  std::vector<std::string> cells_;  // the cells of the row at hand
  std::deque<Row> rows_;            // rows read and not yet handed out (a few at most)
  size_t line_ = 1;                 // the file line of the bytes being fed
  size_t row_start_ = 0;            // the line of the row at hand; 0 before its first cell
  size_t row_bytes_ = 0;
  bool skipping_line_ = false;      // after a broken row: the rest of its line is dropped
  bool first_piece_ = true;
  bool ended_ = false;

  std::vector<ColumnHeading> header_;
  size_t header_line_ = 0;
  RecordCells record_cells_;  // the cells of the last row by column, kept for the next one
};

void CsvCaseReader::RowError(std::string message) {
  rows_.push_back(Row{row_start_ != 0 ? row_start_ : line_, {}, std::move(message)});
  Reset();
  row_start_ = 0;
  row_bytes_ = 0;
  skipping_line_ = true;
}

// Feeds one segment of a line (a whole line with its LF, or the part of it in this piece).
void CsvCaseReader::Feed(std::string_view segment) {
  bool line_ends = !segment.empty() && segment.back() == '\n';
  if (skipping_line_) {
    if (line_ends) {
      skipping_line_ = false;
      ++line_;
    }
    return;
  }
  if (row_start_ == 0 && HasCellBytes(segment)) row_start_ = line_;
  if (row_start_ != 0) row_bytes_ += segment.size();
  if (row_bytes_ > kMaxRowBytes) {
    RowError("the record is longer than 1 MiB (a quoted cell that is not closed?)");
  } else if (csv_parse(&parser_, segment.data(), segment.size(), OnCell, OnRowEnd, this) !=
             segment.size()) {
    RowError("the quotes of a cell are out of place (a quote inside an unquoted cell, or text after a closing quote)");
  }
  if (line_ends) {
    skipping_line_ = false;
    ++line_;
  }
}

void CsvCaseReader::FeedPiece() {
  std::string piece;
  if (!source_->Read(&piece)) {
    ended_ = true;
    if (source_->failed()) {
      RowError("the file cannot be read from here on");
      rows_.back().line = line_;
      return;
    }
    if (skipping_line_) return;
    if (csv_fini(&parser_, OnCell, OnRowEnd, this) != 0) {
      RowError("a quoted cell is not closed at the end of the file");
    }
    return;
  }
  std::string_view bytes = piece;
  if (first_piece_) {
    first_piece_ = false;
    if (encoding_ == CellEncoding::kUtf8 && bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
  }
  while (!bytes.empty()) {
    size_t end = bytes.find('\n');
    size_t length = end == std::string_view::npos ? bytes.size() : end + 1;
    Feed(bytes.substr(0, length));
    bytes.remove_prefix(length);
  }
}

bool CsvCaseReader::NextRow(Row* row) {
  while (rows_.empty() && !ended_) FeedPiece();
  if (rows_.empty()) return false;
  *row = std::move(rows_.front());
  rows_.pop_front();
  return true;
}

bool CsvCaseReader::ReadHeader(CaseError* error) {
  Row row;
  if (!NextRow(&row)) {
    *error = CaseError{1, source_->failed() ? "the file cannot be read" : "the file is empty"};
    return false;
  }
  header_line_ = row.line;
  auto fail = [&](std::string message) {
    *error = CaseError{row.line, "the header: " + message};
    return false;
  };
  if (!row.error.empty()) return fail(row.error);
  bool seen[kColumnCount] = {};
  for (size_t i = 0; i < row.cells.size(); ++i) {
    std::string text = row.cells[i];
    if (encoding_ == CellEncoding::kCp932) {
      text = ShiftJisToUtf8(text, ShiftJisDecoder::Columns::kPlain);
    } else if (!IsValidUtf8(text)) {
      return fail("column " + std::to_string(i + 1) + " holds bytes that are not UTF-8: " + QuotedForMessage(text));
    }
    if (TrimBlanks(text).empty()) return fail("column " + std::to_string(i + 1) + " has no name");
    ColumnHeading heading;
    std::string message;
    if (!ParseColumnHeading(text, &heading, &message)) return fail(message);
    size_t id = static_cast<size_t>(heading.column->id);
    if (seen[id]) return fail("column '" + std::string(heading.column->name) + "' appears twice");
    seen[id] = true;
    header_.push_back(heading);
  }
  auto has = [&](ColumnId id) { return seen[static_cast<size_t>(id)]; };
  std::vector<std::string> missing;
  for (const CaseColumn& column : CaseColumns()) {
    if (!column.required || has(column.id)) continue;
    // A rated case (d20) solves for q_max or dp, so one of them may be left out.
    bool solvable = column.id == ColumnId::kQMax || column.id == ColumnId::kDp;
    if (solvable && has(ColumnId::kD20)) continue;
    missing.push_back("'" + std::string(column.name) + "'");
  }
  if (!has(ColumnId::kQMax) && !has(ColumnId::kDp) && has(ColumnId::kD20)) {
    return fail("columns 'q_max' and 'dp' are both missing; a case with d20 needs one of them");
  }
  if (!missing.empty()) {
    std::string list;
    for (const std::string& name : missing) list += (list.empty() ? "" : ", ") + name;
    return fail(std::string(missing.size() == 1 ? "missing column " : "missing columns ") + list);
  }
  return true;
}

// A row of blank cells only (",,,,"), as a spreadsheet writes for an empty row it has
// formatted: no case, like an empty line.
bool IsBlankRow(const Row& row) {
  for (const std::string& cell : row.cells) {
    if (!TrimBlanks(cell).empty()) return false;
  }
  return row.error.empty();
}

CaseReader::Status CsvCaseReader::Next(CaseRecord* record, CaseError* error) {
  Row row;
  do {
    if (!NextRow(&row)) return Status::kEnd;
  } while (IsBlankRow(row));
  if (!row.error.empty()) {
    *error = CaseError{row.line, row.error};
    return Status::kError;
  }
  if (row.cells.size() != header_.size()) {
    *error = CaseError{row.line, "row has " + std::to_string(row.cells.size()) + " cells; the header has " +
                                     std::to_string(header_.size())};
    return Status::kError;
  }
  // The header's columns are those of every row: each row sets the same cells again.
  for (size_t i = 0; i < header_.size(); ++i) {
    RecordCell& cell = CellOf(record_cells_, header_[i].column->id);
    cell.present = true;
    cell.unit = header_[i].unit;
    cell.text = std::move(row.cells[i]);
  }
  return BuildCaseRecord(record_cells_, encoding_, row.line, record, error) ? Status::kRecord : Status::kError;
}

}  // namespace

std::unique_ptr<CaseReader> OpenCsvCaseReader(std::unique_ptr<ByteSource> source,
                                              CellEncoding encoding, CaseError* error) {
  auto reader = std::make_unique<CsvCaseReader>(std::move(source), encoding);
  if (!reader->ReadHeader(error)) return nullptr;
  return reader;
}

}  // namespace orifice
