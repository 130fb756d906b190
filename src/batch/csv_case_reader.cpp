#include "batch/csv_case_reader.h"

#include <csv.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "records/case_columns.h"
#include "records/cell_values.h"
#include "records/message_text.h"
#include "platform/encoding_bytes.h"
#include "platform/utf8_transcode.h"

namespace orifice {
namespace {

constexpr size_t kMaxRowBytes = 1024 * 1024;

// A plain scan: find_first_not_of with a set searches the set once per byte.
bool HasCellBytes(std::string_view s) {
  for (char c : s) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return true;
  }
  return false;
}

// The first line of a file as a spreadsheet writes it to name the delimiter: sep=; (perhaps
// quoted, perhaps with its CR).
bool IsSepLine(std::string_view line, char* delimiter) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.size() == 7 && line.front() == '"' && line.back() == '"') line = line.substr(1, 5);
  if (line.size() != 5 || !(line.starts_with("sep=") || line.starts_with("SEP="))) return false;
  *delimiter = line[4];
  return *delimiter == ',' || *delimiter == ';' || *delimiter == '\t' || *delimiter == '|';
}

std::string DelimiterName(char c) {
  switch (c) {
    case ',': return "comma";
    case ';': return "semicolon";
    case '\t': return "tab";
    default: return std::string("'") + c + "'";
  }
}

class CsvCaseReader : public CaseReader {
 public:
  CsvCaseReader(std::unique_ptr<ByteSource> source, const CaseReaderOptions& options)
      : source_(std::move(source)), delimiter_(options.delimiter),
        header_line_wanted_(options.header_line) {
    cell_options_.decimal_comma = options.decimal_comma;
    InitParser();
  }
  ~CsvCaseReader() override { csv_free(&parser_); }
  CsvCaseReader(const CsvCaseReader&) = delete;
  CsvCaseReader& operator=(const CsvCaseReader&) = delete;

  bool ReadHeader(CaseError* error);
  Status Next(CaseRecord* record, CaseError* error) override;
  std::span<const std::string> ColumnsNotUsed() const override { return not_used_; }
  const ColumnUnit* HeaderUnit(ColumnId id) const override {
    const RecordCell& cell = record_cells_[static_cast<size_t>(id)];
    if (!cell.present) return nullptr;
    return cell.unit != nullptr ? cell.unit
                                : (ColumnOf(id).units.empty() ? nullptr : &ColumnOf(id).units.front());
  }

 private:
  // One row of the file as libcsv gives it, or the reason it has none. Its cells are those
  // from first_cell on in cell_bounds_.
  struct Row {
    size_t line = 0;
    size_t first_cell = 0;
    size_t cells = 0;
    size_t error = kNoError;  // else errors_[error]: the row could not be read
  };
  static constexpr size_t kNoError = static_cast<size_t>(-1);

  std::string_view Cell(const Row& row, size_t i) const {
    size_t begin = cell_bounds_[row.first_cell + i];
    return std::string_view(cell_bytes_).substr(begin, cell_bounds_[row.first_cell + i + 1] - begin);
  }
  bool IsBlankRow(const Row& row) const;
  const Row* NextRow();
  void DropHandedOutRows();
  void FeedPiece();
  void FeedPrelude(bool at_end);
  void FeedLines(std::string_view bytes);
  void Feed(std::string_view segment);
  void InitParser() {
    csv_init(&parser_, CSV_STRICT | CSV_STRICT_FINI);
    csv_set_delim(&parser_, delimiter_ == 0 ? ',' : delimiter_);
  }
  std::string ExtraText(std::string_view cell) const;
  void RowError(std::string message);

  // libcsv hands over each cell whole, in a buffer of its own that the next cell reuses.
  static void OnCell(void* bytes, size_t size, void* self) {
    static_cast<CsvCaseReader*>(self)->AddCell(static_cast<const char*>(bytes), size);
  }
  void AddCell(const char* bytes, size_t size) {
    cell_bytes_.append(bytes, size);
    cell_bounds_.push_back(cell_bytes_.size());
  }
  static void OnRowEnd(int, void* self) { static_cast<CsvCaseReader*>(self)->EndRow(); }
  void EndRow() {
    const size_t cells = cell_bounds_.size() - 1;
    rows_.push_back(Row{row_start_ != 0 ? row_start_ : line_, row_first_cell_, cells - row_first_cell_, kNoError});
    row_first_cell_ = cells;
    row_start_ = 0;
    row_bytes_ = 0;
  }

  // The encoding of the cells read so far: until the source decides it, they are ASCII, the
  // same bytes in either.
  CellEncoding Encoding() const {
    return source_->encoding() == TextEncoding::kCp932 ? CellEncoding::kCp932 : CellEncoding::kUtf8;
  }

  std::unique_ptr<ByteSource> source_;
  csv_parser parser_;
  std::string piece_;  // the piece of the file being fed
  // The cells of the rows read and not yet handed out and of the row at hand, kept flat and
  // reused: cell k is the bytes of cell_bytes_ from cell_bounds_[k] to cell_bounds_[k + 1].
  std::string cell_bytes_;
  std::vector<size_t> cell_bounds_{0};
  std::vector<Row> rows_;
  std::vector<std::string> errors_;  // the faults of the rows in rows_
  size_t next_row_ = 0;              // the first row of rows_ not yet handed out
  size_t row_first_cell_ = 0;        // the first cell of the row at hand
  size_t line_ = 1;                  // the file line of the bytes being fed
  size_t row_start_ = 0;             // the line of the row at hand; 0 before its first cell
  size_t row_bytes_ = 0;
  bool skipping_line_ = false;       // after a broken row: the rest of its line is dropped
  bool first_piece_ = true;
  bool ended_ = false;

  // Until the header line has been seen: the bytes read, the delimiter not yet known.
  char delimiter_;
  size_t header_line_wanted_;
  bool prelude_done_ = false;
  std::string prelude_;
  size_t lines_to_skip_ = 0;   // lines above the header (sep=, a title row) still to drop
  std::string prelude_fault_;  // the header cannot be found or split
  CellOptions cell_options_;

  std::vector<ColumnHeading> header_;
  std::vector<RecordCell*> header_cells_;  // where each cell of a row goes, as the header has
                                           // it; null for a column not used
  std::vector<std::string> not_used_;      // the headings of the columns not used
  size_t header_line_ = 0;
  RecordCells record_cells_;  // the cells of the row at hand by column
};

void CsvCaseReader::RowError(std::string message) {
  errors_.push_back(std::move(message));
  rows_.push_back(Row{row_start_ != 0 ? row_start_ : line_, row_first_cell_, 0, errors_.size() - 1});
  // The cells read of the broken row go, and so does the parser's state.
  cell_bounds_.resize(row_first_cell_ + 1);
  cell_bytes_.resize(cell_bounds_.back());
  csv_free(&parser_);
  InitParser();
  row_start_ = 0;
  row_bytes_ = 0;
  skipping_line_ = true;
}

// Feeds one segment of a line (a whole line with its LF, or the part of it in this piece).
void CsvCaseReader::Feed(std::string_view segment) {
  bool line_ends = !segment.empty() && segment.back() == '\n';
  if (lines_to_skip_ > 0) {
    if (line_ends) {
      --lines_to_skip_;
      ++line_;
    }
    return;
  }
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

// The header line found in the bytes read so far (or all of them, at the end of the file): the
// lines above it to be skipped and the delimiter told; then every byte held is fed.
void CsvCaseReader::FeedPrelude(bool at_end) {
  const std::string_view all = prelude_;
  std::string_view header;
  size_t line = 1, at = 0, skip = 0;
  bool found = false;
  while (at <= all.size()) {
    size_t end = all.find('\n', at);
    if (end == std::string_view::npos) {
      if (!at_end && all.size() - at <= kMaxRowBytes) return;  // the line goes on: read more
      end = all.size();
    }
    const std::string_view text = all.substr(at, end - at);
    char named = 0;
    if (line == 1 && IsSepLine(text, &named)) {
      if (delimiter_ == 0) delimiter_ = named;
      skip = 1;
    } else if (header_line_wanted_ != 0 ? line == header_line_wanted_ : HasCellBytes(text)) {
      header = text;
      found = true;
      break;
    }
    if (end == all.size()) break;
    at = end + 1;
    ++line;
  }
  if (header_line_wanted_ != 0) {
    if (!found) {
      prelude_fault_ = "the file has no line " + std::to_string(header_line_wanted_) + " (--header-line)";
    }
    skip = header_line_wanted_ - 1;
  }
  if (prelude_fault_.empty() && delimiter_ == 0) {
    // The header line's delimiters outside quotes.
    size_t commas = 0, semicolons = 0, tabs = 0;
    bool quoted = false;
    for (char c : header) {
      if (c == '"') quoted = !quoted;
      if (quoted) continue;
      commas += c == ',';
      semicolons += c == ';';
      tabs += c == '\t';
    }
    const int kinds = (commas > 0) + (semicolons > 0) + (tabs > 0);
    if (kinds > 1) {
      std::string seen;
      for (auto [count, c] : {std::pair{commas, ','}, std::pair{semicolons, ';'}, std::pair{tabs, '\t'}}) {
        if (count > 0) seen += (seen.empty() ? "" : " and ") + DelimiterName(c) + "s";
      }
      prelude_fault_ = "the header line holds " + seen +
                       ", so its delimiter is not plain: give it (--delimiter comma, semicolon or tab)";
    }
    delimiter_ = semicolons > 0 && kinds == 1 ? ';' : tabs > 0 && kinds == 1 ? '\t' : ',';
  }
  if (prelude_fault_.empty() && cell_options_.decimal_comma && delimiter_ == ',') {
    prelude_fault_ = "a decimal comma needs cells separated by semicolons or tabs, and this "
                     "file's are separated by commas";
  }
  prelude_done_ = true;
  if (!prelude_fault_.empty()) {
    ended_ = true;
    prelude_.clear();
    return;
  }
  lines_to_skip_ = skip;
  csv_free(&parser_);
  InitParser();
  std::string bytes = std::move(prelude_);
  prelude_.clear();
  FeedLines(bytes);
}

void CsvCaseReader::FeedLines(std::string_view bytes) {
  while (!bytes.empty()) {
    size_t end = bytes.find('\n');
    size_t length = end == std::string_view::npos ? bytes.size() : end + 1;
    Feed(bytes.substr(0, length));
    bytes.remove_prefix(length);
  }
}

void CsvCaseReader::FeedPiece() {
  if (!source_->Read(&piece_)) {
    if (!prelude_done_) {
      FeedPrelude(true);
      if (!prelude_fault_.empty()) return;
    }
    ended_ = true;
    if (source_->fault()) {
      RowError(source_->fault()->message);
      rows_.back().line = source_->fault()->line;
      return;
    }
    if (source_->failed()) {
      RowError(source_->FailureMessage("from here on"));
      rows_.back().line = line_;
      return;
    }
    if (skipping_line_) return;
    if (csv_fini(&parser_, OnCell, OnRowEnd, this) != 0) {
      RowError("a quoted cell is not closed at the end of the file");
    }
    return;
  }
  std::string_view bytes = piece_;
  if (first_piece_) {
    first_piece_ = false;
    if (Encoding() == CellEncoding::kUtf8 && bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
  }
  if (!prelude_done_) {
    prelude_.append(bytes);
    FeedPrelude(false);
    return;
  }
  FeedLines(bytes);
}

// The rows handed out are done with: their cells go, and the cells read so far of the row at
// hand (one whose quoted cell goes on past the bytes fed) move to the front.
void CsvCaseReader::DropHandedOutRows() {
  rows_.clear();
  errors_.clear();
  next_row_ = 0;
  const size_t base = cell_bounds_[row_first_cell_];
  cell_bytes_.erase(0, base);
  cell_bounds_.erase(cell_bounds_.begin(), cell_bounds_.begin() + static_cast<std::ptrdiff_t>(row_first_cell_));
  for (size_t& bound : cell_bounds_) bound -= base;
  row_first_cell_ = 0;
}

// The next row, valid until the next call; null at the end of the file.
const CsvCaseReader::Row* CsvCaseReader::NextRow() {
  if (next_row_ == rows_.size()) {
    DropHandedOutRows();
    while (rows_.empty() && !ended_) FeedPiece();
    if (rows_.empty()) return nullptr;
  }
  return &rows_[next_row_++];
}

bool CsvCaseReader::ReadHeader(CaseError* error) {
  const Row* row = NextRow();
  if (row == nullptr) {
    *error = CaseError{1, !prelude_fault_.empty() ? prelude_fault_
                          : source_->failed()     ? source_->FailureMessage()
                                                  : "the file is empty"};
    return false;
  }
  header_line_ = row->line;
  auto fail = [&](std::string message) {
    *error = CaseError{row->line, "the header: " + message};
    return false;
  };
  if (row->error != kNoError) return fail(errors_[row->error]);
  bool seen[kColumnCount] = {};
  for (size_t i = 0; i < row->cells; ++i) {
    std::string text(Cell(*row, i));
    if (Encoding() == CellEncoding::kCp932) {
      std::string utf8;
      if (!Cp932ToUtf8(text, &utf8)) {
        return fail("column " + std::to_string(i + 1) + " holds bytes that are not CP932: " + QuotedForMessage(text));
      }
      text = std::move(utf8);
    } else if (!IsValidUtf8(text)) {
      return fail("column " + std::to_string(i + 1) + " holds bytes that are not UTF-8: " + QuotedForMessage(text));
    }
    ColumnHeading heading;
    std::string message;
    const HeadingReading reading = TrimBlanks(text).empty()
                                       ? HeadingReading::kNotUsed
                                       : ReadColumnHeading(text, &heading, &message);
    if (reading == HeadingReading::kFault) return fail(message);
    if (reading == HeadingReading::kNotUsed) {
      // Carried through: a heading without a name is called by its place.
      const std::string_view name = TrimBlanks(text);
      not_used_.push_back(name.empty() ? "column " + std::to_string(i + 1) : std::string(name));
      header_cells_.push_back(nullptr);
      continue;
    }
    size_t id = static_cast<size_t>(heading.column->id);
    if (seen[id]) return fail("column '" + std::string(heading.column->name) + "' appears twice");
    seen[id] = true;
    header_.push_back(heading);
    // The header's columns are those of every row: each row sets the same cells again.
    header_cells_.push_back(&record_cells_[id]);
    record_cells_[id].present = true;
    record_cells_[id].unit = heading.unit;
  }
  auto has = [&](ColumnId id) { return seen[static_cast<size_t>(id)]; };
  if (header_.empty()) {
    return fail("line " + std::to_string(row->line) +
                " names none of the program's columns (a title above the header? give --header-line)");
  }
  std::vector<std::string> missing;
  for (const CaseColumn& column : CaseColumns()) {
    if (!column.required || has(column.id)) continue;
    // A rated case (d20) solves for q_max or dp, so one of them may be left out.
    bool solvable = column.id == ColumnId::kQMax || column.id == ColumnId::kDp;
    if (solvable && has(ColumnId::kD20)) continue;
    std::string entry = "'" + std::string(column.name) + "'";
    for (const std::string& heading : not_used_) {
      if (LikelyMeantColumn(heading) == &column) entry += " (" + QuotedForMessage(heading) + " is not one of the program's columns: a misspelling of it?)";
    }
    missing.push_back(std::move(entry));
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

// A cell of a column not used in UTF-8: a CP932 file's converted, a UTF-8 file's as it is;
// bytes that are not of the file's encoding become U+FFFD (the program reads nothing of the
// cell, so they are no error of the record, but the results stay text of their encoding).
std::string CsvCaseReader::ExtraText(std::string_view cell) const {
  if (IsAscii(cell)) return std::string(cell);
  std::string utf8;
  if (Encoding() == CellEncoding::kCp932) {
    Cp932ToUtf8(cell, &utf8);  // U+FFFD in place of a byte that is no part of a character
    return utf8;
  }
  return ValidUtf8(cell);
}

// A row of blank cells only (",,,,"), as a spreadsheet writes for an empty row it has
// formatted: no case, like an empty line.
bool CsvCaseReader::IsBlankRow(const Row& row) const {
  for (size_t i = 0; i < row.cells; ++i) {
    if (!TrimBlanks(Cell(row, i)).empty()) return false;
  }
  return row.error == kNoError;
}

CaseReader::Status CsvCaseReader::Next(CaseRecord* record, CaseError* error) {
  const Row* row = nullptr;
  do {
    row = NextRow();
    if (row == nullptr) return Status::kEnd;
  } while (IsBlankRow(*row));
  if (row->error != kNoError) {
    *error = CaseError{row->line, errors_[row->error]};
    return Status::kError;
  }
  if (row->cells != header_cells_.size()) {
    *error = CaseError{row->line, "row has " + std::to_string(row->cells) + " cells; the header has " +
                                      std::to_string(header_cells_.size())};
    return Status::kError;
  }
  for (size_t i = 0; i < header_cells_.size(); ++i) {
    if (header_cells_[i] != nullptr) header_cells_[i]->text = Cell(*row, i);
  }
  const bool built = BuildCaseRecord(record_cells_, Encoding(), row->line, record, error, cell_options_);
  std::vector<std::string>& extra = built ? record->extra : error->extra;
  extra.clear();
  for (size_t i = 0; i < header_cells_.size(); ++i) {
    if (header_cells_[i] == nullptr) extra.push_back(ExtraText(TrimBlanks(Cell(*row, i))));
  }
  return built ? Status::kRecord : Status::kError;
}

}  // namespace

std::unique_ptr<CaseReader> OpenCsvCaseReader(std::unique_ptr<ByteSource> source,
                                              const CaseReaderOptions& options, CaseError* error) {
  if (options.decimal_comma && options.delimiter == ',') {
    *error = CaseError{1, "a decimal comma needs a delimiter other than the comma"};
    return nullptr;
  }
  auto reader = std::make_unique<CsvCaseReader>(std::move(source), options);
  if (!reader->ReadHeader(error)) return nullptr;
  return reader;
}

}  // namespace orifice
