#include "reference_reader.h"

#include <cstring>
#include <regex>
#include <vector>

namespace fuzzref {
namespace {

// An unsigned big integer, least significant 32-bit limb first. Only what an exact
// comparison of M × 10^k with F × 2^-s needs.
class Big {
 public:
  explicit Big(uint64_t v = 0) {
    while (v) {
      limbs_.push_back(static_cast<uint32_t>(v));
      v >>= 32;
    }
  }
  void MulSmall(uint32_t m) {
    uint64_t carry = 0;
    for (uint32_t& limb : limbs_) {
      uint64_t t = static_cast<uint64_t>(limb) * m + carry;
      limb = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    if (carry) limbs_.push_back(static_cast<uint32_t>(carry));
  }
  void AddSmall(uint32_t a) {
    uint64_t carry = a;
    for (size_t i = 0; carry && i < limbs_.size(); ++i) {
      uint64_t t = static_cast<uint64_t>(limbs_[i]) + carry;
      limbs_[i] = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    if (carry) limbs_.push_back(static_cast<uint32_t>(carry));
  }
  void Add(const Big& b) {
    uint64_t carry = 0;
    if (limbs_.size() < b.limbs_.size()) limbs_.resize(b.limbs_.size(), 0);
    for (size_t i = 0; i < limbs_.size(); ++i) {
      uint64_t t = static_cast<uint64_t>(limbs_[i]) + (i < b.limbs_.size() ? b.limbs_[i] : 0) + carry;
      limbs_[i] = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    if (carry) limbs_.push_back(static_cast<uint32_t>(carry));
  }
  void Pow10(long long n) {
    for (long long i = 0; i < n; ++i) MulSmall(10);
  }
  void Shift(long long bits) {
    for (; bits >= 16; bits -= 16) MulSmall(1u << 16);
    if (bits > 0) MulSmall(1u << bits);
  }
  // -1, 0, 1
  friend int Compare(Big a, Big b) {
    a.Trim();
    b.Trim();
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (size_t i = a.limbs_.size(); i-- > 0;)
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    return 0;
  }

 private:
  void Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }
  std::vector<uint32_t> limbs_;
};

// The float of bit pattern `bits` (non-negative) as an integer count of 2^-149.
Big Units(uint32_t bits) {
  uint32_t exponent = bits >> 23;
  uint32_t fraction = bits & 0x7FFFFF;
  if (exponent == 0) return Big(fraction);
  Big b(fraction | 0x800000);
  b.Shift(exponent - 1);
  return b;
}

// Compares digits × 10^k with units × 2^-s exactly.
int CompareScaled(const Big& mantissa, long long k, Big units, int s) {
  Big left = mantissa;
  if (k >= 0) {
    left.Pow10(k);
  } else {
    units.Pow10(-k);
  }
  left.Shift(s);
  return Compare(left, units);
}

float FromBits(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

}  // namespace

std::string CutNumericField(std::string_view line, size_t* pos, int w) {
  std::string field;
  for (int column = 0; column < w && *pos < line.size(); ++column) {
    char c = line[(*pos)++];
    if (c == ',') break;
    field += c;
  }
  return field;
}

std::string CutTextField(std::string_view line, size_t* pos, int w) {
  std::string field;
  for (int column = 0; column < w && *pos < line.size(); ++column) field += line[(*pos)++];
  return field;
}

static std::string Squeezed(std::string_view field) {
  std::string s;
  for (char c : field)
    if (c != ' ' && c != '\t') s += c;
  return s;
}

IntegerReading ReadIntegerField(std::string_view field) {
  static const std::regex kInteger("([+-]?)([0-9]*)");
  std::string s = Squeezed(field);
  std::smatch m;
  if (!std::regex_match(s, m, kInteger)) return {Outcome::kNotInteger, 0};
  std::string digits = m[2].str();
  digits.erase(0, digits.find_first_not_of('0') == std::string::npos ? digits.size()
                                                                      : digits.find_first_not_of('0'));
  if (digits.size() > 10 || (digits.size() == 10 && digits > "2147483647"))
    return {Outcome::kIntegerOverflow, 0};
  long long v = digits.empty() ? 0 : std::stoll(digits);
  return {Outcome::kOk, static_cast<int32_t>(m[1].str() == "-" ? -v : v)};
}

RealReading ReadRealField(std::string_view field, int d) {
  // sign, integer digits, point and fraction digits, exponent (letter with optional sign, or
  // a sign alone) and its digits.
  static const std::regex kReal("([+-]?)([0-9]*)(\\.([0-9]*))?(([EeDd][+-]?|[+-])([0-9]+))?");
  std::string s = Squeezed(field);
  std::smatch m;
  if (!std::regex_match(s, m, kReal)) return {Outcome::kNotReal, 0};
  bool has_point = m[3].matched;
  bool has_exponent = m[5].matched;
  std::string digits = m[2].str() + m[4].str();
  if (has_exponent && digits.empty() && !has_point) return {Outcome::kNotReal, 0};
  long long exponent = 0;
  if (has_exponent) {
    std::string e = m[7].str();
    for (char c : e) exponent = std::min(exponent * 10 + (c - '0'), 1000000000LL);
    if (m[6].str().find('-') != std::string::npos) exponent = -exponent;
  }
  exponent -= has_point ? static_cast<long long>(m[4].length()) : d;
  bool overflow = false;
  float magnitude = NearestFloat(digits, exponent, &overflow);
  if (overflow) return {Outcome::kRealOverflow, 0};
  return {Outcome::kOk, m[1].str() == "-" ? -magnitude : magnitude};
}

std::string StoreText20(std::string_view field) {
  std::string t(field.substr(0, 20));
  t.resize(20, ' ');
  return t;
}

float NearestFloat(std::string_view digits, long long exponent, bool* overflow) {
  *overflow = false;
  size_t first = digits.find_first_not_of('0');
  if (first == std::string_view::npos) return 0.0f;
  digits.remove_prefix(first);
  long long count = static_cast<long long>(digits.size());
  // 10^(count-1+exponent) <= value < 10^(count+exponent)
  if (count - 1 + exponent >= 39) {
    *overflow = true;
    return 0;
  }
  if (count + exponent <= -46) return 0.0f;  // below half the smallest subnormal
  Big mantissa;
  for (char c : digits) {
    mantissa.MulSmall(10);
    mantissa.AddSmall(static_cast<uint32_t>(c - '0'));
  }
  const uint32_t kMaxBits = 0x7F7FFFFF;
  if (CompareScaled(mantissa, exponent, Units(kMaxBits), 149) > 0) {
    *overflow = true;
    return 0;
  }
  // The largest float not above the value.
  uint32_t lo = 0, hi = kMaxBits;
  while (lo < hi) {
    uint32_t mid = lo + (hi - lo + 1) / 2;
    if (CompareScaled(mantissa, exponent, Units(mid), 149) >= 0) lo = mid;
    else hi = mid - 1;
  }
  if (lo == kMaxBits || CompareScaled(mantissa, exponent, Units(lo), 149) == 0) return FromBits(lo);
  Big midpoint = Units(lo);
  midpoint.Add(Units(lo + 1));
  int against_mid = CompareScaled(mantissa, exponent, midpoint, 150);
  if (against_mid < 0) return FromBits(lo);
  if (against_mid > 0) return FromBits(lo + 1);
  return FromBits((lo & 1) == 0 ? lo : lo + 1);
}

}  // namespace fuzzref
