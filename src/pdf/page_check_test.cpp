/*
 * Tests the date rule on its own, then the whole page check through a table of cases. Each case
 * takes a freshly built page that passes, changes it with its own function, and compares both the
 * verdict and the exact message. The wording and numbering of the messages are therefore fixed
 * here too: rewording one in the check means changing its case.
 */
#include "pdf/page_check.h"

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

namespace orifice {
namespace {

// IsIsoDate is tested directly because the page check reports every bad date with the same
// message, which would not show which rule refused it.
TEST(PageCheckTest, IsoDates) {
  // Two leap days are among the accepted: 2024 divides by 4, and 2000 is a century year that
  // divides by 400.
  for (const char* date : {"2026-12-20", "2024-02-29", "2000-02-29", "1999-01-31"}) {
    EXPECT_TRUE(IsIsoDate(date)) << date;
  }
  // The refused dates cover form and calendar: a month of one digit, other separators, month 13
  // and month 00, April 31, a time after the date, and digits that are full-width characters
  // rather than ASCII. February 29 fails in 2023, which does not divide by 4, and in 1900, which
  // divides by 100 but not by 400.
  for (const char* date : {"", "2026-1-20", "20.12.2026", "2026/12/20", "2026-13-01",
                           "2026-00-10", "2026-04-31", "2023-02-29", "1900-02-29",
                           "2026-12-20T10:00", "２０２６-12-20"}) {
    EXPECT_FALSE(IsIsoDate(date)) << date;
  }
}

TEST(PageCheckTest, NamesTheFieldAtFault) {
  const struct {
    // Changes the good page in place, usually in one field, so that the expected message can come
    // from that change alone.
    std::function<void(PageContent&)> spoil;
    const char* error;  // empty: the page is fine
  } cases[] = {
      {[](PageContent&) {}, ""},
      {[](PageContent& p) { p.lines.assign(66, "x"); }, ""},
      {[](PageContent& p) { p.lines.assign(67, "x"); },
       "the sheet has 67 lines, more than the 66 of a page"},
      {[](PageContent& p) { p.lines.push_back(std::string(160, 'x')); }, ""},
      {[](PageContent& p) { p.lines.push_back(std::string(161, 'x')); },
       "sheet line 3 is wider than the 160 columns of a page"},
      {[](PageContent& p) { p.lines.push_back("A\rB"); }, "sheet line 3 holds a control byte"},
      {[](PageContent& p) { p.title_block.project = "Plant \xFF"; },
       "title block: project is not one line of UTF-8 text"},
      {[](PageContent& p) { p.title_block.checked_by = "A\nB"; },
       "title block: checked by is not one line of UTF-8 text"},
      {[](PageContent& p) { p.title_block.date = "20.12.2026"; },
       "title block: date '20.12.2026' is not an ISO 8601 date (YYYY-MM-DD)"},
      {[](PageContent& p) { p.warnings = {"fine", "\x82\xA0"}; },
       "warning 2 is not one line of UTF-8 text"},
      {[](PageContent& p) { p.comparison->rows[1].pop_back(); },
       "comparison row 2 has 3 cells for 4 columns"},
      {[](PageContent& p) { p.comparison->columns.clear(); }, "comparison: no columns"},
      {[](PageContent& p) { p.comparison->subcolumns.pop_back(); },
       "comparison: 3 second column titles for 4 columns"},
      // A table without rows, its statement only.
      {[](PageContent& p) {
         // All three go together. Rows left behind would be refused for having no columns, and the
         // four second titles left behind would not match zero columns.
         p.comparison->rows.clear();
         p.comparison->columns.clear();
         p.comparison->subcolumns.clear();
       },
       ""},
      {[](PageContent& p) { p.comparison->statement = "a\tb"; },
       "comparison statement is not one line of UTF-8 text"},
      {[](PageContent& p) { p.transmitter->rows[3].dp = -1; },
       "transmitter table: the row of 30 % is not a flow and a differential pressure of zero "
       "or more with a cell a column"},
      {[](PageContent& p) { p.transmitter->rows[3].cells.pop_back(); },
       "transmitter table: the row of 30 % is not a flow and a differential pressure of zero "
       "or more with a cell a column"},
      {[](PageContent& p) { p.transmitter->units.pop_back(); },
       "transmitter table: 7 column titles and 6 units"},
      {[](PageContent& p) { p.transmitter->rows.clear(); }, "transmitter table: no rows"},
      {[](PageContent& p) { p.transmitter->spare_column = 7; },
       "transmitter table: the spare column is not one of its columns"},
      {[](PageContent& p) { p.transmitter->dp_ticks[2].label = "1\n2"; },
       "transmitter table: an axis mark is not a number with one line of text"},
      {[](PageContent& p) { p.transmitter->dp_axis = "\xFF"; },
       "transmitter table: a title is not one line of UTF-8 text"},
      {[](PageContent& p) { p.transmitter->marks[0].percent = 101; },
       "transmitter table: a marked flow is not between 0 and 100 % with one line of text"},
      {[](PageContent& p) { p.transmitter->dp_max = NAN; },
       "transmitter table: the differential pressure axis has no full scale"},
      {[](PageContent& p) { p.footnotes = {"a", "b\nc"}; },
       "footnote 2 is not one line of UTF-8 text"},
      {[](PageContent& p) { p.sheet_heading = "\x1B[1m"; },
       "sheet heading is not one line of UTF-8 text"},
      {[](PageContent& p) { p.title_block.stamp = Stamp{"\xFF", "OUT"}; },
       "title block: stamp is not one line of UTF-8 text"},
      {[](PageContent& p) { p.title_block.tag = "FT\r1"; },
       "title block: TAG is not one line of UTF-8 text"},
      // The page of the document: its number alone, or within the count.
      {[](PageContent& p) { p.title_block.page = 4; }, ""},
      {[](PageContent& p) { p.title_block.page = 12, p.title_block.pages = 12; }, ""},
      {[](PageContent& p) { p.title_block.page = 13, p.title_block.pages = 12; },
       "title block: page 13 of 12 is not a page of the document"},
      {[](PageContent& p) { p.title_block.page = 0, p.title_block.pages = 12; },
       "title block: page 0 of 12 is not a page of the document"},
  };
  // The page is built anew on every pass, so no change carries over into the next case.
  for (const auto& c : cases) {
    PageContent page;
    page.lines = {"", "  \x82\x60"};  // Shift-JIS lines are not the check's
    page.title_block.project = "Plant";
    page.title_block.document_number = "D-1";
    page.title_block.date = "2026-12-20";
    // Four titles, four second titles and two rows of four cells: removing one entry gives the "3
    // ... for 4" messages.
    page.comparison = ComparisonTable{"ISO", {"", "a", "b", "%"}, {"", "1", "2", "3"},
                                      {{"C", "1", "1", "0"}, {"E", "1", "1", "0"}}, ""};
    // The cases reach into this block without looking first, so it must keep at least four rows
    // with the fourth at 30 %, seven columns, three differential pressure ticks and one mark.
    page.transmitter = MakeTransmitterBlock(MakeTransmitterTable(10, 100, 125, "m3/h", "kPa"),
                                            1000 / 9.80665, 75, "0 to 125 kPa");
    // Runs after both optional tables are set, since the cases dereference them.
    c.spoil(page);
    std::string error;
    // The expected message is streamed so that a failure shows which case it was.
    EXPECT_EQ(CheckSheetPage(page, &error), *c.error == '\0') << c.error;
    // Compared for passing pages too: `error` starts out empty, so this also holds the check to
    // leaving it untouched on success.
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace orifice
