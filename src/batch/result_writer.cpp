#include "batch/result_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

#include "fields/shortest_decimal.h"
#include "materials/material_catalogue.h"
#include "platform/utf8_transcode.h"
#include "report/warning_words.h"

namespace orifice {
namespace {

// One cell on its way out; the writer of each format decides what a value looks like.
class CellOut {
 public:
  virtual ~CellOut() = default;
  virtual void Empty() = 0;
  virtual void Number(float value) = 0;  // not finite: empty
  virtual void Integer(long value) = 0;
  virtual void Real(double value) = 0;   // not finite: empty
  virtual void Text(std::string_view utf8) = 0;
  // The warnings: a list of objects in JSON, one text cell in CSV.
  virtual void Warnings(const CaseResult& result) = 0;
};

std::string_view FlowUnitName(FlowUnit unit) {
  return unit == kKilolitresPerHour ? "kl/h" : "m3/h";
}

bool HasTapDistances(const OrificeCase& c) {
  return c.ITAP == kDAndDHalfTaps || c.ITAP == kVenaContractaTaps;
}

std::string_view SolvedName(const CaseResult& r) {
  switch (r.comparison.solved) {
    case SolvedQuantity::kBore: return "d20";
    case SolvedQuantity::kMaximumFlow: return "q_max";
    case SolvedQuantity::kDifferentialPressure: return "dp";
  }
  return {};
}

void Optional(const std::optional<double>& value, CellOut& out) {
  value ? out.Real(*value) : out.Empty();
}

// Vena contracta taps are outside ISO 5167-2: their 2003 fields say so.
constexpr std::string_view kNotApplicable = "not applicable";

template <typename Put>
void With2003(const CaseResult& r, CellOut& out, Put put) {
  if (!r.comparison.iso2003) {
    out.Text(kNotApplicable);
  } else if (!r.comparison.iso2003->converged) {
    out.Empty();
  } else {
    put(*r.comparison.iso2003);
  }
}

struct Column {
  std::string_view name;
  void (*put)(const CaseResult& r, CellOut& out);
  bool result_field;  // empty for a failed record
};

// A field of the 2003 solution.
#define ISO_FIELD(name, expression)                                                          \
  {name,                                                                                      \
   [](const CaseResult& r, CellOut& out) {                                                    \
     With2003(r, out, [&](const Result2003& iso) { out.Real(expression); });                 \
   },                                                                                         \
   true}

// A real field of the sized case; its inputs are those of the record, as stored.
#define ORIFICE_FIELD(name, field) \
  {name, [](const CaseResult& r, CellOut& out) { out.Number(r.sized.field); }, true}

constexpr Column kColumns[] = {
    {"line", [](const CaseResult& r, CellOut& out) { out.Integer(static_cast<long>(r.line)); }, false},
    {"status", [](const CaseResult& r, CellOut& out) { out.Text(r.ok ? "ok" : "error"); }, false},
    {"error", [](const CaseResult& r, CellOut& out) { r.ok ? out.Empty() : out.Text(r.error); }, false},
    {"tag", [](const CaseResult& r, CellOut& out) { out.Text(r.record.tag); }, true},
    {"serial", [](const CaseResult& r, CellOut& out) { out.Text(r.record.serial); }, true},
    {"fluid", [](const CaseResult& r, CellOut& out) { out.Text(r.record.fluid); }, true},
    {"taps", [](const CaseResult& r, CellOut& out) { out.Integer(r.sized.ITAP); }, true},
    {"flow_unit", [](const CaseResult& r, CellOut& out) { out.Text(FlowUnitName(r.sized.FlowUnit)); }, true},
    // The flows as entered, in the case's flow unit.
    {"q_max",
     [](const CaseResult& r, CellOut& out) {
       out.Number(r.sized.FlowUnit == kKilolitresPerHour ? r.sized.QnmaxKl : r.sized.Qnmax);
     },
     true},
    {"q_avg",
     [](const CaseResult& r, CellOut& out) {
       out.Number(r.sized.FlowUnit == kKilolitresPerHour ? r.sized.QnavKl : r.sized.Qnav);
     },
     true},
    ORIFICE_FIELD("rho", GAMMA1),
    ORIFICE_FIELD("rho_ref", GAMMAn),
    ORIFICE_FIELD("t", T1),
    ORIFICE_FIELD("p", P1),
    ORIFICE_FIELD("viscosity", IITA),
    {"pipe_material", [](const CaseResult& r, CellOut& out) { out.Integer(r.sized.PipeMaterial); }, true},
    {"plate_material", [](const CaseResult& r, CellOut& out) { out.Integer(r.sized.OrificeMaterial); }, true},
    ORIFICE_FIELD("d_pipe", D20),
    ORIFICE_FIELD("dp", DP),
    ORIFICE_FIELD("Dt", Dt),
    ORIFICE_FIELD("dt", dt),
    ORIFICE_FIELD("d20", d20),
    ORIFICE_FIELD("AB2", AB2),
    ORIFICE_FIELD("REDmax", REDmax),
    ORIFICE_FIELD("REDav", REDav),
    ORIFICE_FIELD("BETA", BETA),
    ORIFICE_FIELD("BETA2", BETA2),
    ORIFICE_FIELD("C", C),
    ORIFICE_FIELD("E", E),
    ORIFICE_FIELD("ALPHA", ALPHA),
    {"XU", [](const CaseResult& r, CellOut& out) { HasTapDistances(r.sized) ? out.Number(r.sized.XU) : out.Empty(); }, true},
    {"XD", [](const CaseResult& r, CellOut& out) { HasTapDistances(r.sized) ? out.Number(r.sized.XD) : out.Empty(); }, true},
    ORIFICE_FIELD("PL", PL),
    ORIFICE_FIELD("Qcal", Qcal),
    ORIFICE_FIELD("E1", E1),
    ORIFICE_FIELD("E2", E2),
    ORIFICE_FIELD("pipe_expansion", PipeExpansionCoeff),
    ORIFICE_FIELD("plate_expansion", OrificeExpansionCoeff),
    // What was solved: the bore of a sized case, or the blank of a rated one.
    {"solved", [](const CaseResult& r, CellOut& out) { out.Text(SolvedName(r)); }, true},
    {"d20_given", [](const CaseResult& r, CellOut& out) { r.record.d20 ? out.Number(*r.record.d20) : out.Empty(); }, true},
    // The uncertainties of the measured quantities as given, in percent.
    {"u_d_pipe", [](const CaseResult& r, CellOut& out) { Optional(r.record.u_d_pipe, out); }, true},
    {"u_d20", [](const CaseResult& r, CellOut& out) { Optional(r.record.u_d20, out); }, true},
    {"u_dp", [](const CaseResult& r, CellOut& out) { Optional(r.record.u_dp, out); }, true},
    {"u_rho", [](const CaseResult& r, CellOut& out) { Optional(r.record.u_rho, out); }, true},
    // The calculator's uncertainties and the ISO 5167-2:2003 equation beside it.
    {"u_C", [](const CaseResult& r, CellOut& out) { Optional(r.comparison.calculator.coefficient_uncertainty, out); }, true},
    {"u_flow", [](const CaseResult& r, CellOut& out) { Optional(r.comparison.calculator.flow_uncertainty.percent, out); }, true},
    {"u_flow_from_C_only",
     [](const CaseResult& r, CellOut& out) {
       r.comparison.calculator.flow_uncertainty.percent
           ? out.Text(r.comparison.calculator.flow_uncertainty.from_coefficient_only ? "yes" : "no")
           : out.Empty();
     },
     true},
    ISO_FIELD("C_2003", iso.C),
    ISO_FIELD("BETA_2003", iso.beta),
    ISO_FIELD("E_2003", iso.E),
    ISO_FIELD("ReD_2003", iso.ReD),
    ISO_FIELD("dt_2003", iso.dt),
    ISO_FIELD("d20_2003", iso.d20),
    ISO_FIELD("q_max_2003", iso.Qnmax),
    ISO_FIELD("dp_2003", iso.DP),
    ISO_FIELD("difference_2003_percent", iso.difference_percent),
    {"u_C_2003", [](const CaseResult& r, CellOut& out) { With2003(r, out, [&](const Result2003& iso) { Optional(iso.coefficient_uncertainty, out); }); }, true},
    {"u_flow_2003", [](const CaseResult& r, CellOut& out) { With2003(r, out, [&](const Result2003& iso) { Optional(iso.flow_uncertainty.percent, out); }); }, true},
    {"PL_2003", [](const CaseResult& r, CellOut& out) { With2003(r, out, [&](const Result2003& iso) { out.Real(iso.pressure_loss); }); }, true},
    {"warnings", [](const CaseResult& r, CellOut& out) { out.Warnings(r); }, false},
};
#undef ORIFICE_FIELD
#undef ISO_FIELD

constexpr auto kColumnNames = [] {
  std::array<std::string_view, std::size(kColumns)> names{};
  for (size_t i = 0; i < names.size(); ++i) names[i] = kColumns[i].name;
  return names;
}();


void AppendNumber(float value, std::string* out) {
  char text[kShortestDecimalBufferSize];
  out->append(text, WriteShortestDecimal(value, text));
}

void AppendReal(double value, std::string* out) {
  char text[kShortestDecimalBufferSize];
  out->append(text, WriteShortestDecimal(value, text));
}

// ---- CSV

// The bytes of a row, written in place: room is made ahead and a cell's characters go
// straight into it, instead of one std::string append (a call, a capacity check) a piece.
class RowBytes {
 public:
  void Clear() { size_ = 0; }
  // Room for `n` more bytes at the end, good until the next call.
  char* Room(size_t n) {
    if (bytes_.size() - size_ < n) bytes_.resize(std::max(2 * bytes_.size(), size_ + n));
    return bytes_.data() + size_;
  }
  // The row now ends at `end`, within the room last made.
  void EndAt(const char* end) { size_ = static_cast<size_t>(end - bytes_.data()); }
  void Push(char c) {
    *Room(1) = c;
    ++size_;
  }
  void Append(std::string_view text) {
    std::memcpy(Room(text.size()), text.data(), text.size());
    size_ += text.size();
  }
  std::string_view view() const { return {bytes_.data(), size_}; }

 private:
  std::string bytes_;  // its size is the room; the row is the first size_ bytes
  size_t size_ = 0;
};

class CsvCells : public CellOut {
 public:
  // `words` is a buffer of the writer's, reused row after row for the warnings cell.
  CsvCells(RowBytes* row, std::string* words, CsvEncoding encoding)
      : row_(row), words_(words), encoding_(encoding) {}
  void Next() {
    if (cells_++ > 0) row_->Push(',');
  }
  void Empty() override {}
  void Number(float value) override {
    if (std::isfinite(value)) row_->EndAt(WriteShortestDecimal(value, row_->Room(kShortestDecimalBufferSize)));
  }
  void Integer(long value) override {
    constexpr size_t kLongChars = 24;  // always enough for a long
    char* room = row_->Room(kLongChars);
    row_->EndAt(std::to_chars(room, room + kLongChars, value).ptr);
  }
  void Real(double value) override {
    if (std::isfinite(value)) row_->EndAt(WriteShortestDecimal(value, row_->Room(kShortestDecimalBufferSize)));
  }
  void Text(std::string_view utf8) override {
    if (encoding_ == CsvEncoding::kCp932) {
      AppendQuoted(Utf8ToShiftJis(utf8));
    } else {
      AppendQuoted(utf8);
    }
  }
  void Warnings(const CaseResult& r) override {
    std::string& all = *words_;
    all.clear();
    for (const RangeWarning& w : r.range_warnings) {
      if (!all.empty()) all += "; ";
      AppendRangeWarningInWords(w, &all);
    }
    if (r.comparison.iso2003) {
      for (const Warning2003& w : r.comparison.iso2003->warnings) {
        if (!all.empty()) all += "; ";
        AppendWarning2003InWords(w, &all);
      }
    }
    for (const CaseInputWarning& w : r.warnings) {
      if (!all.empty()) all += "; ";
      all += w.id;
      all += ": ";
      all += w.message;
    }
    Text(all);
  }

 private:
  static bool NeedsQuotes(std::string_view text) {
    for (char c : text) {
      if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
    }
    return false;
  }

  // RFC 4180: a cell holding a comma, a quote or a line end is quoted, its quotes doubled.
  void AppendQuoted(std::string_view text) {
    if (!NeedsQuotes(text)) {
      row_->Append(text);
      return;
    }
    row_->Push('"');
    // The text in runs up to and including each quote, every quote then doubled.
    for (size_t quote; (quote = text.find('"')) != std::string_view::npos;) {
      row_->Append(text.substr(0, quote + 1));
      row_->Push('"');
      text.remove_prefix(quote + 1);
    }
    row_->Append(text);
    row_->Push('"');
  }

  RowBytes* row_;
  std::string* words_;
  CsvEncoding encoding_;
  int cells_ = 0;
};

class CsvWriter : public ResultWriter {
 public:
  CsvWriter(CsvEncoding encoding, ByteSink* sink) : encoding_(encoding), sink_(sink) {}
  void Begin() override {
    row_.Clear();
    if (encoding_ == CsvEncoding::kUtf8WithBom) row_.Append("\xEF\xBB\xBF");
    for (size_t i = 0; i < std::size(kColumnNames); ++i) {
      if (i > 0) row_.Push(',');
      row_.Append(kColumnNames[i]);
    }
    row_.Append("\r\n");
    sink_->Append(row_.view());
  }
  void Write(const CaseResult& r) override {
    row_.Clear();
    CsvCells cells(&row_, &words_, encoding_);
    for (const Column& column : kColumns) {
      cells.Next();
      if (column.result_field && !r.ok) continue;
      column.put(r, cells);
    }
    row_.Append("\r\n");
    sink_->Append(row_.view());
  }
  void End() override {}

 private:
  CsvEncoding encoding_;
  ByteSink* sink_;
  RowBytes row_;
  std::string words_;
};

// ---- JSON

void AppendJsonString(std::string_view utf8, std::string* out) {
  // Bytes that are not UTF-8 (the text of a cell that could not be read) are replaced.
  *out += nlohmann::json(std::string(utf8)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void AppendJsonNumber(float value, std::string* out) {
  if (std::isfinite(value)) {
    AppendNumber(value, out);
  } else {
    *out += "null";
  }
}

class JsonCells : public CellOut {
 public:
  explicit JsonCells(std::string* out) : out_(out) {}
  void Key(std::string_view name) {
    if (cells_++ > 0) out_->push_back(',');
    AppendJsonString(name, out_);
    out_->push_back(':');
  }
  void Empty() override { *out_ += "null"; }
  void Number(float value) override { AppendJsonNumber(value, out_); }
  void Integer(long value) override { *out_ += std::to_string(value); }
  void Real(double value) override {
    if (std::isfinite(value)) {
      AppendReal(value, out_);
    } else {
      *out_ += "null";
    }
  }
  void Text(std::string_view utf8) override { AppendJsonString(utf8, out_); }
  void Warnings(const CaseResult& r) override {
    out_->push_back('[');
    bool first = true;
    for (const RangeWarning& w : r.range_warnings) {
      if (!first) out_->push_back(',');
      first = false;
      *out_ += "{\"id\":";
      AppendJsonString(RangeTestKey(w.test), out_);
      *out_ += ",\"quantity\":";
      AppendJsonString(RangeTestSymbol(w.test), out_);
      *out_ += ",\"value\":";
      AppendJsonNumber(w.value, out_);
      *out_ += ",\"low\":";
      w.low ? AppendJsonNumber(*w.low, out_) : void(*out_ += "null");
      *out_ += ",\"high\":";
      w.high ? AppendJsonNumber(*w.high, out_) : void(*out_ += "null");
      *out_ += ",\"message\":";
      AppendJsonString(RangeWarningInWords(w), out_);
      out_->push_back('}');
    }
    if (r.comparison.iso2003) {
      for (const Warning2003& w : r.comparison.iso2003->warnings) {
        if (!first) out_->push_back(',');
        first = false;
        *out_ += "{\"id\":";
        AppendJsonString(Warning2003Key(w.limit), out_);
        *out_ += ",\"value\":";
        Real(w.value);
        *out_ += ",\"low\":";
        w.low ? Real(*w.low) : void(*out_ += "null");
        *out_ += ",\"high\":";
        w.high ? Real(*w.high) : void(*out_ += "null");
        *out_ += ",\"message\":";
        AppendJsonString(Warning2003InWords(w), out_);
        out_->push_back('}');
      }
    }
    for (const CaseInputWarning& w : r.warnings) {
      if (!first) out_->push_back(',');
      first = false;
      *out_ += "{\"id\":";
      AppendJsonString(w.id, out_);
      *out_ += ",\"column\":";
      w.column.empty() ? void(*out_ += "null") : AppendJsonString(w.column, out_);
      *out_ += ",\"message\":";
      AppendJsonString(w.message, out_);
      out_->push_back('}');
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
    for (size_t i = 0; i < std::size(kColumns); ++i) {
      cells.Key(kColumnNames[i]);
      if (kColumns[i].result_field && !r.ok) {
        cells.Empty();
      } else {
        kColumns[i].put(r, cells);
      }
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

std::span<const std::string_view> ResultColumnNames() { return kColumnNames; }

}  // namespace orifice
