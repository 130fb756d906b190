#include "pdf/page_drawing.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "records/printed_lines.h"
#include "records/size_record.h"
#include "sample_case.h"

namespace orifice {
namespace {

// Where a drawn page has ink: the box around every dark pixel, one pixel a point.
struct Ink {
  int left, top, right, bottom;  // right and bottom exclusive; left > right when none
  int pixels;
};

class PageDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font_map_ = pango_cairo_font_map_new();
    std::string error;
    ASSERT_TRUE(CheckSheetFont(font_map_, &error)) << error;
  }
  void TearDown() override { g_object_unref(font_map_); }

  // Draws `page` on a white A4 image and finds the ink in the box (x0, y0)-(x1, y1).
  // With `red`, only red ink counts.
  Ink Draw(const PageContent& page, int x0 = 0, int y0 = 0, int x1 = 1 << 20, int y1 = 1 << 20,
           bool red = false) {
    int width = static_cast<int>(kA4Width), height = static_cast<int>(kA4Height);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    PageDrawer drawer(font_map_);
    std::string error;
    EXPECT_TRUE(drawer.Draw(cr, page, &error)) << error;
    cairo_surface_flush(surface);
    Ink ink{width, height, 0, 0, 0};
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = std::max(0, y0); y < std::min(height, y1); ++y) {
      const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
      for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
        if ((row[x] & 0xFF) >= 0xE0) continue;  // paper, or the faintest edge of a glyph
        if (red && !((row[x] >> 16 & 0xFF) >= 0x80 && (row[x] >> 8 & 0xFF) < 0x60)) continue;
        ++ink.pixels;
        ink.left = std::min(ink.left, x);
        ink.top = std::min(ink.top, y);
        ink.right = std::max(ink.right, x + 1);
        ink.bottom = std::max(ink.bottom, y + 1);
      }
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return ink;
  }

  static PageContent Sheet() {
    OrificeCase c = testing::SampleCase(kVenaContractaTaps);
    PageContent page;
    page.lines = PrintedSheetLines(c);
    return page;
  }

  PangoFontMap* font_map_ = nullptr;
};

constexpr int kTenMillimetres = 29;  // points, rounded up

// A case's page with every block and the longest texts its boxes hold, the most warnings a
// case gives and a note on every block.
PageContent FullPage(TapType ITAP) {
  CaseResult result;
  result.record.inputs = testing::WaterConditions(ITAP);
  result.record.inputs.D20 = 27.2f;  // below every range
  result.record.tag = std::string(40, 'T');
  result.record.fluid = reinterpret_cast<const char*>(u8"純水・温水・冷水・蒸気ドレン・ボイラー給水");
  result.record.d20 = 10;
  result.record.has_q_max = result.record.has_q_avg = false;
  result.record.inputs.Qnmax = result.record.inputs.Qnav = 0;
  result.record.inputs.FlowUnit = kKilolitresPerHour;
  for (const char* column : {"tag", "serial", "fluid"}) {
    result.record.warnings.push_back({"text_cut", column, std::string(column) +
                                          " \"a text of some length, quoted whole\" is 48 bytes "
                                          "in Shift-JIS; the sheet shows the first 20"});
  }
  SizeRecord(&result);
  EXPECT_TRUE(result.ok) << result.error;
  TitleBlock defaults;
  for (std::string* text : {&defaults.client, &defaults.project, &defaults.document_title,
                            &defaults.document_number, &defaults.revision, &defaults.prepared_by,
                            &defaults.checked_by, &defaults.approved_by}) {
    *text = std::string(60, 'W');
  }
  defaults.date = "2026-12-20";
  defaults.page = 99999;
  defaults.pages = 99999;
  PageContent page = CasePageContent(result, defaults);
  page.title_block.stamp = NoSolutionStamp();
  return page;
}

TEST_F(PageDrawingTest, InkStaysInsideTheMarginsWithAndWithoutBlocks) {
  std::vector<PageContent> pages = {Sheet()};
  for (TapType ITAP : {kCornerTaps, kDAndDHalfTaps, kFlangeTaps, kVenaContractaTaps}) {
    pages.push_back(FullPage(ITAP));
  }
  for (const PageContent& page : pages) {
    Ink ink = Draw(page);
    EXPECT_GT(ink.pixels, 5000);
    EXPECT_GE(ink.left, kTenMillimetres);
    EXPECT_GE(ink.top, kTenMillimetres);
    EXPECT_LE(ink.right, kA4Width - kTenMillimetres);
    EXPECT_LE(ink.bottom, kA4Height - kTenMillimetres);
  }
}

TEST_F(PageDrawingTest, BlocksStandBesideTheSheetOnlyWhenPresent) {
  // The column of the blocks: right of the sheet's 61 columns at 9 points, below the title
  // block. Each block below is short, so the column's lower part stays empty unless the sheet
  // runs into it.
  const int x0 = static_cast<int>(kPageMargin + 61 * 4.5 + 4), y0 = 140, y_low = 500;
  // Alone, the sheet is centred in the page's width and its columns reach into the column.
  EXPECT_GT(Draw(Sheet(), x0, y_low).pixels, 0);
  const struct {
    const char* what;
    void (*add)(PageContent&);
  } blocks[] = {
      {"warnings", [](PageContent& p) { p.warnings = {"BETA is above 0.75"}; }},
      {"comparison",
       [](PageContent& p) { p.comparison = ComparisonTable{"ISO", {"", "a"}, {}, {{"C", "1"}}, ""}; }},
      {"statement", [](PageContent& p) { p.comparison = ComparisonTable{"ISO", {}, {}, {}, "none"}; }},
      {"transmitter",
       [](PageContent& p) {
         p.transmitter = MakeTransmitterBlock(MakeTransmitterTable(50, 2500, 2500, "m3/h", "mmH2O"), 1, 75, "0 to 2500");
       }},
      {"footnotes", [](PageContent& p) { p.footnotes = {"a note"}; }},
  };
  for (const auto& block : blocks) {
    PageContent with = Sheet();
    block.add(with);
    EXPECT_GT(Draw(with, x0, y0).pixels, 20) << block.what;
    EXPECT_EQ(Draw(with, x0 - 4, y_low, 1 << 20, kA4Height - 120).pixels, 0)
        << block.what << ": the sheet made no room";
  }
}

// A stamp stands at the right of the TAG's box in the title block's third row, in red; a page
// without one has no red at all, and the rest of the page is the same.
TEST_F(PageDrawingTest, AStampStandsBesideTheTagInRed) {
  PageContent plain = Sheet();
  plain.title_block.tag = "FT-101";
  const int top = static_cast<int>(kPageMargin) + 2 * 30, bottom = top + 30;
  const int tag_box_right = static_cast<int>(kPageMargin + 24 * 4.75 + 8 + 66) + 1;
  EXPECT_EQ(Draw(plain, 0, 0, 1 << 20, 1 << 20, true).pixels, 0);
  for (const Stamp& stamp : {OutOfRangeStamp(), NoSolutionStamp()}) {
    PageContent stamped = plain;
    stamped.title_block.stamp = stamp;
    Ink red = Draw(stamped, 0, 0, 1 << 20, 1 << 20, true);
    EXPECT_GT(red.pixels, 50) << stamp.english;
    EXPECT_GE(red.top, top);
    EXPECT_LE(red.bottom, bottom);
    EXPECT_GE(red.left, tag_box_right - 70);
    EXPECT_LE(red.right, tag_box_right);
    EXPECT_EQ(Draw(plain, 0, bottom).pixels, Draw(stamped, 0, bottom).pixels);
    EXPECT_EQ(Draw(plain, 0, 0, 1 << 20, top).pixels, Draw(stamped, 0, 0, 1 << 20, top).pixels);
  }
}

// A page whose blocks cannot be set is refused undrawn, with the reason; warnings beyond the
// column's room are counted on its last line rather than refused.
TEST_F(PageDrawingTest, BlocksThatDoNotFitAreRefusedOrCounted) {
  PangoFontMap* map = font_map_;
  PageDrawer drawer(map);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 600, 850);
  cairo_t* cr = cairo_create(surface);
  std::string error;
  PageContent wide = FullPage(kFlangeTaps);
  wide.comparison->rows[0][1] = std::string(80, '9');
  EXPECT_FALSE(drawer.Draw(cr, wide, &error));
  EXPECT_EQ(error, "the comparison table is wider than the column beside the sheet");
  PageContent many = FullPage(kFlangeTaps);
  many.warnings.assign(80, "diameter ratio BETA = 0.81230, above 0.75 (ISO 5167-1 range)");
  EXPECT_TRUE(drawer.Draw(cr, many, &error)) << error;
  // Beside the widest sheet (70 columns), a table of long cells goes without its spare
  // column (mmH2O beside kgf/cm2); without one it cannot be set.
  PageContent narrow = FullPage(kFlangeTaps);
  narrow.lines.push_back("      " + std::string(70, 'x'));
  narrow.transmitter = MakeTransmitterBlock(
      MakeTransmitterTable(12345678, 0.00312, 0.0032, "m3/h", "kgf/cm2"), 10000, 75, "range");
  ASSERT_TRUE(narrow.transmitter->spare_column.has_value());
  EXPECT_TRUE(drawer.Draw(cr, narrow, &error)) << error;
  narrow.transmitter->spare_column.reset();
  EXPECT_FALSE(drawer.Draw(cr, narrow, &error));
  EXPECT_EQ(error, "the transmitter table is wider than the column beside the sheet");
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

}  // namespace
}  // namespace orifice
