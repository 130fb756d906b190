#include "batch/result_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "fields/number_text.h"
#include "platform/utf8_transcode.h"
#include "records/cell_values.h"
#include "records/columns_not_used.h"
#include "records/result_columns.h"
#include "records/result_json.h"

namespace orifice {
namespace {

// ---- CSV

// The bytes of the rows not yet sent, appended at their end; a number is written in place,
// its room made first. (Through std::string appends, the copies around a number cost more
// than the number itself.)
class RowBytes {
 public:
  void Append(std::string_view text) {
    if (text.empty()) return;  // an empty view may hold no pointer, which memcpy must not get
    std::memcpy(Room(text.size()), text.data(), text.size());
    size_ += text.size();
  }
  void Push(char c) {
    *Room(1) = c;
    ++size_;
  }
  template <typename Value>
  void Shortest(Value value) {
    char* at = Room(kShortestNumberBufferSize);
    size_ += static_cast<size_t>(WriteShortestNumber(value, at) - at);
  }
  void Integer(long value) {
    constexpr size_t kRoom = 24;  // a long has at most 20 characters
    char* at = Room(kRoom);
    size_ += static_cast<size_t>(std::to_chars(at, at + kRoom, value).ptr - at);
  }
  std::string_view bytes() const { return {room_.data(), size_}; }
  void Clear() { size_ = 0; }

 private:
  // Where `n` more bytes go.
  char* Room(size_t n) {
    if (room_.size() - size_ < n) Grow(n);
    return room_.data() + size_;
  }
  // Out of line, so that Room is small enough to be inlined in every cell.
  [[gnu::noinline]] void Grow(size_t n) { room_.resize(std::max(2 * room_.size(), size_ + n)); }

  std::string room_;  // its size is the room; the bytes are its first size_
  size_t size_ = 0;
};

// A byte that makes a CSV cell quoted: comma, quote, carriage return, line feed. (A loop of
// its own: find_first_of looks through the set of four once for every byte of the text.)
bool NeedsQuotes(std::string_view text) {
  for (char c : text) {
    if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
  }
  return false;
}

// A text a spreadsheet would take for a formula and run (=, +, - or @ first; a tab or a
// carriage return first, which some programs skip before they look): "=HYPERLINK(...)" in a
// tag must stay the text the case file holds.
bool IsFormulaLike(std::string_view text) {
  if (text.empty()) return false;
  char c = text.front();
  return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

// RFC 4180: a cell holding a comma, a quote or a line end is quoted, its quotes doubled. A
// formula-like text gets a leading apostrophe, so that a spreadsheet opening the file shows
// it as text and runs nothing (a program reading the results takes the apostrophe off).
void AppendCsvText(std::string_view text, RowBytes* out) {
  const bool formula = IsFormulaLike(text);
  if (!NeedsQuotes(text)) {
    if (formula) out->Push('\'');
    out->Append(text);
    return;
  }
  out->Push('"');
  if (formula) out->Push('\'');
  for (size_t quote = text.find('"'); quote != std::string_view::npos; quote = text.find('"')) {
    out->Append(text.substr(0, quote + 1));
    out->Push('"');
    text.remove_prefix(quote + 1);
  }
  out->Append(text);
  out->Push('"');
}

// A number as a case file writes it, with a decimal point or a decimal comma ("-2,5"): a
// spreadsheet reads it as a number, and runs nothing.
bool IsNumberText(std::string_view text) {
  if (IsStrictNumber(text)) return true;
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos || text.find('.') != std::string_view::npos) return false;
  std::string point(text);
  point[comma] = '.';
  return IsStrictNumber(point);
}

// The cells of the rows, a comma between the cells of a row.
class CsvCells {
 public:
  CsvCells(CsvEncoding encoding, RowBytes* rows) : encoding_(encoding), rows_(rows) {}
  void BeginRow() { cells_ = 0; }

  void Empty(std::string_view) { Next(); }
  void Number(std::string_view, float value) {
    Next();
    if (std::isfinite(value)) rows_->Shortest(value);
  }
  void Real(std::string_view, double value) {
    Next();
    if (std::isfinite(value)) rows_->Shortest(value);
  }
  void Integer(std::string_view, long value) {
    Next();
    rows_->Integer(value);
  }
  void Text(std::string_view, std::string_view utf8) {
    Next();
    if (encoding_ == CsvEncoding::kCp932) {
      AppendCsvText(Utf8ToShiftJis(utf8), rows_);
    } else {
      AppendCsvText(utf8, rows_);
    }
  }
  void Word(std::string_view, std::string_view ascii) {
    Next();
    rows_->Append(ascii);
  }
  // A cell of a column not used, as the case file holds it: a number as it is, any other
  // text as the results' texts are written (its apostrophe for a formula); none for a record
  // without its cells.
  void NotUsed(const std::string* cell) {
    if (cell != nullptr && IsNumberText(*cell)) {
      Next();
      const bool comma = cell->find(',') != std::string::npos;  // a decimal comma: quoted
      if (comma) rows_->Push('"');
      rows_->Append(*cell);
      if (comma) rows_->Push('"');
    } else {
      Text({}, cell != nullptr ? std::string_view(*cell) : std::string_view());
    }
  }
  // Every warning as its line, "; " between them, in one text cell.
  void Warnings(std::string_view name, std::span<const ResultWarning> warnings) {
    lines_.clear();
    for (const ResultWarning& w : warnings) {
      if (!lines_.empty()) lines_ += "; ";
      lines_ += w.id;  // WarningLine, without a string of its own
      lines_ += ": ";
      lines_ += w.message;
    }
    Text(name, lines_);
  }

 private:
  void Next() {
    if (cells_++ > 0) rows_->Push(',');
  }

  CsvEncoding encoding_;
  RowBytes* rows_;
  std::string lines_;  // the warnings cell's text, its storage kept from row to row
  int cells_ = 0;
};

// Rows are sent to the sink in blocks of at least this many bytes, not one by one.
constexpr size_t kCsvBlockBytes = 1 << 16;

class CsvWriter : public ResultWriter {
 public:
  CsvWriter(CsvEncoding encoding, ByteSink* sink, const ResultForm& form)
      : encoding_(encoding), sink_(sink), cells_(encoding, &rows_), form_(form) {}
  void Begin() override {
    if (encoding_ == CsvEncoding::kUtf8WithBom) rows_.Append("\xEF\xBB\xBF");
    // Every heading is ASCII: the same bytes in either encoding.
    const std::vector<std::string> headings = ResultColumnHeadings(form_);
    for (const std::string& heading : headings) {
      if (&heading != &headings.front()) rows_.Push(',');
      rows_.Append(heading);
    }
    for (const std::string& heading : columns_not_used()) {
      rows_.Push(',');
      AppendCsvText(encoding_ == CsvEncoding::kCp932 ? Utf8ToShiftJis(heading) : heading, &rows_);
    }
    rows_.Append("\r\n");
  }
  void Write(const CaseResult& r) override {
    cells_.BeginRow();
    VisitResultColumns(r, cells_, form_);
    VisitColumnsNotUsed(columns_not_used(), r.record,
                        [this](std::string_view, const std::string* cell) { cells_.NotUsed(cell); });
    rows_.Append("\r\n");
    if (rows_.bytes().size() >= kCsvBlockBytes) Send();
  }
  void End() override { Send(); }

 private:
  void Send() {
    if (!rows_.bytes().empty()) sink_->Append(rows_.bytes());
    rows_.Clear();
  }

  CsvEncoding encoding_;
  ByteSink* sink_;
  RowBytes rows_;
  CsvCells cells_;
  ResultForm form_;
};

// ---- JSON: the object of a record is records/result_json.h's.

class JsonWriter : public ResultWriter {
 public:
  JsonWriter(bool lines, ByteSink* sink) : lines_(lines), sink_(sink) {}
  void Begin() override {
    keys_ = ColumnsNotUsedKeys(columns_not_used());
    if (!lines_) sink_->Append("[");
  }
  void Write(const CaseResult& r) override {
    out_.clear();
    if (!lines_) out_ += records_ == 0 ? "\n" : ",\n";
    ++records_;
    AppendResultJson(r, keys_, &out_);
    if (lines_) out_ += '\n';
    sink_->Append(out_);
  }
  void End() override {
    if (!lines_) sink_->Append("\n]\n");
  }

 private:
  bool lines_;
  ByteSink* sink_;
  std::vector<std::string> keys_;  // of the columns not used
  std::string out_;
  size_t records_ = 0;
};

}  // namespace

std::unique_ptr<ResultWriter> NewResultWriter(
    ResultFormat format, CsvEncoding csv_encoding, ByteSink* sink,
    const std::array<const ColumnUnit*, kColumnCount>& input_units) {
  ResultForm form;
  form.input_units = input_units;
  form.rounded = true;
  switch (format) {
    case ResultFormat::kCsv: return std::make_unique<CsvWriter>(csv_encoding, sink, form);
    case ResultFormat::kJson: return std::make_unique<JsonWriter>(false, sink);
    case ResultFormat::kJsonLines: return std::make_unique<JsonWriter>(true, sink);
    case ResultFormat::kXlsx: break;  // NewXlsxResultWriter
  }
  return nullptr;
}

}  // namespace orifice
