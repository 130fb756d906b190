#include "fields/output_fields.h"

#include <algorithm>
#include <cmath>

#include "fields/decimal_expansion.h"

namespace orifice {
namespace {

constexpr int kSignificantDigits = 7;

std::string RightJustify(std::string text, int w) {
  if (static_cast<int>(text.size()) > w) return std::string(static_cast<size_t>(w), '*');
  text.insert(0, static_cast<size_t>(w) - text.size(), ' ');
  return text;
}

}  // namespace

std::string FormatReal(float value, int w, int d) {
  if (!std::isfinite(value)) return std::string(static_cast<size_t>(w), '*');
  ExactDecimal exact = ExpandExactly(value);
  int last_position = -d;
  if (!exact.digits.empty()) {
    int leading_position = exact.exponent - 1;
    last_position = std::max(-d, leading_position - (kSignificantDigits - 1));
  }
  ExactDecimal rounded = RoundHalfUpAt(exact, last_position);
  auto digit_at = [&](int position) {
    int i = rounded.exponent - 1 - position;
    if (i < 0 || i >= static_cast<int>(rounded.digits.size())) return '0';
    return rounded.digits[static_cast<size_t>(i)];
  };
  std::string text;
  if (rounded.digits.empty()) {
    // A value that rounds to zero: no sign; a lone 0 only when there are no decimals.
    if (d == 0) text = "0";
  } else {
    if (rounded.negative) text = "-";
    for (int position = rounded.exponent - 1; position >= 0; --position) text += digit_at(position);
    if (d == 0 && rounded.exponent <= 0) text += '0';
  }
  text += '.';
  for (int position = -1; position >= -d; --position) text += digit_at(position);
  return RightJustify(std::move(text), w);
}

std::string FormatInteger(int32_t value, int w) { return RightJustify(std::to_string(value), w); }

std::string FormatText(std::string_view text, int w) {
  auto width = static_cast<size_t>(w);
  if (text.size() >= width) return std::string(text.substr(0, width));
  std::string out(width - text.size(), ' ');
  out += text;
  return out;
}

}  // namespace orifice
