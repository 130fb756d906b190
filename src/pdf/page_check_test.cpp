#include "pdf/page_check.h"

#include <functional>

#include <gtest/gtest.h>

namespace orifice {
namespace {

TEST(PageCheckTest, IsoDates) {
  for (const char* date : {"2026-12-20", "2024-02-29", "2000-02-29", "1999-01-31"}) {
    EXPECT_TRUE(IsIsoDate(date)) << date;
  }
  for (const char* date : {"", "2026-1-20", "20.12.2026", "2026/12/20", "2026-13-01",
                           "2026-00-10", "2026-04-31", "2023-02-29", "1900-02-29",
                           "2026-12-20T10:00", "２０２６-12-20"}) {
    EXPECT_FALSE(IsIsoDate(date)) << date;
  }
}

TEST(PageCheckTest, NamesTheFieldAtFault) {
  const struct {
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
      {[](PageContent& p) { p.transmitter->rows[3].dp = -1; },
       "transmitter table: the row of 30 % is not a flow and a differential pressure of zero "
       "or more"},
      {[](PageContent& p) { p.transmitter->rows.clear(); }, "transmitter table: no rows"},
      {[](PageContent& p) { p.transmitter->dp_ticks[2].label = "1\n2"; },
       "transmitter table: an axis mark is not a number with one line of text"},
      {[](PageContent& p) { p.transmitter->flow_title = "\xFF"; },
       "transmitter table: a title is not one line of UTF-8 text"},
  };
  for (const auto& c : cases) {
    PageContent page;
    page.lines = {"", "  \x82\x60"};  // Shift-JIS lines are not the check's
    page.title_block = {"Plant", "D-1", "A", "2026-12-20", "Yamada", "Sato"};
    page.comparison = ComparisonTable{"ISO", {"", "a", "b", "%"}, {{"C", "1", "1", "0"},
                                                                   {"E", "1", "1", "0"}}};
    page.transmitter = MakeTransmitterBlock(MakeTransmitterTable(10, 100, "m3/h", "mmH2O"));
    c.spoil(page);
    std::string error;
    EXPECT_EQ(CheckSheetPage(page, &error), *c.error == '\0') << c.error;
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace orifice
