#include "pdf/page_drawing.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pdf/pdf_writer.h"
#include "platform/encoding_bytes.h"
#include "platform/utf8_transcode.h"

namespace orifice {
namespace {

const char* U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

constexpr double kContentLeft = kPageMargin;
constexpr double kContentWidth = kA4Width - 2 * kPageMargin;
constexpr double kTitleRowHeight = 22;
constexpr double kSheetTop = kPageMargin + 2 * kTitleRowHeight + 10;
constexpr double kSheetHeight = kA4Height - kPageMargin - kSheetTop;
constexpr double kSideWidth = 170;  // the column of the optional blocks
constexpr double kSideGap = 14;

// The room a sheet is set for, whatever its own size: a standard sheet is 76 columns by 52
// to 54 lines, an earlier printout on its first page may add a few. A page that needs more
// (wider lines, a whole form of 66 lines) is set smaller to fit.
constexpr size_t kSheetColumns = 80;
constexpr size_t kSheetLines = 56;
constexpr double kLineSpacing = 1.2;  // in font sizes
constexpr double kMaxSheetFontSize = 10.5;

constexpr double kHeadingSize = 7.5;
constexpr double kHeadingPitch = 12;
constexpr double kTableSize = 7;
constexpr double kTablePitch = 9;
constexpr double kBlockGap = 12;
constexpr double kCurveHeight = 120;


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

// Text in IPAGothic, without fallback to other fonts: a character the font lacks shows as a
// box rather than in a font of other widths. Lines of text are shaped once and kept, since
// shaping is the dearest part of a page and a batch's pages share most of their texts
// (labels, units, many values); the store is emptied when full, so it stays small however
// many pages come. Wrapped or cut texts are set afresh each time.
class Text {
 public:
  explicit Text(PangoContext* context)
      : context_(context), attributes_(pango_attr_list_new()),
        font_(pango_font_description_new()) {
    pango_attr_list_insert(attributes_, pango_attr_fallback_new(FALSE));
    pango_font_description_set_family(font_, kSheetFontFamily.data());
    scratch_ = NewLayout();
    SetSize(10);
  }
  ~Text() {
    Forget();
    g_object_unref(scratch_);
    pango_font_description_free(font_);
    pango_attr_list_unref(attributes_);
  }
  Text(const Text&) = delete;
  Text& operator=(const Text&) = delete;

  void SetSize(double points) {
    if (points == size_) return;
    size_ = points;
    pango_font_description_set_absolute_size(font_, points * PANGO_SCALE);
    pango_layout_set_font_description(scratch_, font_);
  }

  // `utf8` on one line at the current size, and its width in points.
  struct Line {
    PangoLayout* layout;
    double width;
  };
  const Line& Shape(std::string_view utf8) {
    std::string key = std::to_string(size_) + '\n';
    key += utf8;
    auto found = lines_.find(key);
    if (found != lines_.end()) return found->second;
    if (lines_.size() >= kMaxLines) Forget();
    PangoLayout* layout = NewLayout();
    pango_layout_set_font_description(layout, font_);
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
    return lines_.emplace(std::move(key), Line{layout, WidthOf(layout)}).first->second;
  }
  // Shows a line with its top left corner at (x, y), or right-aligned on x, or centred.
  enum Align { kLeft, kRight, kCentre };
  void Put(cairo_t* cr, std::string_view utf8, double x, double y, Align align = kLeft) {
    const Line& line = Shape(utf8);
    double width = align == kLeft ? 0 : line.width;
    cairo_move_to(cr, align == kLeft ? x : align == kRight ? x - width : x - width / 2, y);
    pango_cairo_show_layout(cr, line.layout);
  }

  // Sets `utf8` wrapped to `wrap_width` points, or on one line cut with an ellipsis at
  // `fit_width` points; Height and Show then are about it.
  void Set(std::string_view utf8, double wrap_width, double fit_width = 0) {
    pango_layout_set_text(scratch_, utf8.data(), static_cast<int>(utf8.size()));
    double width = wrap_width > 0 ? wrap_width : fit_width;
    pango_layout_set_width(scratch_, static_cast<int>(width * PANGO_SCALE));
    pango_layout_set_wrap(scratch_, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_ellipsize(scratch_, fit_width > 0 ? PANGO_ELLIPSIZE_END
                                                       : PANGO_ELLIPSIZE_NONE);
  }
  double Height() const {
    PangoRectangle logical;
    pango_layout_get_extents(scratch_, nullptr, &logical);
    return logical.height / double(PANGO_SCALE);
  }
  void Show(cairo_t* cr, double x, double y) const {
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, scratch_);
  }

 private:
  static constexpr size_t kMaxLines = 4096;

  PangoLayout* NewLayout() const {
    PangoLayout* layout = pango_layout_new(context_);
    pango_layout_set_attributes(layout, attributes_);
    return layout;
  }
  static double WidthOf(PangoLayout* layout) {
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    return logical.width / double(PANGO_SCALE);
  }
  void Forget() {
    for (auto& [key, line] : lines_) g_object_unref(line.layout);
    lines_.clear();
  }

  PangoContext* context_;
  PangoAttrList* attributes_;
  PangoFontDescription* font_;
  PangoLayout* scratch_;
  double size_ = 0;
  std::unordered_map<std::string, Line> lines_;
};

void Rule(cairo_t* cr, double x0, double y0, double x1, double y1, double width) {
  cairo_set_line_width(cr, width);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_stroke(cr);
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


  void TitleBlock(cairo_t* cr, const orifice::TitleBlock& t, const std::string& stamp);
  void Sheet(cairo_t* cr, const std::vector<std::string>& lines, double left, double width);
  double Heading(cairo_t* cr, std::string_view utf8, double x, double y);
  double WarningsHeight(const std::vector<std::string>& warnings);
  double Warnings(cairo_t* cr, const std::vector<std::string>& warnings, double x, double y);
  double Comparison(cairo_t* cr, const ComparisonTable& table, double x, double y);
  double Transmitter(cairo_t* cr, const TransmitterBlock& block, double x, double y);
  void Curve(cairo_t* cr, const TransmitterBlock& block, double x, double y, double width,
             double height);

  PangoContext* context;
  Text text;
};

void PageDrawer::Impl::TitleBlock(cairo_t* cr, const orifice::TitleBlock& t,
                                  const std::string& stamp) {
  struct Box {
    const char* label;
    const std::string& value;
    double share;  // of the row's width
  };
  // A stamp takes a box of its own from the project's, its text in red.
  const bool stamped = !stamp.empty();
  const std::vector<Box> rows[2] = {
      {{"Project", t.project, stamped ? 0.3 : 0.5}, {"Status", stamp, stamped ? 0.2 : 0},
       {"Document No.", t.document_number, 0.3}, {"Revision", t.revision, 0.2}},
      {{"Date", t.date, 1 / 3.0}, {"Prepared by", t.prepared_by, 1 / 3.0},
       {"Checked by", t.checked_by, 1 / 3.0}},
  };
  cairo_set_line_width(cr, 0.6);
  for (int r = 0; r < 2; ++r) {
    double x = kContentLeft;
    double y = kPageMargin + r * kTitleRowHeight;
    for (const Box& box : rows[r]) {
      if (box.share == 0) continue;  // no stamp
      double width = kContentWidth * box.share;
      cairo_rectangle(cr, x, y, width, kTitleRowHeight);
      cairo_stroke(cr);
      text.SetSize(5.5);
      text.Put(cr, box.label, x + 3, y + 1.5);
      text.SetSize(9.5);
      text.Set(box.value, 0, width - 6);
      if (&box.value == &stamp) cairo_set_source_rgb(cr, 0.8, 0, 0);
      text.Show(cr, x + 3, y + 8.5);
      cairo_set_source_rgb(cr, 0, 0, 0);
      x += width;
    }
  }
}

void PageDrawer::Impl::Sheet(cairo_t* cr, const std::vector<std::string>& lines, double left,
                             double width) {
  size_t columns = kSheetColumns;
  for (const std::string& line : lines) columns = std::max(columns, line.size());
  size_t rows = std::max(kSheetLines, lines.size());
  double size = std::min({kMaxSheetFontSize, width / (columns * 0.5),
                          kSheetHeight / (rows * kLineSpacing)});
  double cell = size / 2;
  double pitch = size * kLineSpacing;
  double x0 = left + (width - columns * cell) / 2;
  text.SetSize(size);
  for (size_t row = 0; row < lines.size(); ++row) {
    double y = kSheetTop + row * pitch;
    for (const Run& run : SplitRuns(lines[row])) {
      const Text::Line& shaped =
          text.Shape(ShiftJisToUtf8(run.sjis, ShiftJisDecoder::Columns::kPlain));
      double x = x0 + run.column * cell;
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

double PageDrawer::Impl::Heading(cairo_t* cr, std::string_view utf8, double x, double y) {
  text.SetSize(kHeadingSize);
  text.Put(cr, utf8, x, y);
  return y + kHeadingPitch;
}

double PageDrawer::Impl::WarningsHeight(const std::vector<std::string>& warnings) {
  double height = kHeadingPitch;
  text.SetSize(kTableSize);
  for (const std::string& warning : warnings) {
    text.Set(warning, kSideWidth - 8);
    height += text.Height() + 2;
  }
  return height;
}

double PageDrawer::Impl::Warnings(cairo_t* cr, const std::vector<std::string>& warnings,
                                  double x, double y) {
  y = Heading(cr, "Warnings", x, y);
  text.SetSize(kTableSize);
  for (const std::string& warning : warnings) {
    text.Put(cr, "*", x, y);
    text.Set(warning, kSideWidth - 8);
    text.Show(cr, x + 8, y);
    y += text.Height() + 2;
  }
  return y;
}

double PageDrawer::Impl::Comparison(cairo_t* cr, const ComparisonTable& table, double x,
                                    double y) {
  y = Heading(cr, table.heading, x, y);
  text.SetSize(kTableSize);
  double label_width = 0;
  for (const std::vector<std::string>& row : table.rows) {
    label_width = std::max(label_width, text.Shape(row[0]).width + 6);
  }
  label_width = std::min(std::max(label_width, 30.0), kSideWidth * 0.4);
  size_t values = table.columns.size() - 1;
  double value_width = values > 0 ? (kSideWidth - label_width) / values : 0;
  auto put_row = [&](const std::vector<std::string>& cells, double top) {
    text.Set(cells[0], 0, label_width - 4);
    text.Show(cr, x, top);
    for (size_t k = 1; k < cells.size(); ++k) {
      text.Put(cr, cells[k], x + label_width + k * value_width - 2, top, Text::kRight);
    }
  };
  put_row(table.columns, y);
  Rule(cr, x, y + kTablePitch - 0.5, x + kSideWidth, y + kTablePitch - 0.5, 0.4);
  y += kTablePitch + 1;
  for (const std::vector<std::string>& row : table.rows) {
    put_row(row, y);
    y += kTablePitch;
  }
  return y;
}

double PageDrawer::Impl::Transmitter(cairo_t* cr, const TransmitterBlock& block, double x,
                                     double y) {
  y = Heading(cr, block.heading, x, y);
  text.SetSize(kTableSize);
  const double right[3] = {x + 24, x + 95, x + kSideWidth - 4};
  text.Put(cr, block.percent_title, right[0], y, Text::kRight);
  text.Put(cr, block.flow_title, right[1], y, Text::kRight);
  text.Put(cr, block.dp_title, right[2], y, Text::kRight);
  Rule(cr, x, y + kTablePitch - 0.5, x + kSideWidth, y + kTablePitch - 0.5, 0.4);
  y += kTablePitch + 1;
  for (const TransmitterBlock::Row& row : block.rows) {
    text.Put(cr, row.percent_text, right[0], y, Text::kRight);
    text.Put(cr, row.flow_text, right[1], y, Text::kRight);
    text.Put(cr, row.dp_text, right[2], y, Text::kRight);
    y += kTablePitch;
  }
  y += 6;
  Curve(cr, block, x, y, kSideWidth, kCurveHeight);
  return y + kCurveHeight;
}

// The square law over the table: flow in percent across, differential pressure up to its
// full scale, a grid line at every mark but the origin's, the rows of the table marked on it.
void PageDrawer::Impl::Curve(cairo_t* cr, const TransmitterBlock& block, double x, double y,
                             double width, double height) {
  const double left = x + 30, top = y + 10, plot_width = width - 36, plot_height = height - 26;
  const double scale = block.dp_full_scale;
  auto at_x = [&](double percent) { return left + plot_width * percent / 100; };
  auto at_y = [&](double dp) { return top + plot_height * (1 - dp / scale); };

  text.SetSize(6);
  text.Put(cr, block.dp_axis, x, y);
  cairo_set_source_rgb(cr, 0.8, 0.8, 0.8);
  for (const TransmitterBlock::Tick& tick : block.flow_ticks) {
    if (tick.at > 0) Rule(cr, at_x(tick.at), top, at_x(tick.at), top + plot_height, 0.3);
  }
  for (const TransmitterBlock::Tick& tick : block.dp_ticks) {
    if (tick.at > 0) Rule(cr, left, at_y(tick.at), left + plot_width, at_y(tick.at), 0.3);
  }
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 0.6);
  cairo_rectangle(cr, left, top, plot_width, plot_height);
  cairo_stroke(cr);
  for (const TransmitterBlock::Tick& tick : block.dp_ticks) {
    text.Put(cr, tick.label, left - 2, at_y(tick.at) - 3, Text::kRight);
  }
  for (const TransmitterBlock::Tick& tick : block.flow_ticks) {
    text.Put(cr, tick.label, at_x(tick.at), top + plot_height + 2, Text::kCentre);
  }
  text.Put(cr, block.flow_axis, left + plot_width / 2, top + plot_height + 9, Text::kCentre);

  double dp_max = 0;
  for (const TransmitterBlock::Row& row : block.rows) dp_max = std::max(dp_max, row.dp);
  cairo_set_line_width(cr, 0.8);
  for (int p = 0; p <= 100; p += 2) {
    double dp = dp_max * (p / 100.0) * (p / 100.0);
    if (p == 0) {
      cairo_move_to(cr, at_x(p), at_y(dp));
    } else {
      cairo_line_to(cr, at_x(p), at_y(dp));
    }
  }
  cairo_stroke(cr);
  for (const TransmitterBlock::Row& row : block.rows) {
    cairo_arc(cr, at_x(row.percent), at_y(row.dp), 1.2, 0, 2 * M_PI);
    cairo_fill(cr);
  }
}

PageDrawer::PageDrawer(PangoFontMap* font_map) : impl_(new Impl(font_map)) {}
PageDrawer::~PageDrawer() { delete impl_; }

bool PageDrawer::Draw(cairo_t* cr, const PageContent& page, std::string* error) {
  bool blocks = page.transmitter || page.comparison || !page.warnings.empty();
  // The blocks' height first, so that a page that cannot take them is refused undrawn.
  if (blocks) {
    double height = 0;
    if (page.transmitter) {
      height += kHeadingPitch + (page.transmitter->rows.size() + 1) * kTablePitch + 7 +
                kCurveHeight + kBlockGap;
    }
    if (page.comparison) {
      height += kHeadingPitch + (page.comparison->rows.size() + 1) * kTablePitch + 1 + kBlockGap;
    }
    if (!page.warnings.empty()) height += impl_->WarningsHeight(page.warnings);
    if (height > kSheetHeight) {
      *error = "the blocks beside the sheet do not fit the page (" +
               std::to_string(static_cast<int>(height)) + " points high, " +
               std::to_string(static_cast<int>(kSheetHeight)) + " to spare)";
      return false;
    }
  }
  cairo_set_source_rgb(cr, 0, 0, 0);
  impl_->TitleBlock(cr, page.title_block, page.stamp);
  double sheet_width = blocks ? kContentWidth - kSideWidth - kSideGap : kContentWidth;
  impl_->Sheet(cr, page.lines, kContentLeft, sheet_width);
  if (blocks) {
    double x = kContentLeft + kContentWidth - kSideWidth;
    double y = kSheetTop;
    if (page.transmitter) y = impl_->Transmitter(cr, *page.transmitter, x, y) + kBlockGap;
    if (page.comparison) y = impl_->Comparison(cr, *page.comparison, x, y) + kBlockGap;
    if (!page.warnings.empty()) impl_->Warnings(cr, page.warnings, x, y);
  }
  return true;
}

}  // namespace orifice
