#include "pdf/page_drawing.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "records/printed_lines.h"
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

TEST_F(PageDrawingTest, InkStaysInsideTheMarginsWithAndWithoutBlocks) {
  PageContent plain = Sheet();
  PageContent full = Sheet();
  full.title_block = {"A project name long enough to be cut short at the end of its box "
                      "rather than run on into the next box", "DOC-0042", "B", "2026-12-20",
                      "Yamada", "Sato"};
  full.warnings.assign(4, "BETA 0.8123 is above 0.75, the upper limit of the equation for "
                          "D and D/2 taps, and so on at some length");
  full.comparison = ComparisonTable{"Comparison with ISO 5167-2:2003",
                                    {"Quantity", "Calculator", "ISO 2003", "Diff. %"},
                                    {{"C", "0.60973", "0.60512", "+0.76"},
                                     {"Pressure loss PL (mmH2O)", "1517.912", "1498.100",
                                      "+1.32"}}};
  full.transmitter = MakeTransmitterBlock(MakeTransmitterTable(123456.7, 25000, "m3/h", "mmH2O"));
  for (const PageContent* page : {&plain, &full}) {
    Ink ink = Draw(*page);
    EXPECT_GT(ink.pixels, 5000);
    EXPECT_GE(ink.left, kTenMillimetres);
    EXPECT_GE(ink.top, kTenMillimetres);
    EXPECT_LE(ink.right, kA4Width - kTenMillimetres);
    EXPECT_LE(ink.bottom, kA4Height - kTenMillimetres);
  }
}

TEST_F(PageDrawingTest, BlocksStandBesideTheSheetOnlyWhenPresent) {
  // The column of the blocks: the right 60 mm of the page below the title block. Each block
  // below is short, so the column's lower part stays empty unless the sheet runs into it.
  const int x0 = static_cast<int>(kA4Width - kPageMargin - 170), y0 = 110, y_low = 400;
  // Alone, the sheet is centred in the page's width and its 76 columns reach into the column.
  EXPECT_GT(Draw(Sheet(), x0, y_low).pixels, 0);
  const struct {
    const char* what;
    void (*add)(PageContent&);
  } blocks[] = {
      {"warnings", [](PageContent& p) { p.warnings = {"BETA is above 0.75"}; }},
      {"comparison",
       [](PageContent& p) { p.comparison = ComparisonTable{"ISO", {"", "a"}, {{"C", "1"}}}; }},
      {"transmitter",
       [](PageContent& p) { p.transmitter = MakeTransmitterBlock(MakeTransmitterTable(50, 2500, "m3/h", "mmH2O")); }},
  };
  for (const auto& block : blocks) {
    PageContent with = Sheet();
    block.add(with);
    EXPECT_GT(Draw(with, x0, y0, 1 << 20, y_low).pixels, 20) << block.what;
    EXPECT_EQ(Draw(with, x0 - 4, y_low).pixels, 0) << block.what << ": the sheet made no room";
  }
}

// A stamp stands in the title block's first row, in red, in a box of its own; a page without
// one has no red at all.
TEST_F(PageDrawingTest, AStampStandsInTheTitleBlockInRed) {
  PageContent plain = Sheet();
  plain.title_block.project = "Line 7";
  PageContent stamped = plain;
  stamped.stamp = "NO SOLUTION";
  const int top = static_cast<int>(kPageMargin), row = 22;
  EXPECT_EQ(Draw(plain, 0, 0, 1 << 20, 1 << 20, true).pixels, 0);
  Ink red = Draw(stamped, 0, 0, 1 << 20, 1 << 20, true);
  EXPECT_GT(red.pixels, 20);
  EXPECT_GE(red.top, top);
  EXPECT_LE(red.bottom, top + row);
  const double width = kA4Width - 2 * kPageMargin;
  EXPECT_GE(red.left, kPageMargin + 0.3 * width);
  EXPECT_LE(red.right, kPageMargin + 0.5 * width);
  // The rest of the page is the same.
  EXPECT_EQ(Draw(plain, 0, top + row).pixels, Draw(stamped, 0, top + row).pixels);
}

}  // namespace
}  // namespace orifice
