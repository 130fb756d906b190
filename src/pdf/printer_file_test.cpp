#include "pdf/printer_file.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "records/printed_lines.h"
#include "platform/utf8_transcode.h"
#include "sample_case.h"

namespace orifice {
namespace {

const char* U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

TEST(PrinterFileTest, TellsShiftJisFromUtf8) {
  const struct {
    const char* what;
    std::string bytes;
    bool shift_jis, utf8;
    size_t bad_offset;  // of the check that fails
  } cases[] = {
      {"ASCII is both", "ABC\r\n\f\b \r", true, true, 0},
      {"full-width Shift-JIS", "\x82\x73\x82\x60\x82\x66 x", true, false, 0},
      {"half-width katakana and the middle dot", "\xB1\xB2\xA5", true, false, 0},
      // UTF-8 makes lead and trail bytes as often as not: UTF-8 is tried first.
      {"UTF-8 Japanese", U8(u8"ＴＡＧ Ｎｏ：計算"), true, true, 0},
      {"UTF-8 with a byte order mark", std::string("\xEF\xBB\xBF") + "A", true, true, 0},
      {"a lead byte cut from its trail", "AB\x82\r\n", true, false, 2},
      {"0xFF is neither", "AB\xFF", false, false, 2},
      {"0x80 is neither", "\x80", false, false, 0},
      {"a NUL is no text", std::string("A\0B", 3), false, false, 1},
      {"an escape is no text", "A\x1b[2J", false, false, 1},
      {"overlong UTF-8 (Shift-JIS katakana)", "\xC0\xAF", true, false, 0},
      {"a UTF-16 surrogate", "\xED\xA0\x80", false, false, 2},
      {"UTF-8 cut short", "A\xE3\x81", true, false, 1},
      {"a C1 control in UTF-8", "A\xC2\x85", true, false, 1},
  };
  for (const auto& c : cases) {
    TextCheck sjis = CheckShiftJisText(c.bytes);
    TextCheck utf8 = CheckUtf8Text(c.bytes);
    EXPECT_EQ(sjis.ok, c.shift_jis) << c.what;
    EXPECT_EQ(utf8.ok, c.utf8) << c.what;
    if (!c.shift_jis && !c.utf8) {
      EXPECT_EQ(sjis.bad_offset, c.bad_offset) << c.what;
    } else if (!c.utf8 && c.bad_offset != 0) {
      EXPECT_EQ(utf8.bad_offset, c.bad_offset) << c.what;
    }
  }
}

TEST(PrinterFileTest, Utf8PrinterTextComesBackWithThePrintersColumns) {
  // "×" and "ν" are double-byte in Shift-JIS but one column on a terminal: the UTF-8
  // printer put a blank after each, which must not count.
  std::string sjis = "  ABC\x81\x7E\x83\xCB|\x82\x60 \xB1|\r\n";
  std::string utf8 = ShiftJisToUtf8(sjis, ShiftJisDecoder::Columns::kKeep);
  ASSERT_NE(utf8.size(), sjis.size());
  EXPECT_EQ(Utf8PrinterTextToShiftJis(utf8), sjis);
  EXPECT_EQ(Utf8PrinterTextToShiftJis("\xEF\xBB\xBF" "A"), "A");
}

TEST(PrinterFileTest, ReadsEitherEncodingIntoTheSamePages) {
  OrificeCase c = testing::SampleCase(kDAndDHalfTaps);
  std::vector<std::string> sheet = PrintedSheetLines(c);
  // As the calculator prints them: one line end before the first sheet (its first line is
  // empty), two before the second.
  std::string sheet_bytes;
  for (size_t i = 0; i < sheet.size(); ++i) sheet_bytes += (i ? "\r\n" : "") + sheet[i];
  sheet_bytes += "\r\n\r\n\f\b \r";
  std::string sjis = "EARLIER\r\n" + sheet_bytes + "\r\n" + sheet_bytes + "\r\n";
  std::string utf8 = ShiftJisToUtf8(sjis);

  std::vector<std::string> first = {"EARLIER"};
  first.insert(first.end(), sheet.begin(), sheet.end());
  std::vector<std::string> second = {""};
  second.insert(second.end(), sheet.begin(), sheet.end());
  const struct {
    const std::string& bytes;
    PrinterEncoding asked, read;
  } cases[] = {
      {sjis, PrinterEncoding::kDetect, PrinterEncoding::kShiftJis},
      {sjis, PrinterEncoding::kShiftJis, PrinterEncoding::kShiftJis},
      {utf8, PrinterEncoding::kDetect, PrinterEncoding::kUtf8},
      {utf8, PrinterEncoding::kUtf8, PrinterEncoding::kUtf8},
  };
  for (const auto& k : cases) {
    PrinterFile file;
    std::string error;
    ASSERT_TRUE(ReadPrinterFile(k.bytes, k.asked, &file, &error)) << error;
    EXPECT_EQ(file.encoding, k.read);
    ASSERT_EQ(file.pages.size(), 2u);
    EXPECT_EQ(file.pages[0], first);
    EXPECT_EQ(file.pages[1], second);
    EXPECT_EQ(SheetTagNumber(file.pages[1]), "FT-0001-ORIFICE-PLAT");
  }
}

TEST(PrinterFileTest, RefusesWhatIsNoPrintout) {
  const struct {
    std::string bytes;
    PrinterEncoding encoding;
    const char* error;
  } cases[] = {
      {"", PrinterEncoding::kDetect, "the file is empty"},
      {"\r\n\f\b \r\r\n", PrinterEncoding::kDetect,
       "the file prints nothing (no text between its page ejects)"},
      {"AB\xFF", PrinterEncoding::kDetect,
       "not Shift-JIS or UTF-8 text (byte 0xFF at offset 2)"},
      {"\x82\x60", PrinterEncoding::kUtf8, "not UTF-8 text (byte 0x82 at offset 0)"},
      {"\xE3\x80\x80\xFD", PrinterEncoding::kShiftJis,
       "not Shift-JIS text (byte 0x80 at offset 2)"},
  };
  for (const auto& c : cases) {
    PrinterFile file;
    std::string error;
    EXPECT_FALSE(ReadPrinterFile(c.bytes, c.encoding, &file, &error)) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

TEST(PrinterFileTest, FindsTheTagNumber) {
  std::string label = "      ＴＡＧ Ｎｏ：                ";
  EXPECT_EQ(SheetTagNumber({"", label + "FT-301             "}), "FT-301");
  EXPECT_EQ(SheetTagNumber({"", label + "FT-301"}), "FT-301");
  EXPECT_EQ(SheetTagNumber({"", label}), "");
  EXPECT_EQ(SheetTagNumber({"EARLIER PRINTOUT"}), "");
}

}  // namespace
}  // namespace orifice
