#include "fields/output_fields.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "fields/decimal_expansion.h"

namespace orifice {
namespace {

constexpr int kSignificantDigits = 7;

std::string RightJustify(std::string text, int w) {
  if (static_cast<int>(text.size()) > w) return std::string(static_cast<size_t>(w), '*');
  text.insert(0, static_cast<size_t>(w) - text.size(), ' ');
  return text;
}

// The text of `rounded` x 10^`last_position` with d decimals, before justification.
// `rounded` is at most 10^19; digits below last_position print as 0.
std::string FieldText(bool negative, uint64_t rounded, int last_position, int d) {
  // The digit of the value at the power of ten `position`.
  auto digit_at = [&](int position) -> char {
    int i = position - last_position;
    if (i < 0 || i > 19) return '0';
    uint64_t n = rounded;
    for (int k = 0; k < i; ++k) n /= 10;
    return static_cast<char>('0' + n % 10);
  };
  std::string text;
  if (rounded == 0) {
    // A value that rounds to zero: no sign; a lone 0 only when there are no decimals.
    if (d == 0) text = "0";
  } else {
    int leading = last_position - 1;  // the power of the leading digit
    for (uint64_t n = rounded; n > 0; n /= 10) ++leading;
    if (negative) text = "-";
    for (int position = leading; position >= 0; --position) text += digit_at(position);
    if (d == 0 && leading < 0) text += '0';
  }
  text += '.';
  for (int position = -1; position >= -d; --position) text += digit_at(position);
  return text;
}

// Exact arithmetic on m x 2^s x 10^t with 128-bit integers, for the floats and fields whose
// numbers fit: false otherwise. Bits are counted generously (10^t as 4t bits).
using U128 = unsigned __int128;
constexpr int kMaxBits = 120;

U128 PowerOfTen(int n) {
  U128 p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

// *out = m x 2^twos x 10^tens for non-negative exponents, when it surely fits.
bool Product(uint32_t m, int twos, int tens, U128* out) {
  if (24 + twos + 4 * tens > kMaxBits) return false;
  *out = (U128{m} << twos) * PowerOfTen(tens);
  return true;
}

// The sign of m x 2^s - 10^k, or false when the numbers do not fit.
bool CompareWithPowerOfTen(uint32_t m, int s, int k, int* sign) {
  U128 left, right;
  if (!Product(m, std::max(s, 0), std::max(-k, 0), &left) ||
      !Product(1, std::max(-s, 0), std::max(k, 0), &right)) {
    return false;
  }
  *sign = left < right ? -1 : left > right ? 1 : 0;
  return true;
}

// FormatReal without the full expansion: with |value| = m x 2^s (m a 24-bit integer), the
// power of its leading digit is found exactly by comparison with powers of ten, and the kept
// digits are floor(|value| x 10^-p + 1/2) for the last kept power p, worked out exactly as
// one integer quotient. That is the half-up rounding of the exact expansion, digit for digit.
bool FormatRealExactly(float value, int d, std::string* text) {
  const bool negative = std::signbit(value);
  if (value == 0) {
    *text = FieldText(negative, 0, -d, d);
    return true;
  }
  int binary_exponent = 0;
  float fraction = std::frexp(std::fabs(value), &binary_exponent);
  const auto m = static_cast<uint32_t>(std::ldexp(fraction, 24));
  const int s = binary_exponent - 24;
  // The leading digit's power: an estimate from the double, made exact by comparison.
  int leading = static_cast<int>(std::floor(std::log10(std::fabs(static_cast<double>(value)))));
  for (int tries = 0;; ++tries) {
    int below = 0, above = 0;
    if (tries > 2 || !CompareWithPowerOfTen(m, s, leading, &below) ||
        !CompareWithPowerOfTen(m, s, leading + 1, &above)) {
      return false;
    }
    if (below < 0) {
      --leading;
    } else if (above >= 0) {
      ++leading;
    } else {
      break;
    }
  }
  const int last_position = std::max(-d, leading - (kSignificantDigits - 1));
  // |value| x 10^-p = numerator / denominator.
  U128 numerator, denominator;
  if (!Product(m, std::max(s, 0), std::max(-last_position, 0), &numerator) ||
      !Product(1, std::max(-s, 0), std::max(last_position, 0), &denominator)) {
    return false;
  }
  const U128 rounded = (2 * numerator + denominator) / (2 * denominator);
  if (rounded > U128{10000000000000000000ull}) return false;
  *text = FieldText(negative, static_cast<uint64_t>(rounded), last_position, d);
  return true;
}

// The same from the full exact expansion, for the values the exact integers cannot hold.
std::string FormatByExpansion(float value, int d) {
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
    if (d == 0) text = "0";
  } else {
    if (rounded.negative) text = "-";
    for (int position = rounded.exponent - 1; position >= 0; --position) text += digit_at(position);
    if (d == 0 && rounded.exponent <= 0) text += '0';
  }
  text += '.';
  for (int position = -1; position >= -d; --position) text += digit_at(position);
  return text;
}

}  // namespace

std::string FormatReal(float value, int w, int d) {
  if (!std::isfinite(value)) return std::string(static_cast<size_t>(w), '*');
  std::string text;
  if (!FormatRealExactly(value, d, &text)) text = FormatByExpansion(value, d);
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
