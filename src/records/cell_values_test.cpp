/*
 * Checks the readers of single cells against tables of texts, each with the result it must give.
 * Number readings are compared bit for bit, with ParseRealField as the reference in a column's own
 * unit and a long double value as the reference in the others. The code, name and date tests check
 * the return value of each row, but the value read only where the row is to be accepted. Refused
 * texts stand beside similar accepted ones, so that a reader grown too lenient fails here.
 */
#include "records/cell_values.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "fields/input_fields.h"

namespace orifice {
namespace {

std::string_view FromUtf8(std::u8string_view s) { return {reinterpret_cast<const char*>(s.data()), s.size()}; }

// Stricter than comparing floats: -0 and 0 are equal as floats but differ in their bits, so a
// reading that lost the sign of "-0" is noticed.
uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

// The name must be one that the column table has for this column, since the entry found is
// returned by reference.
const ColumnUnit& Unit(ColumnId id, std::string_view name) {
  const ColumnUnit* unit = FindColumnUnit(ColumnOf(id), name);
  EXPECT_NE(unit, nullptr) << name;
  return *unit;
}

// The refused texts stop the scan at different places: "1e" has no digit after the exponent
// letter, "1e5.0" leaves ".0" behind a complete exponent, "1.2.3" meets a second point, and "."
// and "-" have no digit at all.
TEST(StrictNumberTest, OneNumberAndNothingElse) {
  const struct {
    std::string_view text;
    bool number;
  } cases[] = {
      {"2500", true},   {"-5", true},     {"+0.5", true},   {".5", true},    {"5.", true},
      {"1e5", true},    {"1E-5", true},   {"1.5e+3", true}, {"2,500", false}, {"2500 mmH2O", false},
      {"1e", false},    {"inf", false},   {"nan", false},   {"0x10", false},  {"1.5D3", false},
      {"1.5+3", false}, {"", false},      {".", false},     {"-", false},     {"1.2.3", false},
      {"1 500", false}, {"e5", false},    {"1e5.0", false}, {"--1", false},   {"\xEF\xBC\x95", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsStrictNumber(c.text), c.number) << c.text;
}

// In the own unit the cell gives the bits the dialog gives the same typed answer.
TEST(NumberCellTest, OwnUnitReadsAsTheDialog) {
  const ColumnUnit& mm = ColumnOf(ColumnId::kDPipe).units.front();
  // 16777217 is 2^24 + 1, halfway between two floats, and 1e-45 is nearest the smallest subnormal
  // float: texts where a second rounding or a flush to zero would show in the bits.
  for (std::string_view text : {"100", "0.1", "1.1", "2500", "3.4028234e38", "1e-45", "-30",
                                "16777217", "0.30000001192092896", "123.456789012345678"}) {
    // Two different start values, so that readers that both left their output alone could not
    // compare equal.
    float from_cell = -1, typed = -2;
    ASSERT_EQ(ReadNumberCell(text, mm, &from_cell), NumberReading::kOk) << text;
    ASSERT_EQ(ParseRealField(text, 0, &typed), InputError::kNone) << text;
    EXPECT_EQ(Bits(from_cell), Bits(typed)) << text;
  }
  float v = 0;
  EXPECT_EQ(ReadNumberCell(" \t42\t ", mm, &v), NumberReading::kOk);
  EXPECT_EQ(v, 42.0f);
  EXPECT_EQ(ReadNumberCell("1e39", mm, &v), NumberReading::kOutOfRange);
  // Just above the largest float, about 3.40282347e38: rounding to nearest would still give that
  // float, but the reading refuses it.
  EXPECT_EQ(ReadNumberCell("3.4028235e38", mm, &v), NumberReading::kOutOfRange);  // as the dialog
  EXPECT_EQ(ReadNumberCell("-1e39", mm, &v), NumberReading::kOutOfRange);
  EXPECT_EQ(ReadNumberCell("4 2", mm, &v), NumberReading::kNotNumber);
  // Below the smallest float the dialog reads 0; a file's cell says that it would.
  EXPECT_EQ(ReadNumberCell("1e-50", mm, &v), NumberReading::kUnderflow);
  // The same text by the extended-precision path: there the converted value is not zero, but its
  // float is.
  EXPECT_EQ(ReadNumberCell("1e-50", ColumnOf(ColumnId::kDPipe).units[1], &v), NumberReading::kUnderflow);
  // Only the digits before the exponent decide whether a number is zero, so the 5 in "e-50" does
  // not make this an underflow.
  EXPECT_EQ(ReadNumberCell("0.000e-50", mm, &v), NumberReading::kOk);
  // A decimal comma only when asked for, and then never a point.
  EXPECT_EQ(ReadNumberCell("2,5", mm, &v), NumberReading::kNotNumber);
  ASSERT_EQ(ReadNumberCell("2,5", mm, &v, 0, true), NumberReading::kOk);
  EXPECT_EQ(v, 2.5f);
  EXPECT_EQ(ReadNumberCell("2.5", mm, &v, 0, true), NumberReading::kNotNumber);
  EXPECT_EQ(ReadNumberCell("1,234,5", mm, &v, 0, true), NumberReading::kNotNumber);
}

// A number in the column's own unit is the dialog's reading of the same typed text, at the
// edges of its forms: 2^24, ten decimals and more, nineteen digits and more, signs and points.
TEST(NumberCellTest, OwnUnitNumbersReadAsTheDialog) {
  const ColumnUnit& mm = ColumnOf(ColumnId::kDPipe).units.front();
  // ReadNumberCell tries ReadPlainNumberCell first and falls back to the dialog's reading;
  // whichever of the two takes a text, the bits must be the same.
  for (std::string_view text :
       {"0", "-0", "+0", "7", "-7", "+.5", "5.", ".5", "-.5", "16777216", "16777217", "1677721.6", "167772.17",
        "0.0000000001", "0.00000000001", "1.2345678901", "0000000000000000001", "00000000000000000001",
        "0000000000000000000.5", "99999999", "3.14159", "-0.000", ".", "-", "+", "", "1.2.3", "1e5", "1,5",
        "--1", "1-", "0x1", " 5"}) {
    // The reference gets the trimmed text, since ReadNumberCell trims the cell itself; " 5" is
    // there to check that.
    const bool strict = IsStrictNumber(TrimBlanks(text));
    float typed = -2;
    const bool dialog = strict && ParseRealField(TrimBlanks(text), 0, &typed) == InputError::kNone;
    float cell = -1;
    const NumberReading reading = ReadNumberCell(text, mm, &cell);
    EXPECT_EQ(reading == NumberReading::kNotNumber, !strict) << text;
    if (dialog) {
      ASSERT_EQ(reading, NumberReading::kOk) << text;
      EXPECT_EQ(Bits(cell), Bits(typed)) << text;
    } else {
      EXPECT_EQ(cell, -1.0f) << text;  // untouched
    }
  }
}

// The expected values are rounded from long double to float once, as the reader does, so the bits
// can be compared. For 25 kPa that is 25000 / 9.80665, about 2549.29 mmH2O.
TEST(NumberCellTest, OtherUnitsAreConvertedOnceInExtendedPrecision) {
  const struct {
    ColumnId column;
    std::string_view unit;
    std::string_view text;
    long double expected;  // in the column's own unit, before the rounding to float
  } cases[] = {
      {ColumnId::kQMax, "m3/s", "0.25", 900.0L},
      {ColumnId::kQMax, "l/min", "1000", 60.0L},
      {ColumnId::kQMax, "l/min", "1", 0.06L},
      {ColumnId::kP, "kPa", "98.0665", 1.0L},
      {ColumnId::kP, "MPa", "1", 1000.0L / 98.0665L},
      {ColumnId::kP, "bar", "1", 100.0L / 98.0665L},
      {ColumnId::kViscosity, "Pa.s", "0.001", 1.0L},
      {ColumnId::kDPipe, "in", "4", 101.6L},
      {ColumnId::kDp, "Pa", "9.80665", 1.0L},
      {ColumnId::kDp, "kPa", "25", 25000.0L / 9.80665L},
      {ColumnId::kDp, "bar", "0.1", 10000.0L / 9.80665L},
      {ColumnId::kDp, "kgf/cm2", "0.25", 2500.0L},
  };
  for (const auto& c : cases) {
    float v = 0;
    ASSERT_EQ(ReadNumberCell(c.text, Unit(c.column, c.unit), &v), NumberReading::kOk) << c.unit;
    EXPECT_EQ(Bits(v), Bits(static_cast<float>(c.expected))) << c.text << " " << c.unit << " = " << v;
  }
  float v = 0;
  // 1e35 itself fits a float, but times 3600 it is 3.6e38, which does not: the range is checked
  // after the conversion.
  EXPECT_EQ(ReadNumberCell("1e35", Unit(ColumnId::kQMax, "m3/s"), &v), NumberReading::kOutOfRange);
  EXPECT_EQ(ReadNumberCell("1e5000", Unit(ColumnId::kDp, "Pa"), &v), NumberReading::kOutOfRange);
}

// The two ends of the 32-bit range differ by one in magnitude: 2147483648 is accepted only with a
// minus sign. The twenty nines are refused as soon as the running magnitude passes that limit,
// before the 64-bit sum can overflow.
TEST(CodeCellTest, WholeNumbersOnly) {
  const struct {
    std::string_view text;
    bool code;
    int32_t value;
  } cases[] = {
      {"2", true, 2},     {" 2 ", true, 2},      {"+3", true, 3},   {"-1", true, -1},
      {"2.0", false, 0},  {"2e0", false, 0},     {"", false, 0},    {"+", false, 0},
      {"2147483647", true, 2147483647},          {"-2147483648", true, INT32_MIN},
      {"2147483648", false, 0},                  {"99999999999999999999", false, 0},
  };
  for (const auto& c : cases) {
    int32_t v = 0;
    EXPECT_EQ(ReadCodeCell(c.text, &v), c.code) << c.text;
    if (c.code) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

// The Japanese corner names are written with three different dash characters, which must all come
// to the same key. "cornerstone" and "D/2" show that a whole name has to match, not its beginning
// or a part of it.
TEST(TapTypeCellTest, CodesAndNames) {
  const struct {
    std::string_view text;
    bool ok;
    TapType tap;
  } cases[] = {
      {"1", true, kCornerTaps},
      {" 4 ", true, kVenaContractaTaps},
      {"5", false, {}},
      {"0", false, {}},
      {FromUtf8(u8"コ−ナ−タップ"), true, kCornerTaps},
      {FromUtf8(u8"コ－ナ－タップ"), true, kCornerTaps},
      {FromUtf8(u8"Ｄ・Ｄ／２タップ"), true, kDAndDHalfTaps},
      {FromUtf8(u8"フランジタップ"), true, kFlangeTaps},
      {FromUtf8(u8"縮　流　タップ"), true, kVenaContractaTaps},
      {FromUtf8(u8" 縮　流タップ "), true, kVenaContractaTaps},
      {FromUtf8(u8"縮流タップ"), true, kVenaContractaTaps},
      {FromUtf8(u8"D・D/2タップ"), true, kDAndDHalfTaps},
      {FromUtf8(u8"コーナータップ"), true, kCornerTaps},
      {FromUtf8(u8"ｃｏｒｎｅｒ"), true, kCornerTaps},
      {"corner taps", true, kCornerTaps},
      {"D and D/2 taps", true, kDAndDHalfTaps},
      {"Flange Taps", true, kFlangeTaps},
      {"vena contracta taps", true, kVenaContractaTaps},
      {"cornerstone", false, {}},
      {"D/2", false, {}},
      {"Corner", true, kCornerTaps},
      {"D-D/2", true, kDAndDHalfTaps},
      {"d and d/2", true, kDAndDHalfTaps},
      {"FLANGE", true, kFlangeTaps},
      {"vena-contracta", true, kVenaContractaTaps},
      {"vena contracta", true, kVenaContractaTaps},
  };
  for (const auto& c : cases) {
    TapType tap{};
    EXPECT_EQ(ReadTapTypeCell(c.text, &tap), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(tap, c.tap) << c.text;
    }
  }
}

// "10" and "0" are well-formed codes outside the range, while "6.0" is not a code and is then
// looked up as a name in vain. "SUS304L" and "SUS" must not match a designation that is only
// similar.
TEST(MaterialCellTest, CodesAndDesignations) {
  const struct {
    std::string_view text;
    bool ok;
    MaterialCode material;
  } cases[] = {
      {"1", true, SS41P}, {"9", true, TITAN},     {"10", false, {}},   {"0", false, {}},
      {"sus304", true, SUS304}, {" SCPH2 ", true, SCPH2}, {"Titan", true, TITAN},
      {"STEEL", false, {}}, {"SUS 304", true, SUS304}, {"6.0", false, {}},
      {FromUtf8(u8"ＳＵＳ３０４"), true, SUS304}, {"SGP", true, SS41P}, {"ss400", true, SS41P},
      {"STPG370", true, SS41P}, {"SUS304TP", true, SUS304}, {"SUS316", true, SUS316},
      {"SUS347", true, SUS316}, {"FC200", true, FC20}, {"SUS310S", true, SUS310},
      {"SUS304L", false, {}}, {"SUS", false, {}},
  };
  for (const auto& c : cases) {
    MaterialCode m{};
    EXPECT_EQ(ReadMaterialCell(c.text, &m), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(m, c.material) << c.text;
    }
  }
}

// "2023/2/29" has the right form and is refused only once it is rewritten as 2023-02-29 and
// checked against the calendar.
TEST(IsoDateTest, SlashedDatesAsSpreadsheetsWriteThem) {
  const struct {
    std::string_view text, iso;  // iso empty: refused
  } cases[] = {
      {"2026/01/02", "2026-01-02"}, {" 2026/1/2 ", "2026-01-02"}, {"2024/2/29", "2024-02-29"},
      {"2026-01-02", "2026-01-02"}, {"2023/2/29", ""},             {"26/01/02", ""},
      {"2026/001/02", ""},          {"2026/01/02/03", ""},         {"2026/01", ""},
      {"2026/1-2", ""},
  };
  for (const auto& c : cases) {
    std::string iso;
    EXPECT_EQ(ReadDateCell(c.text, &iso), !c.iso.empty()) << c.text;
    if (!c.iso.empty()) {
      EXPECT_EQ(iso, c.iso) << c.text;
    }
  }
}

// 2000 is a leap year and 1900 is not, by the century rule. "2024/01/01" is refused here although
// ReadDateCell accepts it, because this check takes the ISO form alone.
TEST(IsoDateTest, CalendarDatesThatExist) {
  for (std::string_view good : {"2024-02-29", "2000-02-29", "1999-12-31", " 2025-01-01 "}) {
    EXPECT_TRUE(IsIsoDateCell(good)) << good;
  }
  for (std::string_view bad : {"2023-02-29", "1900-02-29", "2024-04-31", "2024-13-01", "2024-00-10",
                               "2024-1-01", "24-01-01", "2024/01/01", "20240101", "2024-01-01T00"}) {
    EXPECT_FALSE(IsIsoDateCell(bad)) << bad;
  }
}

}  // namespace
}  // namespace orifice
