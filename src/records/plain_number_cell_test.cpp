#include "records/plain_number_cell.h"

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fields/input_fields.h"
#include "records/cell_values.h"

namespace orifice {
namespace {

uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

// The usual cells (digits with at most one point) take a quicker way in the column's own unit:
// each reads as the same cell with a blank after it, which the plain reading takes, and as the
// dialog reads it, for mantissas about 2^24, up to 12 decimals and leading zeros.
TEST(PlainNumberCellTest, ReadsAsThePlainReadingOfTheSameCell) {
  const ColumnUnit& mm = ColumnOf(ColumnId::kDPipe).units.front();
  std::vector<std::string> cells = {"0", "00", "0.", ".0", "16777216", "16777217", "1677721.6",
                                    "1.6777217", "0.0000000001", "0.00000000001", "12345.678901",
                                    "000000000000000016777216", "77.9", "1000", ".5", "5."};
  std::mt19937 random(1221);
  for (int i = 0; i < 20000; ++i) {
    std::string digits = std::to_string(random() % (i % 2 == 0 ? 100000u : 40000000u));
    if (random() % 4 == 0) digits.insert(0, static_cast<size_t>(random() % 3), '0');
    const size_t point = random() % (digits.size() + 13);
    if (point <= digits.size()) {
      digits.insert(point, ".");
    } else if (point - digits.size() < 8) {
      digits.insert(0, "0." + std::string(point - digits.size(), '0'));
    }
    cells.push_back(digits);
  }
  for (const std::string& text : cells) {
    float quick = -1, plain = -2, typed = -3;
    const NumberReading reading = ReadNumberCell(text, mm, &quick);
    ASSERT_EQ(reading, ReadNumberCell(text + " ", mm, &plain)) << text;
    ASSERT_EQ(reading, NumberReading::kOk) << text;
    ASSERT_EQ(ParseRealField(text, 0, &typed), InputError::kNone) << text;
    EXPECT_EQ(Bits(quick), Bits(plain)) << text;
    EXPECT_EQ(Bits(quick), Bits(typed)) << text;
  }
}

// The cells the quicker way leaves to the plain reading: it says so and stores nothing.
TEST(PlainNumberCellTest, LeavesEveryOtherCellToThePlainReading) {
  for (std::string_view text : {"", ".", "-1", "+1", " 1", "1 ", "1e5", "1,5", "1.2.3", "16777217",
                                "0.00000000001", "1d5", "0x1"}) {
    float value = -1;
    EXPECT_FALSE(ReadPlainNumberCell(text, &value)) << text;
    EXPECT_EQ(value, -1.0f) << text;
  }
}

}  // namespace
}  // namespace orifice
