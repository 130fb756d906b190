#include "report/warning_words.h"

#include <charconv>
#include <cmath>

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

std::string ShortestDecimal(float value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  (void)ec;  // 32 bytes always hold a float
  return std::string(text, end);
}

std::string RangeWarningInWords(const RangeWarning& warning) {
  const Words words = WordsFor(warning.test);
  std::string text = std::string(RangeTestKey(warning.test)) + ": " + words.quantity + " " +
                     std::string(RangeTestSymbol(warning.test)) + " = " +
                     ShortestDecimal(warning.value) + words.unit;
  if (warning.low && warning.high) {
    text += " is outside " + ShortestDecimal(*warning.low) + " to " + ShortestDecimal(*warning.high) +
            words.unit;
  } else if (warning.low) {
    text += " is below " + ShortestDecimal(*warning.low) + words.unit;
  } else if (warning.high) {
    text += " is above " + ShortestDecimal(*warning.high) + words.unit;
  }
  text += ", the range of ";
  text += words.range_of;
  return text;
}

std::string ShortestDecimal(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  (void)ec;  // 32 bytes always hold a double
  return std::string(text, end);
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

std::string Warning2003InWords(const Warning2003& warning) {
  const char* quantity = "";
  const char* unit = "";
  switch (warning.limit) {
    case Limit2003::kBore: quantity = "the bore d"; unit = " mm"; break;
    case Limit2003::kPipeDiameter: quantity = "the pipe diameter D"; unit = " mm"; break;
    case Limit2003::kBeta: quantity = "the diameter ratio beta"; break;
    case Limit2003::kReynolds: quantity = "the pipe Reynolds number ReD"; break;
  }
  std::string text = Warning2003Key(warning.limit) + ": " + quantity + " = " +
                     ShortestDecimal(warning.value) + unit;
  if (warning.low && warning.high) {
    text += " is outside " + ShortestDecimal(*warning.low) + " to " + ShortestDecimal(*warning.high) + unit;
  } else if (warning.low) {
    text += " is below " + ShortestDecimal(*warning.low) + unit;
  } else if (warning.high) {
    text += " is above " + ShortestDecimal(*warning.high) + unit;
  }
  return text + ", the limits of use of ISO 5167-2:2003";
}

}  // namespace orifice
