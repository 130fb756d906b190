/*
 * Gathers a cell's digits into one integer and counts those after the point, so "77.9" becomes 779
 * with 1 decimal for ShortDecimalValue; a refusal returns before *value is written.
 */
#include "records/plain_number_cell.h"

#include <cstdint>
#include <iterator>

#include "fields/input_fields.h"

namespace orifice {

bool ReadPlainNumberCell(std::string_view cell, float* value) {
  uint32_t mantissa = 0;
  int decimals = 0;
  bool point = false;
  bool digit = false;
  for (char c : cell) {
    if (c >= '0' && c <= '9') {
      // As ParseRealField's short decimals: the same bound, checked at the same digit.
      mantissa = mantissa * 10 + static_cast<uint32_t>(c - '0');
      // Checked at each digit, so the next step cannot wrap: 16777216 * 10 + 9 still fits 32 bits.
      if (mantissa > (1u << 24)) return false;
      if (point) ++decimals;
      digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  // Without a digit, "" and "." would pass as 0.
  if (!digit || decimals >= static_cast<int>(std::size(kExactPowersOfTen))) return false;
  *value = ShortDecimalValue(mantissa, decimals, false);
  return true;
}

}  // namespace orifice
