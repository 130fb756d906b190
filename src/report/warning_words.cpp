#include "report/warning_words.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

#include "fields/shortest_decimal.h"

namespace orifice {
namespace {

struct Words {
  std::string_view quantity;  // what the symbol stands for
  std::string_view unit;      // " mm", or "" for numbers without a unit
  std::string_view range_of;  // whose range it is
};

Words WordsFor(RangeTest test) {
  switch (test) {
    case RangeTest::kW1PipeDiameter:
      return {"the pipe diameter at the operating temperature", " mm", "the discharge-coefficient equation"};
    case RangeTest::kW2Bore:
      return {"the bore at the operating temperature", " mm", "the discharge-coefficient equation"};
    case RangeTest::kW3CornerBeta:
      return {"the diameter ratio", "", "the discharge-coefficient equation (corner taps)"};
    case RangeTest::kW4Beta:
      return {"the diameter ratio", "", "the discharge-coefficient equation (D and D/2, flange taps)"};
    case RangeTest::kW5Reynolds:
      return {"the pipe Reynolds number at the average flow", "", "the discharge-coefficient equation"};
    case RangeTest::kV1PipeDiameter:
      return {"the pipe diameter as entered", " mm", "the vena contracta method"};
    case RangeTest::kV2Beta:
      return {"the diameter ratio", "", "the vena contracta method"};
    case RangeTest::kV3Reynolds:
      return {"the pipe Reynolds number at the average flow", "", "the vena contracta method"};
  }
  return {"", "", ""};
}

// The texts are written at a pointer: a piece is one copy of a known length, where each
// std::string append would check the capacity (and a const char* would be measured first).
char* Put(std::string_view text, char* out) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

// The shortest decimal as these texts have it: "nan" for any NaN, where WriteShortestDecimal
// keeps its sign.
template <typename Value>
char* PutNumber(Value value, char* out) {
  if (std::isnan(value)) return Put("nan", out);
  if (std::isinf(value)) return Put(value < 0 ? "-inf" : "inf", out);
  return WriteShortestDecimal(value, out);
}

// " is outside low to high unit", " is below low unit", " is above high unit" or nothing.
template <typename Value>
char* PutBounds(const std::optional<Value>& low, const std::optional<Value>& high,
                std::string_view unit, char* out) {
  if (low && high) {
    out = Put(" is outside ", out);
    out = PutNumber(*low, out);
    out = Put(" to ", out);
    out = PutNumber(*high, out);
    out = Put(unit, out);
  } else if (low) {
    out = Put(" is below ", out);
    out = PutNumber(*low, out);
    out = Put(unit, out);
  } else if (high) {
    out = Put(" is above ", out);
    out = PutNumber(*high, out);
    out = Put(unit, out);
  }
  return out;
}

std::string_view Key2003(Limit2003 limit) {
  switch (limit) {
    case Limit2003::kBore: return "iso2003_bore";
    case Limit2003::kPipeDiameter: return "iso2003_pipe_diameter";
    case Limit2003::kBeta: return "iso2003_beta";
    case Limit2003::kReynolds: return "iso2003_reynolds";
  }
  return {};
}

// Appends the text `write` puts at a pointer.
template <typename Warning>
void AppendWritten(const Warning& warning, char* (*write)(const Warning&, char*), std::string* out) {
  const size_t start = out->size();
  out->resize(start + kWarningInWordsBufferSize);
  out->resize(static_cast<size_t>(write(warning, out->data() + start) - out->data()));
}

}  // namespace

void AppendShortestDecimal(float value, std::string* out) {
  char text[kShortestDecimalBufferSize];
  out->append(text, PutNumber(value, text));
}

void AppendShortestDecimal(double value, std::string* out) {
  char text[kShortestDecimalBufferSize];
  out->append(text, PutNumber(value, text));
}

std::string ShortestDecimal(float value) {
  std::string text;
  AppendShortestDecimal(value, &text);
  return text;
}

std::string ShortestDecimal(double value) {
  std::string text;
  AppendShortestDecimal(value, &text);
  return text;
}

char* WriteRangeWarningInWords(const RangeWarning& warning, char* out) {
  const Words words = WordsFor(warning.test);
  out = Put(RangeTestKey(warning.test), out);
  out = Put(": ", out);
  out = Put(words.quantity, out);
  *out++ = ' ';
  out = Put(RangeTestSymbol(warning.test), out);
  out = Put(" = ", out);
  out = PutNumber(warning.value, out);
  out = Put(words.unit, out);
  out = PutBounds(warning.low, warning.high, words.unit, out);
  out = Put(", the range of ", out);
  return Put(words.range_of, out);
}

void AppendRangeWarningInWords(const RangeWarning& warning, std::string* out) {
  AppendWritten(warning, WriteRangeWarningInWords, out);
}

std::string RangeWarningInWords(const RangeWarning& warning) {
  std::string text;
  AppendRangeWarningInWords(warning, &text);
  return text;
}

std::string Warning2003Key(Limit2003 limit) { return std::string(Key2003(limit)); }

char* WriteWarning2003InWords(const Warning2003& warning, char* out) {
  std::string_view quantity = "";
  std::string_view unit = "";  // no unit: an empty text, not a null one, for memcpy
  switch (warning.limit) {
    case Limit2003::kBore: quantity = "the bore d"; unit = " mm"; break;
    case Limit2003::kPipeDiameter: quantity = "the pipe diameter D"; unit = " mm"; break;
    case Limit2003::kBeta: quantity = "the diameter ratio beta"; break;
    case Limit2003::kReynolds: quantity = "the pipe Reynolds number ReD"; break;
  }
  out = Put(Key2003(warning.limit), out);
  out = Put(": ", out);
  out = Put(quantity, out);
  out = Put(" = ", out);
  out = PutNumber(warning.value, out);
  out = Put(unit, out);
  out = PutBounds(warning.low, warning.high, unit, out);
  return Put(", the limits of use of ISO 5167-2:2003", out);
}

void AppendWarning2003InWords(const Warning2003& warning, std::string* out) {
  AppendWritten(warning, WriteWarning2003InWords, out);
}

std::string Warning2003InWords(const Warning2003& warning) {
  std::string text;
  AppendWarning2003InWords(warning, &text);
  return text;
}

}  // namespace orifice
