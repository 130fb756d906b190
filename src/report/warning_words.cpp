#include "report/warning_words.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "fields/number_text.h"

namespace orifice {
namespace {

// The digits of a value whose quantity the sheet does not show, and of every limit.
constexpr int kSignificantDigits = 4;
// The most digits a value or a limit is given more when its text would read the same as the
// other's ("BETA = 0.75000, above 0.75" for 0.7500012).
constexpr int kMostExtraDigits = 5;

struct Words {
  std::string_view quantity;  // what the symbol stands for, then the symbol
  std::string_view unit;      // "mm", or "" for numbers without a unit
  int decimals;               // as the sheet shows the quantity; -1: significant digits
  std::string_view range;     // whose range it is
};

constexpr std::string_view kCalculatorRange = "ISO 5167-1 range";
constexpr std::string_view kVenaContractaRange = "range of the vena contracta method";
constexpr std::string_view kLimitOfUse2003 = "ISO 5167-2:2003 limit of use";

// The sheet shows Dt and dt with three decimals, BETA with five, the Reynolds numbers as whole
// multiples of 10 and the entered pipe diameter D20 with two.
Words WordsFor(RangeTest test) {
  switch (test) {
    case RangeTest::kW1PipeDiameter: return {"pipe diameter Dt", "mm", 3, kCalculatorRange};
    case RangeTest::kW2Bore: return {"bore dt", "mm", 3, kCalculatorRange};
    case RangeTest::kW3CornerBeta:
    case RangeTest::kW4Beta: return {"diameter ratio BETA", "", 5, kCalculatorRange};
    case RangeTest::kW5Reynolds:
      return {"Reynolds number at the average flow REDav", "", 0, kCalculatorRange};
    case RangeTest::kV1PipeDiameter: return {"pipe diameter D20", "mm", 2, kVenaContractaRange};
    case RangeTest::kV2Beta: return {"diameter ratio BETA", "", 5, kVenaContractaRange};
    case RangeTest::kV3Reynolds:
      return {"Reynolds number at the average flow REDav", "", 0, kVenaContractaRange};
  }
  return {"", "", -1, ""};
}

struct Terms2003 {
  std::string_view key, quantity, symbol, unit;
};

Terms2003 TermsFor(Limit2003 limit) {
  switch (limit) {
    case Limit2003::kBore: return {"iso2003_bore", "bore d", "d", "mm"};
    case Limit2003::kPipeDiameter: return {"iso2003_pipe_diameter", "pipe diameter D", "D", "mm"};
    case Limit2003::kBeta: return {"iso2003_beta", "diameter ratio beta", "beta", ""};
    case Limit2003::kReynolds: return {"iso2003_reynolds", "Reynolds number ReD", "ReD", ""};
  }
  return {};
}

// A value to `decimals` (-1: to the significant digits), `extra` digits more; "nan", without
// a sign, for one that is not a number.
std::string ValueText(double value, int decimals, int extra) {
  if (std::isnan(value)) return "nan";
  std::string text;
  if (decimals < 0) {
    AppendSignificantFixed(value, kSignificantDigits + extra, false, &text);
  } else {
    AppendFixed(value, decimals + extra, &text);
  }
  return text;
}

std::string LimitText(double limit, int extra) {
  std::string text;
  AppendSignificantFixed(limit, kSignificantDigits + extra, true, &text);
  return text;
}

double Parsed(const std::string& text) {
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

void AppendUnit(std::string_view unit, std::string* out) {
  if (unit.empty()) return;
  *out += ' ';
  *out += unit;
}

// "QUANTITY = VALUE UNIT, below LOW UNIT (RANGE)", "..., above HIGH UNIT (RANGE)"; a value
// that is neither (not a number) "..., not within LOW to HIGH UNIT (RANGE)". The value and the
// limit it broke are given more digits where they would otherwise read the same.
void AppendWords(std::string_view quantity, double value, std::optional<double> low,
                 std::optional<double> high, std::string_view unit, int decimals,
                 std::string_view range, std::string* out) {
  const bool below = low && value < *low;
  const bool above = !below && high && value > *high;
  std::string value_text = ValueText(value, decimals, 0);
  std::string limit_text;
  if (below || above) {
    const double limit = below ? *low : *high;
    limit_text = LimitText(limit, 0);
    // The limit's digits first (a computed limit, 46261.5 beside a REDav of 46260), then the
    // value's (a BETA of 0.7500012 beside 0.75).
    // Each text is read back once, when it is written.
    double value_read = Parsed(value_text);
    double limit_read = Parsed(limit_text);
    for (int extra = 1; extra <= kMostExtraDigits && value_read == limit_read; ++extra) {
      limit_text = LimitText(limit, extra);
      limit_read = Parsed(limit_text);
    }
    for (int extra = 1; extra <= kMostExtraDigits && value_read == limit_read; ++extra) {
      value_text = ValueText(value, decimals, extra);
      value_read = Parsed(value_text);
    }
  }
  *out += quantity;
  *out += " = ";
  *out += value_text;
  if (!std::isnan(value)) AppendUnit(unit, out);
  if (below || above) {
    *out += below ? ", below " : ", above ";
    *out += limit_text;
    AppendUnit(unit, out);
  } else if (low && high) {
    *out += ", not within " + LimitText(*low, 0) + " to " + LimitText(*high, 0);
    AppendUnit(unit, out);
  } else if (low || high) {
    *out += low ? ", not at least " : ", not at most ";
    *out += LimitText(low ? *low : *high, 0);
    AppendUnit(unit, out);
  } else {
    *out += ", out of range";
  }
  *out += " (";
  *out += range;
  *out += ')';
}

}  // namespace

std::string_view RangeTestUnit(RangeTest test) { return WordsFor(test).unit; }

void AppendRangeWarningWords(const RangeWarning& warning, std::string* out) {
  const Words words = WordsFor(warning.test);
  std::optional<double> low, high;
  if (warning.low) low = *warning.low;
  if (warning.high) high = *warning.high;
  AppendWords(words.quantity, warning.value, low, high, words.unit, words.decimals, words.range,
              out);
}

std::string_view Limit2003Key(Limit2003 limit) { return TermsFor(limit).key; }
std::string_view Limit2003Symbol(Limit2003 limit) { return TermsFor(limit).symbol; }
std::string_view Limit2003Unit(Limit2003 limit) { return TermsFor(limit).unit; }

void AppendWarning2003Words(const Warning2003& warning, std::string* out) {
  const Terms2003 terms = TermsFor(warning.limit);
  AppendWords(terms.quantity, warning.value, warning.low, warning.high, terms.unit, -1,
              kLimitOfUse2003, out);
}

}  // namespace orifice
