#include "batch/result_writer.h"

#include <charconv>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "fields/shortest_decimal.h"
#include "platform/utf8_transcode.h"
#include "records/result_columns.h"

namespace orifice {
namespace {

void AppendShortest(float value, std::string* out) {
  char text[kShortestDecimalBufferSize];
  out->append(text, WriteShortestDecimal(value, text));
}

void AppendShortest(double value, std::string* out) {
  char text[kShortestDecimalBufferSize];
  out->append(text, WriteShortestDecimal(value, text));
}

void AppendInteger(long value, std::string* out) {
  char text[24];
  out->append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// ---- CSV

// RFC 4180: a cell holding a comma, a quote or a line end is quoted, its quotes doubled.
void AppendCsvText(std::string_view text, std::string* out) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    out->append(text);
    return;
  }
  out->push_back('"');
  for (char c : text) {
    out->push_back(c);
    if (c == '"') out->push_back('"');
  }
  out->push_back('"');
}

// The cells of one row, a comma between them.
class CsvCells : public ResultCells {
 public:
  CsvCells(CsvEncoding encoding, std::string* row) : encoding_(encoding), row_(row) {}

  void Empty() override { Next(); }
  void Number(float value) override {
    Next();
    if (std::isfinite(value)) AppendShortest(value, row_);
  }
  void Real(double value) override {
    Next();
    if (std::isfinite(value)) AppendShortest(value, row_);
  }
  void Integer(long value) override {
    Next();
    AppendInteger(value, row_);
  }
  void Text(std::string_view utf8) override {
    Next();
    if (encoding_ == CsvEncoding::kCp932) {
      AppendCsvText(Utf8ToShiftJis(utf8), row_);
    } else {
      AppendCsvText(utf8, row_);
    }
  }
  void Word(std::string_view ascii) override {
    Next();
    row_->append(ascii);
  }
  // Every warning as its line, "; " between them, in one text cell.
  void Warnings(std::span<const ResultWarning> warnings) override {
    std::string lines;
    for (const ResultWarning& w : warnings) {
      if (!lines.empty()) lines += "; ";
      lines += WarningLine(w);
    }
    Text(lines);
  }

 private:
  void Next() {
    if (cells_++ > 0) row_->push_back(',');
  }

  CsvEncoding encoding_;
  std::string* row_;
  int cells_ = 0;
};

class CsvWriter : public ResultWriter {
 public:
  CsvWriter(CsvEncoding encoding, ByteSink* sink) : encoding_(encoding), sink_(sink) {}
  void Begin() override {
    std::string header = encoding_ == CsvEncoding::kUtf8WithBom ? "\xEF\xBB\xBF" : "";
    for (const ResultColumn& column : ResultColumns()) {
      if (&column != &ResultColumns().front()) header += ',';
      header += column.name;
    }
    header += "\r\n";
    sink_->Append(header);
  }
  void Write(const CaseResult& r) override {
    row_.clear();
    CsvCells cells(encoding_, &row_);
    for (const ResultColumn& column : ResultColumns()) PutResultCell(column, r, cells);
    row_ += "\r\n";
    sink_->Append(row_);
  }
  void End() override {}

 private:
  CsvEncoding encoding_;
  ByteSink* sink_;
  std::string row_;
};

// ---- JSON

// A text whose bytes a JSON string holds as they are: printable ASCII but quote and backslash.
bool IsPlainJsonText(std::string_view text) {
  for (char c : text) {
    if (c < 0x20 || c > 0x7E || c == '"' || c == '\\') return false;
  }
  return true;
}

void AppendJsonString(std::string_view utf8, std::string* out) {
  if (IsPlainJsonText(utf8)) {  // what dump makes of such a text: every key, most values
    out->push_back('"');
    out->append(utf8);
    out->push_back('"');
    return;
  }
  // Bytes that are not UTF-8 (the text of a cell that could not be read) are replaced.
  *out += nlohmann::json(std::string(utf8)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void AppendJsonNumber(float value, std::string* out) {
  if (std::isfinite(value)) {
    AppendShortest(value, out);
  } else {
    *out += "null";
  }
}

void AppendJsonNumber(double value, std::string* out) {
  if (std::isfinite(value)) {
    AppendShortest(value, out);
  } else {
    *out += "null";
  }
}

// A value of a warning, or null; single precision for the calculator's own.
void AppendWarningValue(const std::optional<double>& value, bool single, std::string* out) {
  if (!value) {
    *out += "null";
  } else if (single) {
    AppendJsonNumber(static_cast<float>(*value), out);
  } else {
    AppendJsonNumber(*value, out);
  }
}

// A warning as an object. A range warning names its quantity, a 2003 warning its value and
// limits only, both with their line as the message; the others their column and words.
void AppendJsonWarning(const ResultWarning& w, std::string* out) {
  *out += "{\"id\":";
  AppendJsonString(w.id, out);
  if (w.source == WarningSource::kRanges || w.source == WarningSource::kIso2003) {
    if (w.source == WarningSource::kRanges) {
      *out += ",\"quantity\":";
      AppendJsonString(w.quantity, out);
    }
    *out += ",\"value\":";
    AppendWarningValue(w.value, w.single_precision, out);
    *out += ",\"low\":";
    AppendWarningValue(w.low, w.single_precision, out);
    *out += ",\"high\":";
    AppendWarningValue(w.high, w.single_precision, out);
    *out += ",\"message\":";
    AppendJsonString(WarningLine(w), out);
  } else {
    *out += ",\"column\":";
    w.column.empty() ? void(*out += "null") : AppendJsonString(w.column, out);
    *out += ",\"message\":";
    AppendJsonString(w.message, out);
  }
  out->push_back('}');
}

class JsonCells : public ResultCells {
 public:
  explicit JsonCells(std::string* out) : out_(out) {}
  void Key(std::string_view name) {
    if (cells_++ > 0) out_->push_back(',');
    AppendJsonString(name, out_);
    out_->push_back(':');
  }
  void Empty() override { *out_ += "null"; }
  void Number(float value) override { AppendJsonNumber(value, out_); }
  void Real(double value) override { AppendJsonNumber(value, out_); }
  void Integer(long value) override { AppendInteger(value, out_); }
  void Text(std::string_view utf8) override { AppendJsonString(utf8, out_); }
  void Word(std::string_view ascii) override { AppendJsonString(ascii, out_); }
  void Warnings(std::span<const ResultWarning> warnings) override {
    out_->push_back('[');
    for (const ResultWarning& w : warnings) {
      if (&w != &warnings.front()) out_->push_back(',');
      AppendJsonWarning(w, out_);
    }
    out_->push_back(']');
  }

 private:
  std::string* out_;
  int cells_ = 0;
};

class JsonWriter : public ResultWriter {
 public:
  JsonWriter(bool lines, ByteSink* sink) : lines_(lines), sink_(sink) {}
  void Begin() override {
    if (!lines_) sink_->Append("[");
  }
  void Write(const CaseResult& r) override {
    out_.clear();
    if (!lines_) out_ += records_ == 0 ? "\n" : ",\n";
    ++records_;
    out_ += '{';
    JsonCells cells(&out_);
    for (const ResultColumn& column : ResultColumns()) {
      cells.Key(column.name);
      PutResultCell(column, r, cells);
    }
    out_ += '}';
    if (lines_) out_ += '\n';
    sink_->Append(out_);
  }
  void End() override {
    if (!lines_) sink_->Append("\n]\n");
  }

 private:
  bool lines_;
  ByteSink* sink_;
  std::string out_;
  size_t records_ = 0;
};

}  // namespace

std::unique_ptr<ResultWriter> NewResultWriter(ResultFormat format, CsvEncoding csv_encoding,
                                              ByteSink* sink) {
  switch (format) {
    case ResultFormat::kCsv: return std::make_unique<CsvWriter>(csv_encoding, sink);
    case ResultFormat::kJson: return std::make_unique<JsonWriter>(false, sink);
    case ResultFormat::kJsonLines: return std::make_unique<JsonWriter>(true, sink);
  }
  return nullptr;
}

}  // namespace orifice
