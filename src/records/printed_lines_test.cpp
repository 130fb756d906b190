#include "records/printed_lines.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/record_device.h"
#include "platform/byte_sink.h"
#include "report/sheet_page.h"
#include "sample_case.h"

namespace orifice {
namespace {

using Pages = std::vector<std::vector<std::string>>;

constexpr std::string_view kEject = "\r\n\f\b \r";

TEST(PrintedPagesTest, FollowsThePrintersControls) {
  const struct {
    const char* what;
    std::string bytes;
    Pages pages;
  } cases[] = {
      {"one sheet", "\r\nA\r\nB\r\n\f\b \r", {{"", "A", "B"}}},
      {"two sheets, the second two lines down",
       "\r\nA\r\n\f\b \r\r\n\r\nB\r\n\f\b \r\r\n",
       {{"", "A"}, {"", "", "B"}}},
      {"an earlier printout above the first sheet",
       "EARLIER PRINTOUT\r\n\r\nA\r\n\f\b \r",
       {{"EARLIER PRINTOUT", "", "A"}}},
      {"no line end at the end", "A\r\nB", {{"A", "B"}}},
      {"empty lines after the text", "A\r\n\r\n\r\n", {{"A"}}},
      {"LF alone ends a line too", "A\nB\n", {{"A", "B"}}},
      {"trailing blanks are not printed", "A   \r\n  B  \r\n", {{"A", "  B"}}},
      {"nothing printed", "\r\n\f\b \r\r\n   \r\n", {}},
      {"no bytes", "", {}},
      {"a tab goes to the next multiple of 8", "A\tB\r\n12345678\tC", {{"A       B",
                                                                          "12345678        C"}}},
      {"CR prints over the line", "ABC\rX\r\n", {{"XBC"}}},
      {"a blank struck over a character leaves it", "ABC\r  D", {{"ABD"}}},
      {"backspace", "AB\bC", {{"AC"}}},
      {"text before a form feed stays on its page", "A\fB", {{"A"}, {" B"}}},
      {"full-width characters keep their two bytes", "  \x82\x60\x82\x61 x\r\n",
       {{"  \x82\x60\x82\x61 x"}}},
      {"a lead byte without its trail byte is one column", "\x82\r\nB", {{"\x82", "B"}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PrintedPages(c.bytes), c.pages) << c.what;
  }
}

// Fed in pieces of any size, a printer prints the same pages as from the whole printout, a
// double-byte character cut between two pieces included; each page comes out as soon as it
// is ejected.
TEST(PrintedPagesTest, PiecesOfAnySizePrintTheSamePages) {
  OrificeCase c = testing::SampleCase(kDAndDHalfTaps);
  MemorySink sink;
  RecordDevice device(&sink);
  sink.bytes = "EARLIER\tPRINTOUT\r\n";
  WriteSheetPage(device, c);
  WriteSheetPage(device, c);
  device.EndLine();
  const std::string bytes = sink.bytes + "\x82\x60\x82";  // a lead byte left at the end
  const Pages whole = PrintedPages(bytes);
  ASSERT_EQ(whole.size(), 3u);  // the two sheets, and the characters after them
  for (size_t piece : {size_t{1}, size_t{2}, size_t{3}, size_t{7}, size_t{64}, size_t{4096}}) {
    LinePrinter printer;
    Pages pages;
    std::vector<std::string> page;
    for (size_t at = 0; at < bytes.size(); at += piece) {
      printer.Feed(std::string_view(bytes).substr(at, piece));
      while (printer.TakePage(&page)) pages.push_back(page);
      // The first page is out once its eject has been fed, before the end.
      if (at + piece >= bytes.find('\f') + 1) {
        EXPECT_GE(pages.size(), 1u) << piece;
      }
    }
    printer.Finish();
    while (printer.TakePage(&page)) pages.push_back(page);
    EXPECT_EQ(pages, whole) << "pieces of " << piece;
    EXPECT_EQ(printer.pages(), 3u);
  }
}

TEST(PrintedPagesTest, APrintoutLongerThanAFormGoesOnOverTheNext) {
  std::string bytes;
  for (int i = 0; i < 70; ++i) bytes += "L" + std::to_string(i) + "\r\n";
  Pages pages = PrintedPages(bytes);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].size(), kFormLength);
  EXPECT_EQ(pages[0].back(), "L65");
  EXPECT_EQ(pages[1], (std::vector<std::string>{"L66", "L67", "L68", "L69"}));
}

TEST(PrintedSheetLinesTest, AreThePrintersPage) {
  for (TapType ITAP : {kCornerTaps, kDAndDHalfTaps, kFlangeTaps, kVenaContractaTaps}) {
    OrificeCase c = testing::SampleCase(ITAP);
    MemorySink sink;
    RecordDevice printer(&sink);
    OrificeCase copy = c;
    WriteSheetPage(printer, copy);
    std::vector<std::string> lines = PrintedSheetLines(c);
    // 52 lines, or 54 with the tap positions, counting the empty one after the last text.
    size_t expected = (ITAP == kDAndDHalfTaps || ITAP == kVenaContractaTaps) ? 53 : 51;
    ASSERT_EQ(lines.size(), expected) << "ITAP " << ITAP;
    // The sample's texts fill their fields, so no line has blanks to drop at its end.
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) joined += (i ? "\r\n" : "") + lines[i];
    EXPECT_EQ(joined + "\r\n" + std::string(kEject), sink.bytes) << "ITAP " << ITAP;
  }
}

}  // namespace
}  // namespace orifice
