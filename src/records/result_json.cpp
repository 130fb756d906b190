#include "records/result_json.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <span>

#include <nlohmann/json.hpp>

#include "fields/number_text.h"
#include "platform/encoding_bytes.h"
#include "records/columns_not_used.h"
#include "records/result_columns.h"

namespace orifice {
namespace {

void AppendInteger(long value, std::string* out) {
  char text[24];
  out->append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// A text whose bytes a JSON string holds as they are: printable ASCII but quote and backslash.
bool IsPlainJsonText(std::string_view text) {
  for (char c : text) {
    if (c < 0x20 || c > 0x7E || c == '"' || c == '\\') return false;
  }
  return true;
}

void AppendJsonNumber(float value, std::string* out) {
  if (std::isfinite(value)) {
    AppendShortestNumber(value, out);
  } else {
    *out += "null";
  }
}

void AppendJsonNumber(double value, std::string* out) {
  if (std::isfinite(value)) {
    AppendShortestNumber(value, out);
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

class JsonCells {
 public:
  explicit JsonCells(std::string* out) : out_(out) {}
  void Empty(std::string_view name) {
    Key(name);
    *out_ += "null";
  }
  void Number(std::string_view name, float value) {
    Key(name);
    AppendJsonNumber(value, out_);
  }
  void Real(std::string_view name, double value) {
    Key(name);
    AppendJsonNumber(value, out_);
  }
  void Integer(std::string_view name, long value) {
    Key(name);
    AppendInteger(value, out_);
  }
  void Text(std::string_view name, std::string_view utf8) {
    Key(name);
    AppendJsonString(utf8, out_);
  }
  void Word(std::string_view name, std::string_view ascii) {
    Key(name);
    AppendJsonString(ascii, out_);
  }
  void Warnings(std::string_view name, std::span<const ResultWarning> warnings) {
    Key(name);
    out_->push_back('[');
    for (const ResultWarning& w : warnings) {
      if (&w != &warnings.front()) out_->push_back(',');
      AppendJsonWarning(w, out_);
    }
    out_->push_back(']');
  }

 private:
  void Key(std::string_view name) {
    if (cells_++ > 0) out_->push_back(',');
    AppendJsonString(name, out_);
    out_->push_back(':');
  }

  std::string* out_;
  int cells_ = 0;
};

}  // namespace

void AppendJsonString(std::string_view utf8, std::string* out) {
  if (IsPlainJsonText(utf8)) {  // what dump makes of such a text: every key, most values
    out->push_back('"');
    out->append(utf8);
    out->push_back('"');
    return;
  }
  if (!IsValidUtf8(utf8)) {
    // Which bytes become U+FFFD is nlohmann-json's rule.
    *out += nlohmann::json(std::string(utf8)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return;
  }
  // Valid UTF-8, escaped as dump escapes it (every text of a sheet, the Japanese texts of a
  // case): the characters as they are but quote, backslash and the controls below 0x20. (A
  // measured fast path: through a json value, such texts took a tenth of an answer of
  // orifice serve.)
  static constexpr char kHex[] = "0123456789abcdef";
  out->push_back('"');
  size_t run = 0;  // the start of the bytes not yet appended
  for (size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out->append(utf8.substr(run, i - run));
    run = i + 1;
    out->push_back('\\');
    switch (c) {
      case '"': out->push_back('"'); break;
      case '\\': out->push_back('\\'); break;
      case '\b': out->push_back('b'); break;
      case '\t': out->push_back('t'); break;
      case '\n': out->push_back('n'); break;
      case '\f': out->push_back('f'); break;
      case '\r': out->push_back('r'); break;
      default:
        out->append("u00");
        out->push_back(kHex[c >> 4]);
        out->push_back(kHex[c & 0xF]);
    }
  }
  out->append(utf8.substr(run));
  out->push_back('"');
}

void AppendResultJson(const CaseResult& result, std::string* out) {
  out->push_back('{');
  JsonCells cells(out);
  VisitResultColumns(result, cells);
  out->push_back('}');
}

void AppendResultJson(const CaseResult& result, std::span<const std::string> columns_not_used_keys,
                      std::string* out) {
  AppendResultJson(result, out);
  if (columns_not_used_keys.empty()) return;
  out->pop_back();  // the closing brace: one more key follows
  *out += ",\"columns_not_used\":{";
  VisitColumnsNotUsed(columns_not_used_keys, result.record,
                      [&](std::string_view key, const std::string* cell) {
                        if (out->back() != '{') out->push_back(',');
                        AppendJsonString(key, out);
                        out->push_back(':');
                        cell != nullptr ? AppendJsonString(*cell, out) : void(*out += "null");
                      });
  *out += "}}";
}

}  // namespace orifice
