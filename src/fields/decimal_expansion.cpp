#include "fields/decimal_expansion.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace orifice {
namespace {

// A non-negative big integer in base 10^9, least significant limb first.
class BigDecimal {
 public:
  explicit BigDecimal(uint32_t n) { limbs_.push_back(n % kBase), limbs_.push_back(n / kBase); Trim(); }

  void MultiplyBy(uint32_t factor) {
    uint64_t carry = 0;
    for (uint32_t& limb : limbs_) {
      uint64_t v = uint64_t{limb} * factor + carry;
      limb = static_cast<uint32_t>(v % kBase);
      carry = v / kBase;
    }
    while (carry) {
      limbs_.push_back(static_cast<uint32_t>(carry % kBase));
      carry /= kBase;
    }
  }

  std::string ToString() const {
    std::string s = std::to_string(limbs_.back());
    for (size_t i = limbs_.size() - 1; i-- > 0;) {
      std::string part = std::to_string(limbs_[i]);
      s.append(9 - part.size(), '0');
      s += part;
    }
    return s;
  }

 private:
  static constexpr uint32_t kBase = 1000000000;
  void Trim() {
    while (limbs_.size() > 1 && limbs_.back() == 0) limbs_.pop_back();
  }
  std::vector<uint32_t> limbs_;
};

}  // namespace

ExactDecimal ExpandExactly(float value) {
  ExactDecimal result;
  result.negative = std::signbit(value);
  if (value == 0) return result;
  int binary_exponent = 0;
  // |value| = mantissa x 2^(binary_exponent - 24) with a 24-bit integer mantissa.
  float fraction = std::frexp(std::fabs(value), &binary_exponent);
  auto mantissa = static_cast<uint32_t>(std::ldexp(fraction, 24));
  int shift = binary_exponent - 24;
  BigDecimal n(mantissa);
  int decimal_places = 0;  // digits right of the point
  if (shift >= 0) {
    for (int i = 0; i < shift; ++i) n.MultiplyBy(2);
  } else {
    // m / 2^k = m x 5^k / 10^k
    for (int i = 0; i < -shift; ++i) n.MultiplyBy(5);
    decimal_places = -shift;
  }
  std::string digits = n.ToString();
  result.exponent = static_cast<int>(digits.size()) - decimal_places;
  size_t last = digits.find_last_not_of('0');
  digits.resize(last + 1);
  result.digits = std::move(digits);
  return result;
}

ExactDecimal RoundHalfUpAt(const ExactDecimal& value, int last_position) {
  ExactDecimal result;
  result.negative = value.negative;
  if (value.digits.empty()) return result;
  // Digit i of value.digits stands at the power value.exponent - 1 - i.
  long keep = static_cast<long>(value.exponent) - last_position;
  if (keep < 0) return result;
  bool round_up = static_cast<size_t>(keep) < value.digits.size() && value.digits[keep] >= '5';
  std::string digits = value.digits.substr(0, static_cast<size_t>(keep));
  int exponent = value.exponent;
  if (round_up) {
    size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0) {
      digits.insert(digits.begin(), '1');
      ++exponent;
    } else {
      ++digits[i - 1];
    }
  }
  size_t last = digits.find_last_not_of('0');
  if (last == std::string::npos) return result;
  digits.resize(last + 1);
  result.digits = std::move(digits);
  result.exponent = exponent;
  return result;
}

}  // namespace orifice
