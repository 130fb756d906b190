#include "fields/shortest_decimal.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

// The digits are those std::to_chars of libstdc++ finds with Ryu (Ulf Adams, "Ryu: fast
// float-to-string conversion", PLDI 2018): the shortest decimal in the rounding interval, the
// nearest of them, a tie to the even one. Normal numbers take Dragonbox's shorter way to them
// (Schubfach's for the powers of two), subnormal ones Ryu's own steps (a float's with the
// double's tables, whose precision covers its narrower significand). The choice of notation
// and the whole numbers in fixed notation follow libstdc++'s plain format.

namespace orifice {
namespace {

using Uint128 = unsigned __int128;

// ---- The powers of five, worked out by the compiler from exact integers.

constexpr int kPow5Bits = 125;         // the leading bits kept of each 5^i
constexpr int kPow5InverseBits = 125;  // ... and the precision of each 2^j / 5^i
constexpr int kPow5Count = 326;        // 5^0 .. 5^325: the doubles' negative binary exponents
constexpr int kPow5InverseCount = 292; // 5^0 .. 5^291 inverted: their positive ones

// The bit length of 5^e (1 for e = 0), for 0 <= e <= 3528.
constexpr int Pow5Bits(int e) {
  return static_cast<int>((static_cast<uint32_t>(e) * 1217359) >> 19) + 1;
}
// floor(log10(2^e)) for 0 <= e <= 1650.
constexpr int Log10Pow2(int e) { return static_cast<int>((static_cast<uint32_t>(e) * 78913) >> 18); }
// floor(log10(5^e)) for 0 <= e <= 2620.
constexpr int Log10Pow5(int e) { return static_cast<int>((static_cast<uint32_t>(e) * 732923) >> 20); }

// An unsigned integer of 896 bits, the lowest 32 first: room for 5^325 and for 2^864.
struct BigInteger {
  static constexpr int kLimbs = 28;
  uint32_t limb[kLimbs] = {};

  constexpr int BitLength() const {
    for (int i = kLimbs - 1; i >= 0; --i) {
      if (limb[i] != 0) return 32 * i + std::bit_width(limb[i]);
    }
    return 0;
  }
  // The 128 bits from bit `low` up, as an integer; bits below bit 0 are zeros.
  constexpr Uint128 BitsFrom(int low) const {
    Uint128 bits = 0;
    for (int i = low + 127; i >= low; --i) {
      const bool bit = i >= 0 && i < 32 * kLimbs && ((limb[i / 32] >> (i % 32)) & 1) != 0;
      bits = (bits << 1) | (bit ? 1 : 0);
    }
    return bits;
  }
  constexpr void MultiplyBy5() {
    uint64_t carry = 0;
    for (uint32_t& l : limb) {
      const uint64_t product = uint64_t{l} * 5 + carry;
      l = static_cast<uint32_t>(product);
      carry = product >> 32;
    }
  }
  // The floor of the quotient.
  constexpr void DivideBy5() {
    uint64_t remainder = 0;
    for (int i = kLimbs - 1; i >= 0; --i) {
      const uint64_t dividend = (remainder << 32) | limb[i];
      limb[i] = static_cast<uint32_t>(dividend / 5);
      remainder = dividend % 5;
    }
  }
};

// 5^i to its leading 125 bits: floor(5^i / 2^(bits(5^i) - 125)).
constexpr std::array<Uint128, kPow5Count> kPow5 = [] {
  std::array<Uint128, kPow5Count> table{};
  BigInteger power;
  power.limb[0] = 1;
  for (int i = 0; i < kPow5Count; ++i) {
    table[i] = power.BitsFrom(power.BitLength() - kPow5Bits);
    power.MultiplyBy5();
  }
  return table;
}();

// 1 / 5^i to 125 bits, rounded up: floor(2^j / 5^i) + 1 with j = bits(5^i) - 1 + 125. The
// quotient is that of floor(2^864 / 5^i), itself the floor after i divisions by 5.
constexpr std::array<Uint128, kPow5InverseCount> kPow5Inverse = [] {
  constexpr int kTop = 864;
  std::array<Uint128, kPow5InverseCount> table{};
  BigInteger quotient;
  quotient.limb[kTop / 32] = uint32_t{1} << (kTop % 32);
  for (int i = 0; i < kPow5InverseCount; ++i) {
    const int j = Pow5Bits(i) - 1 + kPow5InverseBits;
    table[i] = quotient.BitsFrom(kTop - j) + 1;
    quotient.DivideBy5();
  }
  return table;
}();

static_assert(kPow5[1] == Uint128{1441151880758558720} << 64);
static_assert(kPow5Inverse[0] == (Uint128{1} << 125) + 1);

// ---- The shortest digits.

// value = digits × 10^exponent
struct Decimal {
  uint64_t digits;
  int exponent;
};

// floor(m × factor / 2^shift) for the 125-bit factors above (shift >= 64).
uint64_t MulShift(uint64_t m, Uint128 factor, int shift) {
  const Uint128 low = Uint128{m} * static_cast<uint64_t>(factor);
  const Uint128 high = Uint128{m} * static_cast<uint64_t>(factor >> 64);
  return static_cast<uint64_t>(((low >> 64) + high) >> (shift - 64));
}

bool MultipleOfPowerOf5(uint64_t value, int p) {
  int count = 0;
  while (value % 5 == 0) {
    value /= 5;
    ++count;
  }
  return count >= p;
}

bool MultipleOfPowerOf2(uint64_t value, int p) { return (value & ((uint64_t{1} << p) - 1)) == 0; }

// The shortest decimal in the rounding interval of m2 × 2^e2 (m2 below 2^53), the nearest of
// them to it. The interval's ends belong to it for an even m2. `mm_shift` is false for a power
// of two above the smallest normal number, whose lower neighbour is half as far as the upper.
[[gnu::noinline, gnu::cold]] Decimal Shortest(uint64_t m2, int e2, bool mm_shift) {
  e2 -= 2;  // two more bits for the interval's ends
  const bool accept_bounds = (m2 & 1) == 0;
  const uint64_t mv = 4 * m2;
  const uint64_t mp = mv + 2;
  const uint64_t mm = mv - 1 - (mm_shift ? 1 : 0);

  // The value and the interval's ends at a power of ten that keeps about their digits.
  uint64_t vr, vp, vm;
  int e10;
  bool vm_trailing_zeros = false;
  bool vr_trailing_zeros = false;
  if (e2 >= 0) {
    const int q = Log10Pow2(e2) - (e2 > 3 ? 1 : 0);
    e10 = q;
    const int shift = -e2 + q + kPow5InverseBits + Pow5Bits(q) - 1;
    vr = MulShift(mv, kPow5Inverse[q], shift);
    vp = MulShift(mp, kPow5Inverse[q], shift);
    vm = MulShift(mm, kPow5Inverse[q], shift);
    if (q <= 21) {
      // At most one of mp, mv and mm is a multiple of 5.
      if (mv % 5 == 0) {
        vr_trailing_zeros = MultipleOfPowerOf5(mv, q);
      } else if (accept_bounds) {
        vm_trailing_zeros = MultipleOfPowerOf5(mm, q);
      } else {
        vp -= MultipleOfPowerOf5(mp, q) ? 1 : 0;
      }
    }
  } else {
    const int q = Log10Pow5(-e2) - (-e2 > 1 ? 1 : 0);
    e10 = q + e2;
    const int i = -e2 - q;
    const int shift = q - (Pow5Bits(i) - kPow5Bits);
    vr = MulShift(mv, kPow5[i], shift);
    vp = MulShift(mp, kPow5[i], shift);
    vm = MulShift(mm, kPow5[i], shift);
    if (q <= 1) {
      // mv = 4 × m2 has two trailing zero bits; mm has one when mm_shift, mp always.
      vr_trailing_zeros = true;
      if (accept_bounds) {
        vm_trailing_zeros = mm_shift;
      } else {
        --vp;
      }
    } else if (q < 63) {
      vr_trailing_zeros = MultipleOfPowerOf2(mv, q);
    }
  }

  // Digits off the end while the interval still holds a shorter decimal.
  int removed = 0;
  uint64_t output;
  if (vm_trailing_zeros || vr_trailing_zeros) {
    // The rare case: an exact end or an exact value, which decide ties.
    int last_removed = 0;
    // One digit off the end of all three; the value's digits stay exact while those removed
    // are zeros.
    auto remove_digit = [&] {
      vr_trailing_zeros &= last_removed == 0;
      last_removed = static_cast<int>(vr % 10);
      vr /= 10;
      vp /= 10;
      vm /= 10;
      ++removed;
    };
    while (vp / 10 > vm / 10) {
      vm_trailing_zeros &= vm % 10 == 0;
      remove_digit();
    }
    if (vm_trailing_zeros) {
      while (vm % 10 == 0) remove_digit();
    }
    if (vr_trailing_zeros && last_removed == 5 && vr % 2 == 0) last_removed = 4;  // a tie: even
    output = vr + ((vr == vm && (!accept_bounds || !vm_trailing_zeros)) || last_removed >= 5 ? 1 : 0);
  } else {
    bool round_up = false;
    if (vp / 100 > vm / 100) {  // two digits at a time, most often
      round_up = vr % 100 >= 50;
      vr /= 100;
      vp /= 100;
      vm /= 100;
      removed += 2;
    }
    while (vp / 10 > vm / 10) {
      round_up = vr % 10 >= 5;
      vr /= 10;
      vp /= 10;
      vm /= 10;
      ++removed;
    }
    output = vr + (vr == vm || round_up ? 1 : 0);
  }
  return {output, e10 + removed};
}

// ---- The shortest digits of a normal power of two.
//
// Schubfach (Raffaello Giulietti, "The Schubfach way to render doubles", 2020): one product
// for each end of the rounding interval and one for the value, at the power of ten that leaves
// between one and ten units in the interval; then a choice among four candidates instead of
// Ryu's digit-by-digit loop. The digits are the same (the shortest, the nearest, a tie to the
// even one): tests/exhaustive/shortest_decimal_check holds it to that for every float and for
// as many random doubles as one likes. Subnormal numbers take Ryu's way above.

// floor(q log10(2)), floor(q log10(2) + log10(3/4)) and floor(e log2(10)) for the exponents
// of floats and doubles.
constexpr int FloorLog10Pow2(int q) { return static_cast<int>((int64_t{q} * 661971961083) >> 41); }
constexpr int FloorLog10ThreeQuartersPow2(int q) {
  return static_cast<int>((int64_t{q} * 661971961083 - 274743187321) >> 41);
}
constexpr int FloorLog2Pow10(int e) { return static_cast<int>((int64_t{e} * 913124641741) >> 38); }

// The first and the last in 32-bit products (Dragonbox's constants: one instruction fewer each
// in the common way), the same over the exponents of doubles and their powers of ten.
constexpr int NarrowFloorLog10Pow2(int q) { return (q * 315653) >> 20; }
constexpr int NarrowFloorLog2Pow10(int e) { return (e * 1741647) >> 19; }
constexpr bool NarrowLogsAreTheSame() {
  for (int q = -1100; q <= 1100; ++q) {
    if (NarrowFloorLog10Pow2(q) != FloorLog10Pow2(q)) return false;
  }
  for (int e = -400; e <= 400; ++e) {
    if (NarrowFloorLog2Pow10(e) != FloorLog2Pow10(e)) return false;
  }
  return true;
}
static_assert(NarrowLogsAreTheSame());

constexpr int kPowerMin = -324;  // the powers of ten of the normal doubles' candidates
constexpr int kPowerMax = 292;

// 10^-k to 126 bits, rounded up: floor(10^-k × 2^(125 - floor(-k log2(10)))) + 1.
constexpr std::array<Uint128, kPowerMax - kPowerMin + 1> kScaledPowersOf10 = [] {
  std::array<Uint128, kPowerMax - kPowerMin + 1> table{};
  // k <= 0: 10^-k = 5^e × 2^e for e = -k, an integer.
  BigInteger power;
  power.limb[0] = 1;
  for (int e = 0; e <= -kPowerMin; ++e) {
    const int twos = e + 125 - FloorLog2Pow10(e);
    table[-e - kPowerMin] = power.BitsFrom(-twos) + 1;
    power.MultiplyBy5();
  }
  // k > 0: floor(2^twos / 5^k), taken from floor(2^864 / 5^k).
  constexpr int kTop = 864;
  BigInteger quotient;
  quotient.limb[kTop / 32] = uint32_t{1} << (kTop % 32);
  for (int k = 1; k <= kPowerMax; ++k) {
    quotient.DivideBy5();
    const int twos = -k + 125 - FloorLog2Pow10(-k);
    table[k - kPowerMin] = quotient.BitsFrom(kTop - twos) + 1;
  }
  return table;
}();

static_assert(kScaledPowersOf10[0 - kPowerMin] == (Uint128{1} << 125) + 1);

// A float's powers: the leading 63 bits of those above plus one, for the normal floats' k.
constexpr int kFloatPowerMin = -46;
constexpr int kFloatPowerMax = 32;
constexpr std::array<uint64_t, kFloatPowerMax - kFloatPowerMin + 1> kFloatScaledPowersOf10 = [] {
  std::array<uint64_t, kFloatPowerMax - kFloatPowerMin + 1> table{};
  for (int k = kFloatPowerMin; k <= kFloatPowerMax; ++k) {
    table[k - kFloatPowerMin] = static_cast<uint64_t>(kScaledPowersOf10[k - kPowerMin] >> 63) + 1;
  }
  return table;
}();
static_assert(FloorLog10Pow2(1 - 127 - 23) >= kFloatPowerMin && FloorLog10Pow2(254 - 127 - 23) <= kFloatPowerMax);

// ---- The shortest digits of a normal number that is no power of two.
//
// Dragonbox (Junekey Jeon, "Dragonbox: a new floating-point binary-to-decimal conversion
// algorithm", 2020): Schubfach's candidates from one product instead of three, the interval's
// width taken from the power itself; the ends' products are formed only on the rare ties with
// them. The same digits again: the shortest, the nearest, a tie to the even one.

// 10^k × 2^(kBits - 1 - floor(k log2 10)), rounded up: kBits bits with the top one set (64 for
// a float, 128 for a double), exact for the powers of ten that fit.
template <int kBits, int kMin, int kMax>
constexpr std::array<Uint128, kMax - kMin + 1> DragonboxPowers() {
  std::array<Uint128, kMax - kMin + 1> table{};
  // k >= 0: 5^k × 2^(k + kBits - 1 - e), e = floor(k log2 10).
  BigInteger power;
  power.limb[0] = 1;
  for (int k = 0; k <= kMax; ++k) {
    const int low = FloorLog2Pow10(k) - (kBits - 1) - k;  // the bits of 5^k kept: from `low` up
    bool inexact = false;
    for (int bit = 0; bit < low; ++bit) inexact |= ((power.limb[bit / 32] >> (bit % 32)) & 1) != 0;
    table[k - kMin] = power.BitsFrom(low) + (inexact ? 1 : 0);
    power.MultiplyBy5();
  }
  // k < 0: 2^(kBits - 1 - e + k) / 5^-k, from floor(2^864 / 5^-k); never exact.
  constexpr int kTop = 864;
  BigInteger quotient;
  quotient.limb[kTop / 32] = uint32_t{1} << (kTop % 32);
  for (int k = -1; k >= kMin; --k) {
    quotient.DivideBy5();
    const int twos = kBits - 1 - FloorLog2Pow10(k) + k;
    table[k - kMin] = quotient.BitsFrom(kTop - twos) + 1;
  }
  return table;
}

// The k: kappa - floor(q log10 2) for the normal numbers' q.
constexpr int kFloatCacheMin = -31;
constexpr int kFloatCacheMax = 46;
constexpr int kDoubleCacheMin = -292;
constexpr int kDoubleCacheMax = 326;

constexpr std::array<uint64_t, kFloatCacheMax - kFloatCacheMin + 1> kFloatCache = [] {
  const auto wide = DragonboxPowers<64, kFloatCacheMin, kFloatCacheMax>();
  std::array<uint64_t, kFloatCacheMax - kFloatCacheMin + 1> table{};
  for (size_t i = 0; i < table.size(); ++i) table[i] = static_cast<uint64_t>(wide[i]);
  return table;
}();
constexpr std::array<Uint128, kDoubleCacheMax - kDoubleCacheMin + 1> kDoubleCache =
    DragonboxPowers<128, kDoubleCacheMin, kDoubleCacheMax>();

static_assert(kFloatCache[0 - kFloatCacheMin] == uint64_t{1} << 63);
static_assert(kFloatCache[1 - kFloatCacheMin] == uint64_t{10} << 60);
static_assert(kFloatCache[-1 - kFloatCacheMin] == 0xcccccccccccccccd);
static_assert(kFloatCache[-31 - kFloatCacheMin] == 0x81ceb32c4b43fcf5);
static_assert(kFloatCache[27 - kFloatCacheMin] == 0xcecb8f27f4200f3a);  // 10^27, exact
static_assert(kFloatCache[28 - kFloatCacheMin] == 0x813f3978f8940985);
static_assert(kFloatCache[46 - kFloatCacheMin] == 0xe0352f62a19e306f);
static_assert(kDoubleCache[0 - kDoubleCacheMin] == Uint128{1} << 127);
static_assert(kDoubleCache[-292 - kDoubleCacheMin] == (Uint128{0xff77b1fcbebcdc4f} << 64 | 0x25e8e89c13bb0f7b));
static_assert(kDoubleCache[326 - kDoubleCacheMin] == (Uint128{0xf70867153aa2db38} << 64 | 0xb8cbee4fc66d1ea8));

// The integer part of a product, and whether it is an integer.
struct ProductPart {
  uint64_t integer;
  bool exact;
};

// x × 10^k × 2^beta, the power being `cache` as above, for x below 2^58 (2^26 for a float):
// its integer part when the point falls in the middle of the product.
inline ProductPart ProductUpper(uint64_t x, uint64_t cache) {  // a float's
  const auto z = static_cast<uint64_t>((Uint128{x} * cache) >> 32);
  return {z >> 32, static_cast<uint32_t>(z) == 0};
}
inline ProductPart ProductUpper(uint64_t x, Uint128 cache) {  // a double's
  const Uint128 z = Uint128{x} * static_cast<uint64_t>(cache >> 64) +
                    ((Uint128{x} * static_cast<uint64_t>(cache)) >> 64);
  return {static_cast<uint64_t>(z >> 64), static_cast<uint64_t>(z) == 0};
}
// The interval's width in the same units: floor(10^k × 2^(beta + 1)).
inline uint32_t ProductDelta(uint64_t cache, int beta) { return static_cast<uint32_t>(cache >> (63 - beta)); }
inline uint32_t ProductDelta(Uint128 cache, int beta) {
  return static_cast<uint32_t>(static_cast<uint64_t>(cache >> 64) >> (63 - beta));
}
// Of x × 10^k × 2^(beta - 1) (beta from 1 to 4): the parity of the integer part (in
// `integer`) and whether it is an integer.
inline ProductPart ProductParity(uint64_t x, uint64_t cache, int beta) {
  const uint64_t low = x * cache;  // the low 64 bits of the 96; the point at bit 96 - beta
  return {(low >> (64 - beta)) & 1, static_cast<uint32_t>(low >> (32 - beta)) == 0};
}
inline ProductPart ProductParity(uint64_t x, Uint128 cache, int beta) {
  const auto cache_high = static_cast<uint64_t>(cache >> 64);
  const Uint128 low_product = Uint128{x} * static_cast<uint64_t>(cache);
  const uint64_t high = x * cache_high + static_cast<uint64_t>(low_product >> 64);  // bits 64 to 127 of the 192
  const auto low = static_cast<uint64_t>(low_product);
  return {(high >> (64 - beta)) & 1, ((high << beta) | (low >> (64 - beta))) == 0};
}

// The same decimal with the trailing zeros of its digits moved into the exponent (below).
template <bool kDouble>
Decimal WithoutTrailingZeros(Decimal decimal);

// The shortest decimal of c × 2^q for a normal number, c with its leading one at bit
// kSignificandBits - 1 and some other bit set, with no trailing zeros in its digits.
template <int kSignificandBits>
Decimal DragonboxShortest(uint64_t c, int q) {
  constexpr bool kDouble = kSignificandBits == 53;
  constexpr int kKappa = kDouble ? 2 : 1;  // the candidates' spacing: 10^kappa, the search's 10^(kappa + 1)
  constexpr uint32_t kBigDivisor = kDouble ? 1000 : 100;
  constexpr uint32_t kSmallDivisor = kDouble ? 100 : 10;
  const uint64_t two_fc = c << 1;
  const bool include_ends = (c & 1) == 0;
  const int minus_k = NarrowFloorLog10Pow2(q) - kKappa;
  const int beta = q + NarrowFloorLog2Pow10(-minus_k);  // 1 to 4
  const auto cache = [&] {
    if constexpr (kDouble) {
      return kDoubleCache[-minus_k - kDoubleCacheMin];
    } else {
      return kFloatCache[-minus_k - kFloatCacheMin];
    }
  }();

  // The upper end z and the interval's width delta, in units of 10^minus_k.
  const uint32_t deltai = ProductDelta(cache, beta);
  const ProductPart z = ProductUpper((two_fc | 1) << beta, cache);

  // A multiple of 10^(kappa + 1) in the interval: at most one digit more than the shortest.
  using Significand = std::conditional_t<kDouble, uint64_t, uint32_t>;  // a float's in 32 bits: cheaper
  const auto zi = static_cast<Significand>(z.integer);
  Significand significand = zi / kBigDivisor;
  auto r = static_cast<uint32_t>(zi - kBigDivisor * significand);
  bool found = false;
  if (r < deltai) {
    if (r == 0 && z.exact && !include_ends) {  // the upper end itself, excluded
      --significand;
      r = kBigDivisor;
    } else {
      found = true;
    }
  } else if (r == deltai) {  // on the lower end: is it in?
    const ProductPart x = ProductParity(two_fc - 1, cache, beta);
    found = x.integer != 0 || (x.exact && include_ends);
  }
  if (found) return WithoutTrailingZeros<kDouble>({significand, minus_k + kKappa + 1});

  // Else the nearest multiple of 10^kappa, which has no trailing zero.
  significand *= 10;
  uint32_t dist = r - (deltai / 2) + (kSmallDivisor / 2);
  const bool approx_y_odd = ((dist ^ (kSmallDivisor / 2)) & 1) != 0;
  const bool divisible = dist % kSmallDivisor == 0;
  dist /= kSmallDivisor;
  significand += dist;
  if (divisible) {
    // The value's own product decides between the two candidates, and a tie to the even one.
    const ProductPart y = ProductParity(two_fc, cache, beta);
    if ((y.integer != 0) != approx_y_odd) {
      --significand;
    } else if (y.exact && (significand & 1) != 0) {
      --significand;
    }
  }
  return {significand, minus_k + kKappa};
}

// The products, rounded to odd: the lowest bit is set when any bit below the kept ones is.
// A float's: g × cp from bit 95 up, with g the leading 63 bits of the power plus one.
uint64_t FloatRoundToOdd(uint64_t g, uint64_t cp) {
  const auto x1 = static_cast<uint64_t>((Uint128{g} * cp) >> 64);
  return (x1 >> 31) | (((x1 & 0xFFFFFFFFu) + 0xFFFFFFFFu) >> 32);
}
// A double's: g × cp from bit 126 up, g = g1 × 2^63 + g0.
uint64_t DoubleRoundToOdd(Uint128 g, uint64_t cp) {
  constexpr uint64_t kLow63 = (uint64_t{1} << 63) - 1;
  const auto g1 = static_cast<uint64_t>(g >> 63);
  const auto g0 = static_cast<uint64_t>(g) & kLow63;
  const auto x1 = static_cast<uint64_t>((Uint128{g0} * cp) >> 64);
  const Uint128 y = Uint128{g1} * cp;
  const uint64_t z = (static_cast<uint64_t>(y) >> 1) + x1;
  const uint64_t vbp = static_cast<uint64_t>(y >> 64) + (z >> 63);
  return vbp | (((z & kLow63) + kLow63) >> 63);
}

// The shortest decimal of c × 2^q for a normal number, c with its leading one at bit
// kSignificandBits - 1, not a whole number below 2^kSignificandBits (those are their own);
// trailing zeros are left to the caller.
template <int kSignificandBits, int kLowestQ>
[[gnu::noinline]] Decimal NormalShortest(uint64_t c, int q) {
  constexpr uint64_t kSmallestC = uint64_t{1} << (kSignificandBits - 1);
  const uint64_t out = c & 1;  // an odd c: the interval's ends are not in it
  const uint64_t cb = c << 2;
  const uint64_t cbr = cb + 2;
  uint64_t cbl;
  int k;
  if (c != kSmallestC || q == kLowestQ) {
    cbl = cb - 2;
    k = FloorLog10Pow2(q);
  } else {  // a power of two: the lower neighbour is half as far
    cbl = cb - 1;
    k = FloorLog10ThreeQuartersPow2(q);
  }
  uint64_t vb, vbl, vbr;
  if constexpr (kSignificandBits == 24) {
    const int h = q + FloorLog2Pow10(-k) + 33;
    const uint64_t g63 = kFloatScaledPowersOf10[k - kFloatPowerMin];
    vb = FloatRoundToOdd(g63, cb << h);
    vbl = FloatRoundToOdd(g63, cbl << h);
    vbr = FloatRoundToOdd(g63, cbr << h);
  } else {
    const Uint128 g = kScaledPowersOf10[k - kPowerMin];
    const int h = q + FloorLog2Pow10(-k) + 2;
    vb = DoubleRoundToOdd(g, cb << h);
    vbl = DoubleRoundToOdd(g, cbl << h);
    vbr = DoubleRoundToOdd(g, cbr << h);
  }

  // A decimal one digit shorter, when the interval holds one.
  const uint64_t s = vb >> 2;
  if (s >= 100) {
    const uint64_t sp = s / 10;
    const uint64_t sp10 = 10 * sp;
    const uint64_t tp10 = sp10 + 10;
    const bool upin = vbl + out <= sp10 << 2;
    const bool wpin = (tp10 << 2) + out <= vbr;
    if (upin != wpin) return {upin ? sp : sp + 1, k + 1};
  }
  // Else the one of s and s + 1 in the interval, or the nearer when both are.
  const uint64_t t = s + 1;
  const bool uin = vbl + out <= s << 2;
  const bool win = (t << 2) + out <= vbr;
  if (uin != win) return {uin ? s : t, k};
  const auto cmp = static_cast<int64_t>(vb - ((s + t) << 1));
  return {cmp < 0 || (cmp == 0 && (s & 1) == 0) ? s : t, k};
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

// ---- The trailing zeros.
//
// A multiple of 10^k found and divided by one product (Granlund and Montgomery, "Division by
// invariant integers using multiplication", 1994): n × 5^-k modulo 2^64, rotated right by k
// bits, is n / 10^k for a multiple of 10^k and above (2^64 - 1) / 10^k for any other n.

// The inverse of an odd number modulo 2^N, N the bits of U.
template <typename U>
constexpr U InverseModulo(U odd) {
  U inverse = odd;  // right to 3 bits; each Newton step doubles that
  for (int i = 0; i < 5; ++i) inverse = static_cast<U>(inverse * (2 - odd * inverse));
  return inverse;
}

template <typename U, int kZeros>
void RemoveZeros(U* digits, int* exponent) {
  constexpr U kInverse = InverseModulo(static_cast<U>(kPowersOf10[kZeros] >> kZeros));  // of 5^k
  constexpr U kLargestQuotient = static_cast<U>(~U{0} / kPowersOf10[kZeros]);
  const U quotient = std::rotr(static_cast<U>(*digits * kInverse), kZeros);
  if (quotient <= kLargestQuotient) {
    *digits = quotient;
    *exponent += kZeros;
  }
}

static_assert(InverseModulo<uint64_t>(5) * 5 == 1);
static_assert(static_cast<uint32_t>(InverseModulo<uint32_t>(625) * 625) == 1);

// The same decimal (digits not zero, at most 9 of them for a float, 17 for a double) with the
// trailing zeros of its digits moved into the exponent: most have none, found by one test.
template <bool kDouble>
Decimal WithoutTrailingZeros(Decimal decimal) {
  using U = std::conditional_t<kDouble, uint64_t, uint32_t>;  // a float's in 32 bits: cheaper
  auto digits = static_cast<U>(decimal.digits);
  int exponent = decimal.exponent;
  constexpr U kInverseOf5 = InverseModulo<U>(5);
  const U tenth = std::rotr(static_cast<U>(digits * kInverseOf5), 1);
  if (tenth > static_cast<U>(~U{0} / 10)) return decimal;
  digits = tenth;
  ++exponent;
  // Then at most 7 or 15 zeros more.
  if constexpr (kDouble) RemoveZeros<U, 8>(&digits, &exponent);
  RemoveZeros<U, 4>(&digits, &exponent);
  RemoveZeros<U, 2>(&digits, &exponent);
  RemoveZeros<U, 1>(&digits, &exponent);
  return {digits, exponent};
}

// A whole number below 10^38 in decimal (not inlined: most whole numbers are written before).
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


// The values of the rare ways, whole: no number, zero, subnormal numbers, and the powers of
// two that are not whole numbers below 2^kSignificandBits. Out of line, so that the common
// way keeps nothing in registers across a call.
template <typename Bits, int kMantissaBits, int kExponentBits>
[[gnu::noinline]] char* WriteRare(Bits bits, char* out) {
  constexpr int kBias = (1 << (kExponentBits - 1)) - 1;
  constexpr int kExponentMax = (1 << kExponentBits) - 1;
  constexpr int kSignificandBits = kMantissaBits + 1;
  constexpr int kLowestQ = 1 - kBias - kMantissaBits;
  const bool negative = (bits >> (kMantissaBits + kExponentBits)) != 0;
  const auto mantissa = static_cast<uint64_t>(bits & ((Bits{1} << kMantissaBits) - 1));
  const auto exponent = static_cast<int>((bits >> kMantissaBits) & kExponentMax);
  if (exponent == kExponentMax) {
    if (mantissa != 0) return WriteText(negative ? "-nan" : "nan", out);
    return WriteText(negative ? "-inf" : "inf", out);
  }
  if (negative) *out++ = '-';
  uint64_t m2;
  int e2;
  Decimal decimal;
  if (exponent == 0) {
    if (mantissa == 0) {
      *out++ = '0';
      return out;
    }
    m2 = mantissa;
    e2 = kLowestQ;
    decimal = Shortest(m2, e2, true);
  } else {  // a power of two, whose lower neighbour is half as far
    m2 = uint64_t{1} << kMantissaBits;
    e2 = exponent - kBias - kMantissaBits;
    decimal = WithoutTrailingZeros<kSignificandBits == 53>(NormalShortest<kSignificandBits, kLowestQ>(m2, e2));
  }
  return WriteDecimal<kSignificandBits>(decimal, m2, e2, out);
}

template <typename Bits, int kMantissaBits, int kExponentBits>
char* WriteShortest(Bits bits, char* out) {
  constexpr int kBias = (1 << (kExponentBits - 1)) - 1;
  constexpr int kExponentMax = (1 << kExponentBits) - 1;
  constexpr int kSignificandBits = kMantissaBits + 1;
  const auto mantissa = static_cast<uint64_t>(bits & ((Bits{1} << kMantissaBits) - 1));
  const auto exponent = static_cast<int>((bits >> kMantissaBits) & kExponentMax);
  if (exponent == 0 || exponent == kExponentMax) [[unlikely]] return WriteRare<Bits, kMantissaBits, kExponentBits>(bits, out);

  // value = m2 × 2^e2
  const uint64_t m2 = (uint64_t{1} << kMantissaBits) | mantissa;
  const int e2 = exponent - kBias - kMantissaBits;
  // A whole number below 2^kSignificandBits is its own shortest decimal, and one below 10^5
  // is written as it is (with no more than four zeros it is not shorter in scientific).
  Decimal decimal;
  if (e2 < 0 && e2 > -kSignificandBits && std::countr_zero(m2) >= -e2) {
    const uint64_t whole = m2 >> -e2;
    if ((bits >> (kMantissaBits + kExponentBits)) != 0) *out++ = '-';
    if (whole < 100000) return WriteWhole<kSignificandBits == 53>(whole, DecimalLength(whole), out);
    decimal = WithoutTrailingZeros<kSignificandBits == 53>({whole, 0});
  } else {
    if (mantissa == 0) [[unlikely]] return WriteRare<Bits, kMantissaBits, kExponentBits>(bits, out);
    if ((bits >> (kMantissaBits + kExponentBits)) != 0) *out++ = '-';
    decimal = DragonboxShortest<kSignificandBits>(m2, e2);
  }
  return WriteDecimal<kSignificandBits>(decimal, m2, e2, out);
}

}  // namespace

char* WriteShortestDecimal(float value, char* out) {
  return WriteShortest<uint32_t, 23, 8>(std::bit_cast<uint32_t>(value), out);
}

char* WriteShortestDecimal(double value, char* out) {
  return WriteShortest<uint64_t, 52, 11>(std::bit_cast<uint64_t>(value), out);
}

}  // namespace orifice
