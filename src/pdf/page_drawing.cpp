#include "pdf/page_drawing.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "pdf/block_drawing.h"
#include "pdf/pdf_text.h"
#include "pdf/pdf_writer.h"
#include "platform/encoding_bytes.h"
#include "platform/utf8_transcode.h"

namespace orifice {
namespace {

const char* U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

constexpr double kContentLeft = kPageMargin;
constexpr double kContentWidth = kA4Width - 2 * kPageMargin;
constexpr double kContentRight = kA4Width - kPageMargin;
constexpr double kContentBottom = kA4Height - kPageMargin;

// The title block: three rows of boxes, each a label in Japanese with the English below it
// and the value under them.
constexpr double kTitleRowHeight = 30;
constexpr double kTitleLabelSize = 7;
constexpr double kTitleValueSize = 9.5;
constexpr double kTitlePadding = 4;
constexpr double kStampWidth = 66;  // the stamp's room in the TAG's box
constexpr double kStampTextSize = 9;
constexpr double kTitleBottom = kPageMargin + 3 * kTitleRowHeight;

// Below the title block: the sheet's heading, then the sheet; the blocks in a column to the
// right of the sheet, from the heading's top down.
constexpr double kSheetHeadingTop = kTitleBottom + 4;
constexpr double kSheetHeadingSize = 9;
constexpr double kSheetTop = kSheetHeadingTop + 15;
constexpr double kSheetHeight = kContentBottom - kSheetTop;
constexpr double kSideTop = kSheetHeadingTop;
constexpr double kSideHeight = kContentBottom - kSideTop;
constexpr double kSideGap = 8;
// The narrowest column the blocks are set in: that beside a sheet whose material lines
// (SUS410 ... etc.) take 70 columns at 9 points.
constexpr double kMinSideWidth = 180;
constexpr double kBlockGap = 9;

// The room a sheet is set for when it stands alone, whatever its own size: a standard sheet
// is 76 columns by 52 to 56 lines, an earlier printout on its first page may add a few. A
// page that needs more (wider lines, a whole form of 66 lines) is set smaller to fit.
constexpr size_t kSheetColumns = 80;
constexpr size_t kSheetLines = 56;
constexpr double kLineSpacing = 1.2;  // in font sizes
constexpr double kMaxSheetFontSize = 10.5;
// Beside the blocks the sheet is set at this size, in the columns its text takes.
constexpr double kSheetFontSizeWithBlocks = 9;

// A piece of a printed line set in one go: characters of one width (one column each, or
// two), starting in `column` (from 0).
struct Run {
  size_t column;
  std::string_view sjis;
  bool wide;
};

// The runs of a line: wide and narrow characters apart, narrow ones also apart where two or
// more blanks stand between them (so labels, values and units are runs of their own).
std::vector<Run> SplitRuns(std::string_view line) {
  std::vector<Run> runs;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ') {
      ++i;
      continue;
    }
    size_t start = i;
    bool wide = ShiftJisCharLength(std::string_view(line).substr(i)) == 2;
    size_t end = i;  // the end of the last character that is not a blank
    while (i < line.size()) {
      size_t length = ShiftJisCharLength(std::string_view(line).substr(i));
      if ((length == 2) != wide) break;
      if (line[i] == ' ') {
        if (i + 1 >= line.size() || line[i + 1] == ' ') break;
      } else {
        end = i + length;
      }
      i += length;
    }
    runs.push_back({start, line.substr(start, end - start), wide});
  }
  return runs;
}

// Where a sheet stands: its font size, the left edge of its column 0, and the right edge of
// its text.
struct SheetPlace {
  double size;
  double x0;
  double right;
};

// The columns a sheet's text takes: from the first printed character of any line to the end
// of the longest, and the lines.
struct SheetExtent {
  size_t first_column = 0;
  size_t end_column = 0;
  size_t lines = 0;
};

SheetExtent ExtentOf(const std::vector<std::string>& lines) {
  SheetExtent extent;
  extent.first_column = std::string::npos;
  for (const std::string& line : lines) {
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    extent.first_column = std::min(extent.first_column, first);
    extent.end_column = std::max(extent.end_column, line.find_last_not_of(' ') + 1);
  }
  if (extent.first_column == std::string::npos) extent.first_column = 0;
  extent.lines = lines.size();
  return extent;
}

// Alone, the sheet is centred in the room of kSheetColumns by kSheetLines (or its own, when
// larger); beside blocks it is set at kSheetFontSizeWithBlocks (smaller only for a sheet too
// long for the page) from the page's left margin, its first printed column there.
SheetPlace PlaceSheet(const std::vector<std::string>& lines, bool blocks) {
  const SheetExtent extent = ExtentOf(lines);
  if (!blocks) {
    size_t columns = kSheetColumns;
    for (const std::string& line : lines) columns = std::max(columns, line.size());
    const size_t rows = std::max(kSheetLines, lines.size());
    const double size = std::min({kMaxSheetFontSize, kContentWidth / (columns * 0.5),
                                  kSheetHeight / (rows * kLineSpacing)});
    const double x0 = kContentLeft + (kContentWidth - columns * size / 2) / 2;
    return {size, x0, x0 + extent.end_column * size / 2};
  }
  const double size =
      std::min(kSheetFontSizeWithBlocks, kSheetHeight / (std::max<size_t>(extent.lines, 1) * kLineSpacing));
  const double x0 = kContentLeft - extent.first_column * size / 2;
  return {size, x0, x0 + extent.end_column * size / 2};
}

std::string PageText(const TitleBlock& t) {
  if (t.page <= 0) return "";
  return t.pages > 0 ? std::to_string(t.page) + " / " + std::to_string(t.pages)
                     : std::to_string(t.page);
}

}  // namespace

bool CheckSheetFont(PangoFontMap* font_map, std::string* error) {
  PangoContext* context = pango_font_map_create_context(font_map);
  PangoFontDescription* wanted = pango_font_description_new();
  pango_font_description_set_family(wanted, kSheetFontFamily.data());
  pango_font_description_set_absolute_size(wanted, 10 * PANGO_SCALE);
  PangoFont* font = pango_font_map_load_font(font_map, context, wanted);
  std::string family;
  if (font != nullptr) {
    PangoFontDescription* got = pango_font_describe(font);
    if (const char* name = pango_font_description_get_family(got)) family = name;
    pango_font_description_free(got);
    g_object_unref(font);
  }
  pango_font_description_free(wanted);
  g_object_unref(context);
  // fontconfig names the family in English or in Japanese, as the font file lists it.
  if (g_ascii_strcasecmp(family.c_str(), kSheetFontFamily.data()) == 0 ||
      family == U8(u8"IPAゴシック")) {
    return true;
  }
  *error = "the font IPAGothic is not installed (fontconfig offers " +
           (family.empty() ? std::string("no font at all") : family + " instead") +
           "); install fonts-ipafont-gothic";
  return false;
}

struct PageDrawer::Impl {
  explicit Impl(PangoFontMap* font_map)
      : context(pango_font_map_create_context(font_map)), text(context) {
    // Unhinted outlines and metrics, glyph positions unrounded: every character where its
    // column says, at any size (pango otherwise rounds advances to whole points).
    pango_context_set_round_glyph_positions(context, FALSE);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
  }
  ~Impl() { g_object_unref(context); }

  void TitleBlock(cairo_t* cr, const orifice::TitleBlock& t);
  void Stamp(cairo_t* cr, const orifice::Stamp& stamp, double right, double y);
  void Sheet(cairo_t* cr, const std::vector<std::string>& lines, const SheetPlace& place);
  bool Blocks(cairo_t* cr, const PageContent& page, double x, double width, std::string* error);

  PangoContext* context;
  PdfText text;
};

void PageDrawer::Impl::TitleBlock(cairo_t* cr, const orifice::TitleBlock& t) {
  struct Box {
    const char* japanese;
    const char* english;
    std::string value;
    size_t columns;  // the value's room
    bool stamp = false;
  };
  const double cell = kTitleValueSize / 2;
  const std::vector<Box> rows[3] = {
      {{U8(u8"顧客・プラント"), "Client / plant", t.client, kClientColumns},
       {U8(u8"工事"), "Project", t.project, kProjectColumns},
       {U8(u8"図書名"), "Document title", t.document_title, kDocumentTitleColumns}},
      {{U8(u8"図書番号"), "Document No.", t.document_number, kDocumentNumberColumns},
       {U8(u8"改訂"), "Revision", t.revision, kRevisionColumns},
       {U8(u8"日付"), "Date", t.date, kDateColumns},
       {U8(u8"作成"), "Prepared", t.prepared_by, kSignatureColumns},
       {U8(u8"照査"), "Checked", t.checked_by, kSignatureColumns},
       {U8(u8"承認"), "Approved", t.approved_by, kSignatureColumns},
       {U8(u8"頁"), "Page", PageText(t), kPageColumns}},
      {{U8(u8"計器番号"), "TAG No.", t.tag, kTagColumns, true},
       {U8(u8"流体"), "Service", t.service, kServiceColumns},
       {U8(u8"計算"), "Calculation", t.calculation, kCalculationColumns}},
  };
  cairo_set_line_width(cr, 0.6);
  for (int r = 0; r < 3; ++r) {
    double x = kContentLeft;
    const double y = kPageMargin + r * kTitleRowHeight;
    for (size_t b = 0; b < rows[r].size(); ++b) {
      const Box& box = rows[r][b];
      // Each box holds its room and its labels; the last takes the rest of the row.
      text.SetSize(kTitleLabelSize);
      const double inner = std::max({box.columns * cell, text.Width(box.japanese),
                                     text.Width(box.english)});
      double width = inner + 2 * kTitlePadding + (box.stamp ? kStampWidth : 0);
      if (b + 1 == rows[r].size()) width = kContentRight - x;
      cairo_rectangle(cr, x, y, width, kTitleRowHeight);
      cairo_stroke(cr);
      text.Put(cr, box.japanese, x + kTitlePadding, y + 1.5);
      text.Put(cr, box.english, x + kTitlePadding, y + 9);
      text.SetSize(kTitleValueSize);
      // The text was fitted to its room (records/page_content.h); a glyph of another width
      // is still kept inside the box.
      const double room = width - 2 * kTitlePadding - (box.stamp ? kStampWidth : 0);
      PdfText::Show(cr, text.Fit(box.value, room), x + kTitlePadding, y + 17);
      if (box.stamp && t.stamp) Stamp(cr, *t.stamp, x + width, y);
      x += width;
    }
  }
}

// A red box at the right of the TAG's box, its two lines centred in it.
void PageDrawer::Impl::Stamp(cairo_t* cr, const orifice::Stamp& stamp, double right, double y) {
  const double width = kStampWidth - 4, height = kTitleRowHeight - 5;
  const double left = right - 2 - width, top = y + 2.5, middle = left + width / 2;
  cairo_save(cr);
  cairo_set_source_rgb(cr, 0.8, 0, 0);
  cairo_set_line_width(cr, 1.2);
  cairo_rectangle(cr, left, top, width, height);
  cairo_stroke(cr);
  text.SetSize(kStampTextSize);
  text.Put(cr, stamp.japanese, middle, top + 1.5, PdfText::kCentre);
  text.Put(cr, stamp.english, middle, top + 12.5, PdfText::kCentre);
  cairo_restore(cr);
}

void PageDrawer::Impl::Sheet(cairo_t* cr, const std::vector<std::string>& lines,
                             const SheetPlace& place) {
  const double cell = place.size / 2;
  const double pitch = place.size * kLineSpacing;
  text.SetSize(place.size);
  for (size_t row = 0; row < lines.size(); ++row) {
    double y = kSheetTop + row * pitch;
    for (const Run& run : SplitRuns(lines[row])) {
      const PdfText::Line& shaped =
          text.Shape(ShiftJisToUtf8(run.sjis, ShiftJisDecoder::Columns::kPlain));
      double x = place.x0 + run.column * cell;
      // IPAGothic gives every character its column width; should one not, each character
      // of the run is placed on its own columns, centred in them.
      if (std::fabs(shaped.width - run.sjis.size() * cell) < 0.01 * cell) {
        cairo_move_to(cr, x, y);
        pango_cairo_show_layout(cr, shaped.layout);
        continue;
      }
      for (size_t i = 0; i < run.sjis.size();) {
        size_t length = ShiftJisCharLength(std::string_view(run.sjis).substr(i));
        std::string character =
            ShiftJisToUtf8(run.sjis.substr(i, length), ShiftJisDecoder::Columns::kPlain);
        double glyph = text.Shape(character).width;
        text.Put(cr, character, x + i * cell + (length * cell - glyph) / 2, y);
        i += length;
      }
    }
  }
}

// The column of blocks, from the top: the transmitter table and its curve, the comparison,
// the warnings, the footnotes. Measured first: the curve takes what the column has to spare
// (within its bounds); where even its smallest leaves the warnings no room it is left out,
// and warnings that find no room without it are counted on a last line instead. `cr` null:
// only measures, and says whether the blocks fit.
bool PageDrawer::Impl::Blocks(cairo_t* cr, const PageContent& page, double x, double width,
                              std::string* error) {
  BlockDrawer blocks(&text, width);
  double fixed = 0;
  std::optional<double> table, comparison;
  if (page.transmitter) {
    table = blocks.TransmitterTable(nullptr, *page.transmitter, x, 0);
    if (!table) {
      *error = "the transmitter table is wider than the column beside the sheet";
      return false;
    }
    fixed += *table + kBlockGap;
  }
  if (page.comparison) {
    comparison = blocks.Comparison(nullptr, *page.comparison, x, 0);
    if (!comparison) {
      *error = "the comparison table is wider than the column beside the sheet";
      return false;
    }
    fixed += *comparison + kBlockGap;
  }
  const double notes = page.footnotes.empty() ? 0 : blocks.Footnotes(nullptr, page.footnotes, x, 0);
  fixed += notes;
  auto warnings_height = [&](size_t count) {
    return page.warnings.empty() ? 0
                                 : blocks.Warnings(nullptr, page.warnings, count, x, 0) + kBlockGap;
  };
  // The warnings come before the curve: the curve goes when it leaves them no room, and
  // only then are warnings counted instead of shown.
  size_t shown = page.warnings.size();
  bool curve = page.transmitter.has_value() &&
               fixed + warnings_height(shown) + kMinCurveHeight + kBlockGap <= kSideHeight;
  while (shown > 0 && fixed + warnings_height(shown) > kSideHeight) --shown;
  const double spare = kSideHeight - fixed - warnings_height(shown) - (curve ? kBlockGap : 0);
  if (spare < 0) {
    *error = "the blocks beside the sheet do not fit the page (" +
             std::to_string(static_cast<int>(fixed + warnings_height(shown))) + " points high, " +
             std::to_string(static_cast<int>(kSideHeight)) + " to spare)";
    return false;
  }
  if (cr == nullptr) return true;

  double y = kSideTop;
  if (page.transmitter) {
    y += *blocks.TransmitterTable(cr, *page.transmitter, x, y) + kBlockGap;
    if (curve) y += blocks.Curve(cr, *page.transmitter, x, y, std::min(kMaxCurveHeight, spare)) + kBlockGap;
  }
  if (page.comparison) y += *blocks.Comparison(cr, *page.comparison, x, y) + kBlockGap;
  if (!page.warnings.empty()) y += blocks.Warnings(cr, page.warnings, shown, x, y) + kBlockGap;
  // The footnotes at the foot of the column, under whatever room is left.
  if (!page.footnotes.empty()) blocks.Footnotes(cr, page.footnotes, x, std::max(y, kContentBottom - notes));
  return true;
}

PageDrawer::PageDrawer(PangoFontMap* font_map) : impl_(new Impl(font_map)) {}
PageDrawer::~PageDrawer() { delete impl_; }

bool PageDrawer::Draw(cairo_t* cr, const PageContent& page, std::string* error) {
  const bool blocks = page.transmitter || page.comparison || !page.warnings.empty() ||
                      !page.footnotes.empty();
  const SheetPlace place = PlaceSheet(page.lines, blocks);
  const double side_x = place.right + kSideGap;
  const double side_width = kContentRight - side_x;
  // The blocks are measured first, so that a page that cannot take them is refused undrawn.
  if (blocks) {
    if (side_width < kMinSideWidth) {
      *error = "the sheet leaves the blocks beside it no room (" +
               std::to_string(static_cast<int>(side_width)) + " points wide)";
      return false;
    }
    if (!impl_->Blocks(nullptr, page, side_x, side_width, error)) return false;
  }
  cairo_set_source_rgb(cr, 0, 0, 0);
  impl_->TitleBlock(cr, page.title_block);
  if (!page.sheet_heading.empty()) {
    impl_->text.SetSize(kSheetHeadingSize);
    const double width = (blocks ? place.right : kContentRight) - kContentLeft;
    PdfText::Show(cr, impl_->text.Fit(page.sheet_heading, width), kContentLeft, kSheetHeadingTop);
  }
  impl_->Sheet(cr, page.lines, place);
  if (blocks) impl_->Blocks(cr, page, side_x, side_width, error);
  return true;
}

}  // namespace orifice
