#include "batch/result_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <tuple>

#include <nlohmann/json.hpp>

#include "fields/shortest_decimal.h"
#include "materials/material_catalogue.h"
#include "platform/utf8_transcode.h"
#include "report/warning_words.h"

namespace orifice {
namespace {

// Each format has its cell writer with these members, which the columns call; the columns
// are templates over it, so that a row is one inlined pass with no call through a pointer a
// cell:
//   Empty(); Number(float) and Real(double), empty when not finite; Integer(long);
//   Text(utf8); Word(ascii), a fixed word without comma, quote or line end;
//   Warnings(result), a list of objects in JSON, one text cell in CSV.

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

template <typename Out>
void Optional(const std::optional<double>& value, Out& out) {
  value ? out.Real(*value) : out.Empty();
}

// Vena contracta taps are outside ISO 5167-2: their 2003 fields say so.
constexpr std::string_view kNotApplicable = "not applicable";

template <typename Out, typename Put>
void With2003(const CaseResult& r, Out& out, Put put) {
  if (!r.comparison.iso2003) {
    out.Word(kNotApplicable);
  } else if (!r.comparison.iso2003->converged) {
    out.Empty();
  } else {
    put(*r.comparison.iso2003);
  }
}

// `put(result, out)` writes the column's cell of a result with any format's cell writer.
template <typename Put>
struct Column {
  std::string_view name;
  Put put;
  bool result_field;  // empty for a failed record
};
template <typename Put>
Column(std::string_view, Put, bool) -> Column<Put>;

// A field of the 2003 solution.
#define ISO_FIELD(name, expression)                                                          \
  Column{name,                                                                                \
         [](const CaseResult& r, auto& out) {                                                 \
           With2003(r, out, [&](const Result2003& iso) { out.Real(expression); });           \
         },                                                                                   \
         true}

// A real field of the sized case; its inputs are those of the record, as stored.
#define ORIFICE_FIELD(name, field) \
  Column{name, [](const CaseResult& r, auto& out) { out.Number(r.sized.field); }, true}

// The columns in order, each of its own type: a tuple, walked by ForEachColumn.
constexpr std::tuple kColumns{
    Column{"line", [](const CaseResult& r, auto& out) { out.Integer(static_cast<long>(r.line)); }, false},
    Column{"status", [](const CaseResult& r, auto& out) { out.Word(r.ok ? "ok" : "error"); }, false},
    Column{"error", [](const CaseResult& r, auto& out) { r.ok ? out.Empty() : out.Text(r.error); }, false},
    Column{"tag", [](const CaseResult& r, auto& out) { out.Text(r.record.tag); }, true},
    Column{"serial", [](const CaseResult& r, auto& out) { out.Text(r.record.serial); }, true},
    Column{"fluid", [](const CaseResult& r, auto& out) { out.Text(r.record.fluid); }, true},
    Column{"taps", [](const CaseResult& r, auto& out) { out.Integer(r.sized.ITAP); }, true},
    Column{"flow_unit", [](const CaseResult& r, auto& out) { out.Word(FlowUnitName(r.sized.FlowUnit)); }, true},
    // The flows as entered, in the case's flow unit.
    Column{"q_max",
           [](const CaseResult& r, auto& out) {
             out.Number(r.sized.FlowUnit == kKilolitresPerHour ? r.sized.QnmaxKl : r.sized.Qnmax);
           },
           true},
    Column{"q_avg",
           [](const CaseResult& r, auto& out) {
             out.Number(r.sized.FlowUnit == kKilolitresPerHour ? r.sized.QnavKl : r.sized.Qnav);
           },
           true},
    ORIFICE_FIELD("rho", GAMMA1),
    ORIFICE_FIELD("rho_ref", GAMMAn),
    ORIFICE_FIELD("t", T1),
    ORIFICE_FIELD("p", P1),
    ORIFICE_FIELD("viscosity", IITA),
    Column{"pipe_material", [](const CaseResult& r, auto& out) { out.Integer(r.sized.PipeMaterial); }, true},
    Column{"plate_material", [](const CaseResult& r, auto& out) { out.Integer(r.sized.OrificeMaterial); }, true},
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
    Column{"XU", [](const CaseResult& r, auto& out) { HasTapDistances(r.sized) ? out.Number(r.sized.XU) : out.Empty(); }, true},
    Column{"XD", [](const CaseResult& r, auto& out) { HasTapDistances(r.sized) ? out.Number(r.sized.XD) : out.Empty(); }, true},
    ORIFICE_FIELD("PL", PL),
    ORIFICE_FIELD("Qcal", Qcal),
    ORIFICE_FIELD("E1", E1),
    ORIFICE_FIELD("E2", E2),
    ORIFICE_FIELD("pipe_expansion", PipeExpansionCoeff),
    ORIFICE_FIELD("plate_expansion", OrificeExpansionCoeff),
    // What was solved: the bore of a sized case, or the blank of a rated one.
    Column{"solved", [](const CaseResult& r, auto& out) { out.Word(SolvedName(r)); }, true},
    Column{"d20_given", [](const CaseResult& r, auto& out) { r.record.d20 ? out.Number(*r.record.d20) : out.Empty(); }, true},
    // The uncertainties of the measured quantities as given, in percent.
    Column{"u_d_pipe", [](const CaseResult& r, auto& out) { Optional(r.record.u_d_pipe, out); }, true},
    Column{"u_d20", [](const CaseResult& r, auto& out) { Optional(r.record.u_d20, out); }, true},
    Column{"u_dp", [](const CaseResult& r, auto& out) { Optional(r.record.u_dp, out); }, true},
    Column{"u_rho", [](const CaseResult& r, auto& out) { Optional(r.record.u_rho, out); }, true},
    // The calculator's uncertainties and the ISO 5167-2:2003 equation beside it.
    Column{"u_C", [](const CaseResult& r, auto& out) { Optional(r.comparison.calculator.coefficient_uncertainty, out); }, true},
    Column{"u_flow", [](const CaseResult& r, auto& out) { Optional(r.comparison.calculator.flow_uncertainty.percent, out); }, true},
    Column{"u_flow_from_C_only",
           [](const CaseResult& r, auto& out) {
             r.comparison.calculator.flow_uncertainty.percent
                 ? out.Word(r.comparison.calculator.flow_uncertainty.from_coefficient_only ? "yes" : "no")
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
    Column{"u_C_2003", [](const CaseResult& r, auto& out) { With2003(r, out, [&](const Result2003& iso) { Optional(iso.coefficient_uncertainty, out); }); }, true},
    Column{"u_flow_2003", [](const CaseResult& r, auto& out) { With2003(r, out, [&](const Result2003& iso) { Optional(iso.flow_uncertainty.percent, out); }); }, true},
    Column{"PL_2003", [](const CaseResult& r, auto& out) { With2003(r, out, [&](const Result2003& iso) { out.Real(iso.pressure_loss); }); }, true},
    Column{"warnings", [](const CaseResult& r, auto& out) { out.Warnings(r); }, false},
};
#undef ORIFICE_FIELD
#undef ISO_FIELD

// Calls each(column) for every column, in order.
template <typename Each>
void ForEachColumn(Each&& each) {
  std::apply([&](const auto&... column) { (each(column), ...); }, kColumns);
}

constexpr auto kColumnNames = std::apply(
    [](const auto&... column) { return std::array<std::string_view, sizeof...(column)>{column.name...}; },
    kColumns);

// ---- CSV

// The bytes of the rows not yet sent. Cells are written at a cursor with room made ahead,
// instead of one std::string append (a call, a capacity check) a piece.
class RowBytes {
 public:
  char* begin() { return bytes_.data(); }
  // `at`, a cursor in the bytes, with room for `n` bytes from it: the bytes may move.
  char* Room(char* at, size_t n) {
    if (static_cast<size_t>(bytes_.data() + bytes_.size() - at) < n) at = Grow(at, n);
    return at;
  }

 private:
  // Out of line, so that Room is small enough to be inlined in every cell.
  [[gnu::noinline]] char* Grow(char* at, size_t n) {
    const size_t used = static_cast<size_t>(at - bytes_.data());
    bytes_.resize(std::max(2 * bytes_.size(), used + n));
    return bytes_.data() + used;
  }

  std::string bytes_;  // its size is the room
};

// The room of any cell that is no text, with its comma: a number, a long, a fixed word.
constexpr size_t kCellRoom = kShortestDecimalBufferSize + 1;
// The room of every cell of a row as if none were a text.
constexpr size_t kRowRoom = std::tuple_size_v<decltype(kColumns)> * kCellRoom;

// The bytes that make a CSV cell quoted: comma, quote, carriage return, line feed.
constexpr auto kQuoteBytes = [] {
  std::array<bool, 256> bytes{};
  for (unsigned char c : {',', '"', '\r', '\n'}) bytes[c] = true;
  return bytes;
}();

bool NeedsQuotes(std::string_view text) {
  for (char c : text) {
    if (kQuoteBytes[static_cast<unsigned char>(c)]) return true;
  }
  return false;
}

// Every cell is written with the comma that follows it; the row's last comma becomes its line
// end. Room for kRowRoom more bytes is made when the row begins and again after each text's
// bytes, so that the cells that are no texts write at the cursor without a check.
class CsvCells {
 public:
  // The row begins at `at` in *row. `words` is a buffer of the writer's, reused row after row
  // for the warnings cell of CP932.
  CsvCells(RowBytes* row, char* at, std::string* words, CsvEncoding encoding)
      : row_(row), at_(row->Room(at, kRowRoom)), words_(words), encoding_(encoding) {}
  // Where the row written so far ends.
  char* at() const { return at_; }

  void Empty() { *at_++ = ','; }
  void Number(float value) {
    if (std::isfinite(value)) at_ = WriteShortestDecimal(value, at_);
    *at_++ = ',';
  }
  void Integer(long value) {
    at_ = std::to_chars(at_, at_ + kCellRoom - 1, value).ptr;  // a long needs 20 at most
    *at_++ = ',';
  }
  void Real(double value) {
    if (std::isfinite(value)) at_ = WriteShortestDecimal(value, at_);
    *at_++ = ',';
  }
  void Text(std::string_view utf8) {
    if (encoding_ == CsvEncoding::kCp932) {
      PutQuoted(Utf8ToShiftJis(utf8));
    } else {
      PutQuoted(utf8);
    }
    *at_++ = ',';
  }
  // ASCII, the same in CP932, and nothing to quote; shorter than kCellRoom.
  void Word(std::string_view ascii) {
    Put(ascii);
    *at_++ = ',';
  }
  void Warnings(const CaseResult& r) {
    if (encoding_ == CsvEncoding::kCp932) {
      Text(AllWarnings(r));
    } else {
      PutWarnings(r);
      *at_++ = ',';
    }
  }

 private:
  // Room for `n` bytes of a text, and then kRowRoom.
  void MakeRoom(size_t n) { at_ = row_->Room(at_, n + kRowRoom); }
  void Put(std::string_view text) {
    std::memcpy(at_, text.data(), text.size());
    at_ += text.size();
  }

  // The warnings cell's text: every warning in words, "; " between them.
  const std::string& AllWarnings(const CaseResult& r) {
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
    return all;
  }

  // The cell of AllWarnings, quoted as PutQuoted would, built in the row itself: the opening
  // quote is put first, and taken out again at the end when nothing needed it.
  void PutWarnings(const CaseResult& r) {
    const size_t start = static_cast<size_t>(at_ - row_->begin());  // the bytes may move
    *at_++ = '"';
    bool quoted = false;  // a comma, quote or line end is in the text
    auto separate = [&] {
      if (static_cast<size_t>(at_ - row_->begin()) > start + 1) Put("; ");
    };
    for (const RangeWarning& w : r.range_warnings) {
      MakeRoom(2 + kWarningInWordsBufferSize);
      separate();
      at_ = WriteRangeWarningInWords(w, at_);
      quoted = true;  // these texts all hold a comma
    }
    if (r.comparison.iso2003) {
      for (const Warning2003& w : r.comparison.iso2003->warnings) {
        MakeRoom(2 + kWarningInWordsBufferSize);
        separate();
        at_ = WriteWarning2003InWords(w, at_);
        quoted = true;
      }
    }
    for (const CaseInputWarning& w : r.warnings) {
      MakeRoom(2 + 2 * w.id.size() + 2 + 2 * w.message.size());
      separate();
      quoted |= PutDoublingQuotes(w.id);
      Put(": ");
      quoted |= PutDoublingQuotes(w.message);
    }
    if (quoted) {
      *at_++ = '"';
    } else {
      // No quote was doubled either: the text moves back over the opening quote.
      char* cell = row_->begin() + start;
      std::memmove(cell, cell + 1, static_cast<size_t>(at_ - cell - 1));
      --at_;
    }
  }

  // Puts `text` (room made for twice its size) with its quotes doubled; true when it holds a
  // byte that makes a cell quoted.
  bool PutDoublingQuotes(std::string_view text) {
    if (!NeedsQuotes(text)) {
      Put(text);
      return false;
    }
    for (char c : text) {
      *at_++ = c;
      if (c == '"') *at_++ = '"';
    }
    return true;
  }

  // RFC 4180: a cell holding a comma, a quote or a line end is quoted, its quotes doubled.
  void PutQuoted(std::string_view text) {
    MakeRoom(2 * text.size() + 2);
    if (!NeedsQuotes(text)) {
      Put(text);
      return;
    }
    *at_++ = '"';
    PutDoublingQuotes(text);
    *at_++ = '"';
  }

  RowBytes* row_;
  char* at_;
  std::string* words_;
  CsvEncoding encoding_;
};

// Rows are sent to the sink in blocks of at least this many bytes: a file is written in large
// writes, with no copy a row.
constexpr size_t kCsvBlockBytes = 1 << 16;

class CsvWriter : public ResultWriter {
 public:
  CsvWriter(CsvEncoding encoding, ByteSink* sink) : encoding_(encoding), sink_(sink) {}
  void Begin() override {
    std::string header = encoding_ == CsvEncoding::kUtf8WithBom ? "\xEF\xBB\xBF" : "";
    for (size_t i = 0; i < std::size(kColumnNames); ++i) {
      if (i > 0) header += ',';
      header += kColumnNames[i];
    }
    header += "\r\n";
    char* at = rows_.Room(rows_.begin() + size_, header.size());
    std::memcpy(at, header.data(), header.size());
    size_ += header.size();
  }
  void Write(const CaseResult& r) override {
    CsvCells cells(&rows_, rows_.begin() + size_, &words_, encoding_);
    // A pass of its own for a failed record, so that r.ok is not read again after every
    // cell's bytes.
    if (r.ok) {
      ForEachColumn([&](const auto& column) { column.put(r, cells); });
    } else {
      PutFailed(r, cells);
    }
    char* end = cells.at();
    end[-1] = '\r';  // the last cell's comma
    *end++ = '\n';
    size_ = static_cast<size_t>(end - rows_.begin());
    if (size_ >= kCsvBlockBytes) Send();
  }
  void End() override { Send(); }

 private:
  // Out of line: the rare row is kept out of the common one's code.
  [[gnu::noinline]] static void PutFailed(const CaseResult& r, CsvCells& cells) {
    ForEachColumn([&](const auto& column) { column.result_field ? cells.Empty() : column.put(r, cells); });
  }
  void Send() {
    if (size_ > 0) sink_->Append({rows_.begin(), size_});
    size_ = 0;
  }

  CsvEncoding encoding_;
  ByteSink* sink_;
  RowBytes rows_;
  size_t size_ = 0;  // the bytes of rows_ not yet sent
  std::string words_;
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
  if (IsPlainJsonText(utf8)) {
    // What dump makes of such a text (every key, nearly every value), without a json value.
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
    AppendShortestDecimal(value, out);
  } else {
    *out += "null";
  }
}

class JsonCells {
 public:
  explicit JsonCells(std::string* out) : out_(out) {}
  void Key(std::string_view name) {
    if (cells_++ > 0) out_->push_back(',');
    AppendJsonString(name, out_);
    out_->push_back(':');
  }
  void Empty() { *out_ += "null"; }
  void Number(float value) { AppendJsonNumber(value, out_); }
  void Integer(long value) { *out_ += std::to_string(value); }
  void Real(double value) {
    if (std::isfinite(value)) {
      AppendShortestDecimal(value, out_);
    } else {
      *out_ += "null";
    }
  }
  void Text(std::string_view utf8) { AppendJsonString(utf8, out_); }
  void Word(std::string_view ascii) { AppendJsonString(ascii, out_); }
  void Warnings(const CaseResult& r) {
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
    ForEachColumn([&](const auto& column) {
      cells.Key(column.name);
      if (column.result_field && !r.ok) {
        cells.Empty();
      } else {
        column.put(r, cells);
      }
    });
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
