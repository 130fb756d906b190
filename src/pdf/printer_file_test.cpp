#include "pdf/printer_file.h"

#include <algorithm>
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

// The pages of a file read in pieces, as orifice pdf reads it.
struct Read {
  bool ok = false;
  std::string error;
  std::vector<std::vector<std::string>> pages;
  PrinterEncoding encoding = PrinterEncoding::kDetect;
  size_t refused_at = 0;  // the bytes added when the reader refused the file
};
Read ReadInPieces(std::string_view bytes, PrinterEncoding encoding, size_t piece) {
  PrinterFileReader reader(encoding);
  Read read;
  std::vector<std::string> page;
  size_t at = 0;
  for (; at < bytes.size(); at += piece) {
    if (!reader.Add(bytes.substr(at, piece), &read.error)) {
      read.refused_at = std::min(bytes.size(), at + piece);
      return read;
    }
    while (reader.TakePage(&page)) read.pages.push_back(page);
  }
  read.ok = reader.End(&read.error);
  while (reader.TakePage(&page)) read.pages.push_back(page);
  read.encoding = reader.encoding();
  return read;
}

TEST(PrinterFileTest, ReadInPiecesGivesTheSamePages) {
  OrificeCase c = testing::SampleCase(kDAndDHalfTaps);
  std::vector<std::string> sheet = PrintedSheetLines(c);
  std::string sheet_bytes;
  for (size_t i = 0; i < sheet.size(); ++i) sheet_bytes += (i ? "\r\n" : "") + sheet[i];
  sheet_bytes += "\r\n\r\n\f\b \r";
  std::string sjis;
  for (int i = 0; i < 30; ++i) sjis += sheet_bytes;
  // A UTF-8 printer's file, and one with 70 kB of ASCII printout before its first sheet: the
  // encoding is told from the bytes after the ASCII.
  const std::string ascii_first = std::string(70000, 'A') + "\r\n" + sjis;
  const struct {
    std::string bytes;
    PrinterEncoding read;
  } files[] = {
      {sjis, PrinterEncoding::kShiftJis},
      {ShiftJisToUtf8(sjis), PrinterEncoding::kUtf8},
      {std::string(kUtf8Bom) + ShiftJisToUtf8(sjis), PrinterEncoding::kUtf8},
      {ascii_first, PrinterEncoding::kShiftJis},
      {ShiftJisToUtf8(ascii_first), PrinterEncoding::kUtf8},
  };
  for (const auto& file : files) {
    PrinterFile whole;
    std::string error;
    ASSERT_TRUE(ReadPrinterFile(file.bytes, PrinterEncoding::kDetect, &whole, &error)) << error;
    EXPECT_EQ(whole.encoding, file.read);
    for (size_t piece : {size_t{1}, size_t{3}, size_t{1000}, size_t{65536}}) {
      if (piece == 1 && file.bytes.size() > 200000) continue;  // slow; 3 covers cut characters
      Read read = ReadInPieces(file.bytes, PrinterEncoding::kDetect, piece);
      ASSERT_TRUE(read.ok) << read.error;
      EXPECT_EQ(read.encoding, file.read) << piece;
      EXPECT_EQ(read.pages, whole.pages) << piece;
    }
  }
}

// A page may take at most kMaxPrinterPageBytes of the file: past it the file is refused at
// once, not when it ends (a device that never ends, a file of another kind). What is wrong
// with the bytes themselves is said first.
TEST(PrinterFileTest, APageTooLongIsRefusedAsSoonAsItIsPassed) {
  const std::string too_long =
      "a page runs past 1 MiB of the file, without a page eject or 66 line ends (it is no "
      "printout of the calculator)";
  const struct {
    const char* what;
    std::string bytes;
    std::string error;
  } cases[] = {
      {"a line without end", std::string(kMaxPrinterPageBytes + 1000, 'x'), too_long},
      {"lines without a page eject, CR only",
       [] {
         std::string bytes;
         while (bytes.size() < kMaxPrinterPageBytes + 1000) bytes += "overprinted\r";
         return bytes;
       }(),
       too_long},
      {"zeros", std::string(kMaxPrinterPageBytes + 1000, '\0'),
       "not Shift-JIS or UTF-8 text (byte 0x00 at offset 0)"},
  };
  for (const auto& c : cases) {
    Read read = ReadInPieces(c.bytes, PrinterEncoding::kDetect, 4096);
    EXPECT_FALSE(read.ok) << c.what;
    EXPECT_EQ(read.error, c.error) << c.what;
    EXPECT_GT(read.refused_at, 0u) << c.what << ": refused before the end";
    EXPECT_LE(read.refused_at, kMaxPrinterPageBytes + 4096) << c.what;
  }
  // Pages of a form each however long the file: 20 MB of short lines are 66-line pages.
  std::string lines;
  while (lines.size() < 3 * kMaxPrinterPageBytes) lines += "L\r\n";
  Read read = ReadInPieces(lines, PrinterEncoding::kDetect, 65536);
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.pages.size(), (lines.size() / 3 + kFormLength - 1) / kFormLength);
}

// UTF-8 decided on its first 64 KiB beyond ASCII and broken later is an error that says how
// to read it instead, never a file read half in one encoding.
TEST(PrinterFileTest, AFileThatStopsBeingUtf8) {
  std::string bytes = ShiftJisToUtf8(std::string(40000, ' ') + "\x82\x60\r\n");
  while (bytes.size() < 100000) bytes += ShiftJisToUtf8("\x82\x60\x82\x61\r\n");
  const size_t bad = bytes.size();
  bytes += "\x82\x60\r\n";
  Read read = ReadInPieces(bytes, PrinterEncoding::kDetect, 65536);
  EXPECT_FALSE(read.ok);
  EXPECT_EQ(read.error, "not UTF-8 text (byte 0x82 at offset " + std::to_string(bad) +
                            "), though the file began as UTF-8; --encoding cp932 reads it as "
                            "Shift-JIS");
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
