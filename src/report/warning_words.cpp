#include "report/warning_words.h"

#include <cmath>
#include <optional>

#include "fields/shortest_decimal.h"

namespace orifice {
namespace {

struct Words {
  const char* quantity;  // what the symbol stands for
  const char* unit;      // " mm", or "" for numbers without a unit
  const char* range_of;  // whose range it is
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

}  // namespace

void AppendShortestDecimal(float value, std::string* out) {
  if (std::isnan(value)) {
    *out += "nan";
  } else if (std::isinf(value)) {
    *out += value < 0 ? "-inf" : "inf";
  } else {
    char text[kShortestDecimalBufferSize];
    out->append(text, WriteShortestDecimal(value, text));
  }
}

void AppendShortestDecimal(double value, std::string* out) {
  if (std::isnan(value)) {
    *out += "nan";
  } else if (std::isinf(value)) {
    *out += value < 0 ? "-inf" : "inf";
  } else {
    char text[kShortestDecimalBufferSize];
    out->append(text, WriteShortestDecimal(value, text));
  }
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

namespace {

// " is outside low to high unit", " is below low unit", " is above high unit" or nothing.
template <typename Value>
void AppendBounds(const std::optional<Value>& low, const std::optional<Value>& high,
                  const char* unit, std::string* out) {
  if (low && high) {
    *out += " is outside ";
    AppendShortestDecimal(*low, out);
    *out += " to ";
    AppendShortestDecimal(*high, out);
    *out += unit;
  } else if (low) {
    *out += " is below ";
    AppendShortestDecimal(*low, out);
    *out += unit;
  } else if (high) {
    *out += " is above ";
    AppendShortestDecimal(*high, out);
    *out += unit;
  }
}

}  // namespace

void AppendRangeWarningInWords(const RangeWarning& warning, std::string* out) {
  const Words words = WordsFor(warning.test);
  *out += RangeTestKey(warning.test);
  *out += ": ";
  *out += words.quantity;
  *out += ' ';
  *out += RangeTestSymbol(warning.test);
  *out += " = ";
  AppendShortestDecimal(warning.value, out);
  *out += words.unit;
  AppendBounds(warning.low, warning.high, words.unit, out);
  *out += ", the range of ";
  *out += words.range_of;
}

std::string RangeWarningInWords(const RangeWarning& warning) {
  std::string text;
  AppendRangeWarningInWords(warning, &text);
  return text;
}

std::string Warning2003Key(Limit2003 limit) {
  switch (limit) {
    case Limit2003::kBore: return "iso2003_bore";
    case Limit2003::kPipeDiameter: return "iso2003_pipe_diameter";
    case Limit2003::kBeta: return "iso2003_beta";
    case Limit2003::kReynolds: return "iso2003_reynolds";
  }
  return {};
}

void AppendWarning2003InWords(const Warning2003& warning, std::string* out) {
  const char* quantity = "";
  const char* unit = "";
  switch (warning.limit) {
    case Limit2003::kBore: quantity = "the bore d"; unit = " mm"; break;
    case Limit2003::kPipeDiameter: quantity = "the pipe diameter D"; unit = " mm"; break;
    case Limit2003::kBeta: quantity = "the diameter ratio beta"; break;
    case Limit2003::kReynolds: quantity = "the pipe Reynolds number ReD"; break;
  }
  *out += Warning2003Key(warning.limit);
  *out += ": ";
  *out += quantity;
  *out += " = ";
  AppendShortestDecimal(warning.value, out);
  *out += unit;
  AppendBounds(warning.low, warning.high, unit, out);
  *out += ", the limits of use of ISO 5167-2:2003";
}

std::string Warning2003InWords(const Warning2003& warning) {
  std::string text;
  AppendWarning2003InWords(warning, &text);
  return text;
}

}  // namespace orifice
