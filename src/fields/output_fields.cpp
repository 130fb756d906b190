#include "fields/output_fields.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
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

// Appends the field of `rounded` x 10^`last_position` with d decimals, right-justified in w
// columns (w asterisks when it needs more); digits below last_position print as 0.
void AppendFieldText(bool negative, uint64_t rounded, int last_position, int w, int d,
                     std::string* out) {
  int count = 0;  // the digits of `rounded`, by comparison: no division
  for (uint64_t power = 1; count < 20 && rounded >= power; power *= 10) ++count;
  const int leading = last_position + count - 1;  // the power of the leading digit
  // A value that rounds to zero: no sign; a lone 0 only when there are no decimals.
  const bool sign = count > 0 && negative;
  const bool lone_zero = d == 0 && leading < 0;
  const long length = (sign ? 1 : 0) + std::max(leading + 1, 0) + (lone_zero ? 1 : 0) + 1 + d;
  if (length > w) {
    out->append(static_cast<size_t>(w), '*');
    return;
  }
  // The field blank-filled in one step, then its characters in place from the last one back:
  // the digit at each power, taken off `rounded` from its lowest (0 below last_position and
  // once `rounded` is used up).
  const size_t start = out->size();
  out->resize(start + static_cast<size_t>(w), ' ');
  char* p = out->data() + start + w;
  uint64_t rest = rounded;
  int position = -d;
  auto next_digit = [&] {
    char digit = '0';
    if (position >= last_position) {
      digit = static_cast<char>('0' + rest % 10);
      rest /= 10;
    }
    ++position;
    return digit;
  };
  while (position < 0) *--p = next_digit();
  *--p = '.';
  if (lone_zero) *--p = '0';
  while (position <= leading) *--p = next_digit();
  if (sign) *--p = '-';
}

// Exact arithmetic on m x 2^s x 10^t with 128-bit integers, for the floats and fields whose
// numbers fit: false otherwise. Bits are counted generously (10^t as 4t bits).
using U128 = unsigned __int128;
constexpr int kMaxBits = 120;

constexpr auto kPowersOfTen = [] {
  std::array<U128, kMaxBits / 4 + 1> p{};
  p[0] = 1;
  for (size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
  return p;
}();

// *out = m x 2^twos x 10^tens for non-negative exponents, when it surely fits.
bool Product(uint32_t m, int twos, int tens, U128* out) {
  if (24 + twos + 4 * tens > kMaxBits) return false;
  *out = (U128{m} << twos) * kPowersOfTen[static_cast<size_t>(tens)];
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
bool AppendRealExactly(float value, int w, int d, std::string* out) {
  const bool negative = std::signbit(value);
  if (value == 0) {
    AppendFieldText(negative, 0, -d, w, d, out);
    return true;
  }
  // |value| = m x 2^s, m of 24 bits with the leading one (a subnormal's bits shifted up).
  const auto bits = std::bit_cast<uint32_t>(value);
  const auto biased_exponent = static_cast<int>((bits >> 23) & 0xFF);
  uint32_t m = bits & 0x7FFFFF;
  int s;
  if (biased_exponent == 0) {
    const int shift = std::countl_zero(m) - 8;
    m <<= shift;
    s = -149 - shift;
  } else {
    m |= 0x800000;
    s = biased_exponent - 150;
  }
  // The leading digit's power: |value| lies in [2^(s + 23), 2^(s + 24)), so it is
  // floor(log10(2^(s + 23))) or one more (log10(2) < 1), and one comparison decides. The
  // integer form of that floor (1233 / 4096 is about log10(2)) is exact for every float's s.
  int leading = ((s + 23) * 1233) >> 12;
  int above = 0;
  if (!CompareWithPowerOfTen(m, s, leading + 1, &above)) return false;
  if (above >= 0) ++leading;
  const int last_position = std::max(-d, leading - (kSignificantDigits - 1));
  // |value| x 10^-p = numerator / denominator.
  U128 numerator, denominator;
  if (!Product(m, std::max(s, 0), std::max(-last_position, 0), &numerator) ||
      !Product(1, std::max(-s, 0), std::max(last_position, 0), &denominator)) {
    return false;
  }
  const U128 twice = 2 * numerator + denominator, divisor = 2 * denominator;
  // The quotient in 64 bits where both fit: the 128-bit division is a library call.
  const U128 rounded = (twice | divisor) >> 64 == 0
                           ? U128{static_cast<uint64_t>(twice) / static_cast<uint64_t>(divisor)}
                           : twice / divisor;
  if (rounded > U128{10000000000000000000ull}) return false;
  AppendFieldText(negative, static_cast<uint64_t>(rounded), last_position, w, d, out);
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

std::string FormatRealByExpansion(float value, int w, int d) {
  if (!std::isfinite(value)) return std::string(static_cast<size_t>(w), '*');
  return RightJustify(FormatByExpansion(value, d), w);
}

void AppendReal(float value, int w, int d, std::string* out) {
  if (!std::isfinite(value)) {
    out->append(static_cast<size_t>(w), '*');
  } else if (!AppendRealExactly(value, w, d, out)) {
    *out += RightJustify(FormatByExpansion(value, d), w);
  }
}

void AppendInteger(int32_t value, int w, std::string* out) {
  char text[16];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  (void)ec;  // 16 bytes always hold an int32_t
  const auto length = static_cast<size_t>(end - text), width = static_cast<size_t>(w);
  if (length > width) {
    out->append(width, '*');
  } else {
    out->append(width - length, ' ');
    out->append(text, end);
  }
}

void AppendText(std::string_view text, int w, std::string* out) {
  auto width = static_cast<size_t>(w);
  if (text.size() >= width) {
    out->append(text.substr(0, width));
  } else {
    out->append(width - text.size(), ' ');
    out->append(text);
  }
}

std::string FormatReal(float value, int w, int d) {
  std::string out;
  AppendReal(value, w, d, &out);
  return out;
}

std::string FormatInteger(int32_t value, int w) {
  std::string out;
  AppendInteger(value, w, &out);
  return out;
}

std::string FormatText(std::string_view text, int w) {
  std::string out;
  AppendText(text, w, &out);
  return out;
}

}  // namespace orifice
