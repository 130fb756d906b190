#include "fields/shortest_decimal.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include <dragonbox/dragonbox.h>

// The digits are Dragonbox's (Junekey Jeon, libdragonbox-dev); the text around them, the
// choice of notation and the whole numbers in fixed notation, follow libstdc++'s plain
// format. libstdc++ finds its digits with Ryu, and Dragonbox gives the same ones under the
// policies below (tests/exhaustive/shortest_decimal_check holds it to that for every float
// and for samples of doubles):
//   - decimal_to_binary_rounding::nearest_to_even: the decimals that read back to the value
//     are those in its rounding interval, whose ends belong to it for an even significand,
//     as strtod rounds a tie to the even one (Ryu's accepted bounds);
//   - binary_to_decimal_rounding::to_even: of two shortest decimals as near, the even one;
//   - trailing_zero::remove: the digits end in no zero, as the writer counts them;
//   - sign::ignore: the sign is written before; cache::full: the whole table of powers of ten
//     (the compact one is smaller, and slower).
// Subnormal numbers take the same interval in both. For the smallest normal number Dragonbox
// takes the narrower interval below a power of two and Ryu the even one, which ends in the
// same digits (Dragonbox's own note, and the tests' edge cases).

namespace orifice {
namespace {

using Uint128 = unsigned __int128;

// value = digits × 10^exponent
struct Decimal {
  uint64_t digits;
  int exponent;
};

// The shortest decimal of a finite value other than zero, its digits with no trailing zero.
template <typename Float>
Decimal ShortestDigits(Float value) {
  namespace policy = jkj::dragonbox::policy;
  const auto decimal = jkj::dragonbox::to_decimal(
      value, policy::sign::ignore, policy::trailing_zero::remove,
      policy::decimal_to_binary_rounding::nearest_to_even, policy::binary_to_decimal_rounding::to_even,
      policy::cache::full);
  return {decimal.significand, decimal.exponent};
}

// ---- The characters.

constexpr char kTwoDigits[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

constexpr uint64_t kPowersOf10[] = {1,
                                    10,
                                    100,
                                    1000,
                                    10000,
                                    100000,
                                    1000000,
                                    10000000,
                                    100000000,
                                    1000000000,
                                    10000000000,
                                    100000000000,
                                    1000000000000,
                                    10000000000000,
                                    100000000000000,
                                    1000000000000000,
                                    10000000000000000,
                                    100000000000000000,
                                    1000000000000000000,
                                    10000000000000000000u};

// The number of decimal digits of `value`, not zero.
int DecimalLength(uint64_t value) {
  // log10(2) is about 1233 / 4096: a first guess from the bit length, then one comparison.
  const int guess = (std::bit_width(value) * 1233) >> 12;
  return guess + (value >= kPowersOf10[guess] ? 1 : 0);
}

// The digits are written from the front off a binary fraction: n / 10^f as a 64.64 fixed-point
// number, then each product of its fraction with 100 gives the next two digits in its high
// half. One quotient (two products) for the whole text and one product per pair, no division,
// and the decimal point goes in between wherever it falls.
//
// With n = w × 10^f + j (j < 10^f) the number below lies in (n / 10^f, n / 10^f + 10^-f), so
// its high half is w and the first f decimal digits of its fraction are those of j: it is
// floor(n × m / 2^64) + 1 with m = floor(2^128 / 10^f) + 1, above n / 10^f by less than
// (n + 2^64) / 2^128 < 2^-63, which is below 10^-f for f up to 18.
constexpr int kInversePowersOf10Count = 19;  // f = 0 .. 18
constexpr std::array<Uint128, kInversePowersOf10Count> kInversePowersOf10 = [] {
  std::array<Uint128, kInversePowersOf10Count> table{};
  for (int f = 1; f < kInversePowersOf10Count; ++f) table[f] = ~Uint128{0} / kPowersOf10[f] + 1;
  return table;
}();

// A float's digits take one product: with n × 10^f < 2^64, n × m for m = floor(2^64 / 10^f) + 1
// exceeds n / 10^f (of 2^64) by at most n, by less than 10^-f.
constexpr std::array<uint64_t, kInversePowersOf10Count> kShortInversePowersOf10 = [] {
  std::array<uint64_t, kInversePowersOf10Count> table{};
  for (int f = 1; f < kInversePowersOf10Count; ++f) table[f] = ~uint64_t{0} / kPowersOf10[f] + 1;
  return table;
}();

// n / 10^f as above, for 1 <= f <= 18, and n × 10^f < 2^64 unless kWide.
template <bool kWide>
Uint128 DividedByPowerOf10(uint64_t n, int f) {
  if constexpr (kWide) {
    const Uint128 inverse = kInversePowersOf10[f];
    return Uint128{n} * static_cast<uint64_t>(inverse >> 64) +
           ((Uint128{n} * static_cast<uint64_t>(inverse)) >> 64) + 1;
  } else {
    return Uint128{n} * kShortInversePowersOf10[f];
  }
}

// The fraction of n / 10^length for n < 10^length: the digits of n, leading zeros included.
template <bool kWide>
uint64_t FractionOf(uint64_t n, int length) {
  return static_cast<uint64_t>(DividedByPowerOf10<kWide>(n, length));
}

// Writes the next `count` decimal digits of the binary fraction `*fraction` (of 2^64) at
// `out`, two at a time, and leaves in `*fraction` what follows them. Returns the end.
char* WriteFractionDigits(uint64_t* fraction, int count, char* out) {
  uint64_t rest = *fraction;
  for (; count >= 2; count -= 2) {
    const Uint128 scaled = Uint128{rest} * 100;
    std::memcpy(out, &kTwoDigits[2 * static_cast<uint64_t>(scaled >> 64)], 2);
    rest = static_cast<uint64_t>(scaled);
    out += 2;
  }
  if (count > 0) {
    const Uint128 scaled = Uint128{rest} * 10;
    *out++ = static_cast<char>('0' + static_cast<uint64_t>(scaled >> 64));
    rest = static_cast<uint64_t>(scaled);
  }
  *fraction = rest;
  return out;
}

// Writes the first 2 × kPairs digits of the binary fraction at `out`, all of them: cheaper
// than counting, when the caller needs fewer and the bytes past them are free or written over.
template <int kPairs>
void WritePairs(uint64_t fraction, char* out) {
#pragma GCC unroll 9
  for (int i = 0; i < kPairs; ++i) {
    const Uint128 scaled = Uint128{fraction} * 100;
    std::memcpy(out + 2 * i, &kTwoDigits[2 * static_cast<uint64_t>(scaled >> 64)], 2);
    fraction = static_cast<uint64_t>(scaled);
  }
}

// Writes `value` (not zero, `length` digits, below 10^17) at `out` and returns its end; the
// byte after the end may be written over.
template <bool kWide>
inline __attribute__((always_inline)) char* WriteWhole(uint64_t value, int length, char* out) {
  // Most often one to four digits: from the table, a single leading one at its pair's odd place.
  if (value < 100) {
    std::memcpy(out, &kTwoDigits[2 * value + (value < 10 ? 1 : 0)], 2);
    return out + length;
  }
  if (value < 10000) {
    const uint64_t high = value / 100;
    const uint64_t single = high < 10 ? 1 : 0;
    std::memcpy(out, &kTwoDigits[2 * high + single], 2);
    std::memcpy(out + 2 - single, &kTwoDigits[2 * (value - 100 * high)], 2);
    return out + length;
  }
  uint64_t fraction = FractionOf<kWide>(value, length);
  return WriteFractionDigits(&fraction, length, out);
}

// A whole number below 10^38 in decimal (not inlined: rare, a float of 2^23 or more, a double
// of 2^52 or more, whose lowest bit is worth 1 or more).
[[gnu::noinline]] char* WriteInteger(Uint128 value, char* out) {
  constexpr uint64_t kTenTo16 = kPowersOf10[16];
  if (value < kTenTo16) {
    const auto small = static_cast<uint64_t>(value);
    return WriteWhole<true>(small, DecimalLength(small), out);
  }
  out = WriteInteger(value / kTenTo16, out);
  uint64_t fraction = FractionOf<true>(static_cast<uint64_t>(value % kTenTo16), 16);
  return WriteFractionDigits(&fraction, 16, out);
}

[[gnu::noinline, gnu::cold]] char* WriteText(const char* text, char* out) {
  const size_t length = std::strlen(text);
  std::memcpy(out, text, length);
  return out + length;
}

// The text of m2 × 2^e2 from its shortest decimal (no trailing zeros in its digits), after
// the sign.
template <int kSignificandBits>
inline __attribute__((always_inline)) char* WriteDecimal(Decimal decimal, uint64_t m2, int e2, char* out) {
  const int length = DecimalLength(decimal.digits);
  const int e10 = decimal.exponent;

  // Fixed unless scientific is shorter ("1e+05", not "100000"); fixed on a tie ("0.001").
  int lowest_fixed = -(length + 3);
  int highest_fixed = 5;
  if (length == 1) {  // scientific has no decimal point then
    ++lowest_fixed;
    --highest_fixed;
  }
  constexpr bool kDouble = kSignificandBits == 53;
  // The digits after the first or after the point, at most 16 (8 for a float).
  constexpr int kTailPairs = kSignificandBits == 53 ? 8 : 4;
  if (e10 < lowest_fixed || e10 > highest_fixed) {
    const uint64_t fraction = FractionOf<kDouble>(decimal.digits, length);
    const Uint128 first = Uint128{fraction} * 10;
    *out++ = static_cast<char>('0' + static_cast<uint64_t>(first >> 64));
    if (length > 1) {
      *out = '.';
      WritePairs<kTailPairs>(static_cast<uint64_t>(first), out + 1);
      out += length;
    }
    int scientific_exponent = e10 + length - 1;
    *out++ = 'e';
    *out++ = scientific_exponent < 0 ? '-' : '+';
    if (scientific_exponent < 0) scientific_exponent = -scientific_exponent;
    if (scientific_exponent >= 100) {
      *out++ = static_cast<char>('0' + scientific_exponent / 100);
      scientific_exponent %= 100;
    }
    std::memcpy(out, &kTwoDigits[2 * scientific_exponent], 2);
    return out + 2;
  }
  if (e10 >= 0) {
    // A whole number (its rounding interval holds no other): its exact digits, which the
    // shortest ones followed by zeros may not be ("123456792", not "123456790").
    if (e2 < 0) return WriteWhole<kDouble>(m2 >> -e2, length + e10, out);
    return WriteInteger(Uint128{m2} << e2, out);
  }
  const int whole_digits = length + e10;
  if (whole_digits <= 0) {
    // At most three zeros after the point: scientific is shorter beyond.
    std::memcpy(out, "0.000", 5);
    out += 2 - whole_digits;
    WritePairs<kTailPairs + 1>(FractionOf<kDouble>(decimal.digits, length), out);
    return out + length;
  }
  // The whole part and the fraction's digits from one quotient.
  const Uint128 quotient = DividedByPowerOf10<kDouble>(decimal.digits, -e10);
  out = WriteWhole<kDouble>(static_cast<uint64_t>(quotient >> 64), whole_digits, out);
  *out = '.';
  WritePairs<kTailPairs>(static_cast<uint64_t>(quotient), out + 1);
  return out + 1 - e10;
}

template <typename Float, typename Bits, int kMantissaBits, int kExponentBits>
char* WriteShortest(Float value, char* out) {
  constexpr int kBias = (1 << (kExponentBits - 1)) - 1;
  constexpr int kExponentMax = (1 << kExponentBits) - 1;
  const auto bits = std::bit_cast<Bits>(value);
  const bool negative = (bits >> (kMantissaBits + kExponentBits)) != 0;
  const auto mantissa = static_cast<uint64_t>(bits & ((Bits{1} << kMantissaBits) - 1));
  const auto exponent = static_cast<int>((bits >> kMantissaBits) & kExponentMax);
  if (exponent == kExponentMax) [[unlikely]] {
    if (mantissa != 0) return WriteText(negative ? "-nan" : "nan", out);
    return WriteText(negative ? "-inf" : "inf", out);
  }
  if (negative) *out++ = '-';
  if (exponent == 0 && mantissa == 0) [[unlikely]] {
    *out++ = '0';
    return out;
  }
  // value = m2 × 2^e2, for a whole number's exact digits
  const uint64_t m2 = exponent == 0 ? mantissa : (uint64_t{1} << kMantissaBits) | mantissa;
  const int e2 = (exponent == 0 ? 1 : exponent) - kBias - kMantissaBits;
  return WriteDecimal<kMantissaBits + 1>(ShortestDigits(value), m2, e2, out);
}

}  // namespace

char* WriteShortestDecimal(float value, char* out) {
  return WriteShortest<float, uint32_t, 23, 8>(value, out);
}

char* WriteShortestDecimal(double value, char* out) {
  return WriteShortest<double, uint64_t, 52, 11>(value, out);
}

}  // namespace orifice
