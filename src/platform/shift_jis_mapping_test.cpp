#include "platform/shift_jis_mapping.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <memory>
#include <string>

#include "platform/encoding_bytes.h"
#include "platform/shift_jis_system.h"

namespace orifice {
namespace {

std::string Hex(unsigned value) {
  char text[16];
  snprintf(text, sizeof text, "%X", value);
  return text;
}

// The table must be exactly what the system says, character by character, on every code
// (lead bytes with any trail byte too) and every code point (beyond the BMP too).
TEST(ShiftJisMappingTest, TableIsTheSystemsMappingEverywhere) {
  ASSERT_TRUE(ShiftJisMappingAvailable());
  std::unique_ptr<SystemShiftJis> system = SystemShiftJis::Open();
  ASSERT_NE(system, nullptr);
  for (unsigned code = 0x80; code <= 0xFCFF; ++code) {
    unsigned lead = code >> 8;
    if (code > 0xFF && !IsShiftJisLead(static_cast<unsigned char>(lead))) continue;
    std::string sjis;
    if (code > 0xFF) sjis += static_cast<char>(lead);
    sjis += static_cast<char>(code & 0xFF);
    ASSERT_EQ(ShiftJisToUnicode(static_cast<uint16_t>(code)), system->ToUnicode(sjis))
        << "Shift-JIS " << Hex(code);
  }
  for (char32_t c = 0x80; c < 0x110000; ++c) {
    if (c >= 0xD800 && c < 0xE000) continue;
    std::string expected = system->FromUnicode(c);
    uint16_t code = UnicodeToShiftJis(c);
    std::string got;
    if (code >= 0x100) got += static_cast<char>(code >> 8);
    if (code != 0) got += static_cast<char>(code & 0xFF);
    ASSERT_EQ(got, expected) << "U+" << Hex(c);
  }
}

// Where CP932 gives one character two codes (NEC's row 13, NEC's selection of IBM's
// extensions, IBM's extensions), the code written back is the system's pick, not whichever
// code a table built backwards from the reading would keep.
TEST(ShiftJisMappingTest, BothDirectionsOfKnownCharacters) {
  struct Case {
    uint16_t code;
    char32_t c;
  } read[] = {
      {0x82A0, 0x3042},  // あ
      {0x817C, 0xFF0D},  // − is the full-width hyphen-minus
      {0x815C, 0x2015},  // ― horizontal bar
      {0xA5, 0xFF65},    // ･
      {0x8754, 0x2160},  // Ⅰ (NEC row 13)
      {0xFA4A, 0x2160},  // Ⅰ (IBM extension)
      {0xEEEF, 0x2170},  // ⅰ (NEC-selected IBM extension)
      {0xFA40, 0x2170},  // ⅰ (IBM extension)
      {0x81E0, 0x2252},  // ≒
      {0x8790, 0x2252},  // ≒ (NEC row 13)
      {0x8540, 0},       // unassigned
      {0x80, 0},         // no Shift-JIS character
      {0xA0, 0},
      {0x817F, 0},       // 0x7F is no trail byte
  };
  for (const Case& c : read) {
    EXPECT_EQ(ShiftJisToUnicode(c.code), c.c) << "Shift-JIS " << Hex(c.code);
  }
  Case written[] = {
      {0x8754, 0x2160},  {0xFA40, 0x2170},  {0x81E0, 0x2252}, {0xFA5C, 0x7E8A},
      {0x817C, 0xFF0D},  {0x817C, 0x2212},  // both minus signs
      {0x8160, 0x301C},  {0x815C, 0x2014},  {0x815C, 0x2015},
      {0x5C, 0xA5},      {0x7E, 0x203E},    {0xB1, 0xFF71},
      {0, 0xE9},         // é
      {0, 0x80},         {0, 0xF8F0},       // Microsoft's single bytes 0x80, 0xA0
      {0, 0x1F600},      // 😀: nothing outside the BMP
  };
  for (const Case& c : written) {
    EXPECT_EQ(UnicodeToShiftJis(c.c), c.code) << "U+" << Hex(c.c);
  }
}

}  // namespace
}  // namespace orifice
