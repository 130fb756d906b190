#include "report/warning_words.h"

#include <optional>

#include "fields/number_text.h"

namespace orifice {
namespace {

struct Words {
  std::string_view quantity;  // what the symbol stands for
  std::string_view unit;      // "mm", or "" for numbers without a unit
  std::string_view range_of;  // whose range it is
};

Words WordsFor(RangeTest test) {
  switch (test) {
    case RangeTest::kW1PipeDiameter:
      return {"the pipe diameter at the operating temperature", "mm", "the discharge-coefficient equation"};
    case RangeTest::kW2Bore:
      return {"the bore at the operating temperature", "mm", "the discharge-coefficient equation"};
    case RangeTest::kW3CornerBeta:
      return {"the diameter ratio", "", "the discharge-coefficient equation (corner taps)"};
    case RangeTest::kW4Beta:
      return {"the diameter ratio", "", "the discharge-coefficient equation (D and D/2, flange taps)"};
    case RangeTest::kW5Reynolds:
      return {"the pipe Reynolds number at the average flow", "", "the discharge-coefficient equation"};
    case RangeTest::kV1PipeDiameter:
      return {"the pipe diameter as entered", "mm", "the vena contracta method"};
    case RangeTest::kV2Beta:
      return {"the diameter ratio", "", "the vena contracta method"};
    case RangeTest::kV3Reynolds:
      return {"the pipe Reynolds number at the average flow", "", "the vena contracta method"};
  }
  return {"", "", ""};
}

struct Terms2003 {
  std::string_view key, quantity, symbol, unit;
};

Terms2003 TermsFor(Limit2003 limit) {
  switch (limit) {
    case Limit2003::kBore: return {"iso2003_bore", "the bore", "d", "mm"};
    case Limit2003::kPipeDiameter: return {"iso2003_pipe_diameter", "the pipe diameter", "D", "mm"};
    case Limit2003::kBeta: return {"iso2003_beta", "the diameter ratio", "beta", ""};
    case Limit2003::kReynolds: return {"iso2003_reynolds", "the pipe Reynolds number", "ReD", ""};
  }
  return {};
}

// A value and its unit: "10 mm", "0.93".
template <typename Value>
void AppendQuantity(Value value, std::string_view unit, std::string* out) {
  AppendShortestNumber(value, out);
  if (!unit.empty()) {
    *out += ' ';
    *out += unit;
  }
}

// " is outside low to high unit", " is below low unit", " is above high unit" or nothing.
template <typename Value>
void AppendBounds(const std::optional<Value>& low, const std::optional<Value>& high,
                  std::string_view unit, std::string* out) {
  if (low && high) {
    *out += " is outside ";
    AppendShortestNumber(*low, out);
    *out += " to ";
    AppendQuantity(*high, unit, out);
  } else if (low) {
    *out += " is below ";
    AppendQuantity(*low, unit, out);
  } else if (high) {
    *out += " is above ";
    AppendQuantity(*high, unit, out);
  }
}

}  // namespace

std::string_view RangeTestUnit(RangeTest test) { return WordsFor(test).unit; }

void AppendRangeWarningWords(const RangeWarning& warning, std::string* out) {
  const Words words = WordsFor(warning.test);
  *out += words.quantity;
  *out += ' ';
  *out += RangeTestSymbol(warning.test);
  *out += " = ";
  AppendQuantity(warning.value, words.unit, out);
  AppendBounds(warning.low, warning.high, words.unit, out);
  *out += ", the range of ";
  *out += words.range_of;
}

std::string_view Limit2003Key(Limit2003 limit) { return TermsFor(limit).key; }
std::string_view Limit2003Symbol(Limit2003 limit) { return TermsFor(limit).symbol; }
std::string_view Limit2003Unit(Limit2003 limit) { return TermsFor(limit).unit; }

void AppendWarning2003Words(const Warning2003& warning, std::string* out) {
  const Terms2003 terms = TermsFor(warning.limit);
  *out += terms.quantity;
  *out += ' ';
  *out += terms.symbol;
  *out += " = ";
  AppendQuantity(warning.value, terms.unit, out);
  AppendBounds(warning.low, warning.high, terms.unit, out);
  *out += ", the limits of use of ISO 5167-2:2003";
}

}  // namespace orifice
