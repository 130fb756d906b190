#include "pdf/block_drawing.h"

#include <algorithm>
#include <cmath>

namespace orifice {
namespace {

constexpr double kMinColumnGap = 3;
constexpr double kWarningIndent = 8;
constexpr double kParagraphGap = 2;

void Rule(cairo_t* cr, double x0, double y0, double x1, double y1, double width) {
  cairo_set_line_width(cr, width);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_stroke(cr);
}

}  // namespace

double BlockDrawer::Heading(cairo_t* cr, const std::string& utf8, double x, double y) {
  text_.SetSize(kBlockHeadingSize);
  const PdfText::Line& line = text_.Wrap(utf8, width_);
  if (cr != nullptr) PdfText::Show(cr, line, x, y);
  return line.height + 2;
}

double BlockDrawer::Paragraph(cairo_t* cr, const std::string& utf8, double x, double y,
                              double indent) {
  text_.SetSize(kBlockTextSize);
  const PdfText::Line& line = text_.Wrap(utf8, width_ - indent);
  if (cr != nullptr) PdfText::Show(cr, line, x + indent, y);
  return line.height;
}

std::optional<double> BlockDrawer::Table(cairo_t* cr,
                                         const std::vector<const std::vector<std::string>*>& titles,
                                         const std::vector<const std::vector<std::string>*>& rows,
                                         bool label_column, double x, double y) {
  text_.SetSize(kBlockTextSize);
  size_t columns = 0;
  for (const auto* line : titles) columns = std::max(columns, line->size());
  for (const auto* row : rows) columns = std::max(columns, row->size());
  std::vector<double> widths(columns, 0);
  auto measure = [&](const std::vector<std::string>& cells) {
    for (size_t k = 0; k < cells.size(); ++k) {
      widths[k] = std::max(widths[k], text_.Width(cells[k]));
    }
  };
  for (const auto* line : titles) measure(*line);
  for (const auto* row : rows) measure(*row);
  double total = 0;
  for (double w : widths) total += w;
  const double spare = width_ - total;
  if (columns > 1 && spare < kMinColumnGap * (columns - 1)) return std::nullopt;
  if (columns == 1 && spare < 0) return std::nullopt;
  const double gap = columns > 1 ? spare / (columns - 1) : 0;
  // The right edge of each column.
  std::vector<double> right(columns);
  double at = x;
  for (size_t k = 0; k < columns; ++k) {
    at += widths[k];
    right[k] = at;
    at += gap;
  }
  auto put_row = [&](const std::vector<std::string>& cells, double top) {
    if (cr == nullptr) return;
    for (size_t k = 0; k < cells.size(); ++k) {
      if (k == 0 && label_column) {
        text_.Put(cr, cells[k], x, top);
      } else {
        text_.Put(cr, cells[k], right[k], top, PdfText::kRight);
      }
    }
  };
  double height = 0;
  for (const auto* line : titles) {
    put_row(*line, y + height);
    height += kBlockPitch;
  }
  if (cr != nullptr) Rule(cr, x, y + height, x + width_, y + height, 0.4);
  height += 1.5;
  for (const auto* row : rows) {
    put_row(*row, y + height);
    height += kBlockPitch;
  }
  return height;
}

double BlockDrawer::Warnings(cairo_t* cr, const std::vector<std::string>& warnings, size_t shown,
                             double x, double y) {
  double height = Heading(cr, "Warnings", x, y);
  shown = std::min(shown, warnings.size());
  for (size_t i = 0; i < shown; ++i) {
    if (cr != nullptr) {
      text_.SetSize(kBlockTextSize);
      text_.Put(cr, "*", x, y + height);
    }
    height += Paragraph(cr, warnings[i], x, y + height, kWarningIndent) + kParagraphGap;
  }
  if (shown < warnings.size()) {
    const size_t more = warnings.size() - shown;
    height += Paragraph(cr,
                        "and " + std::to_string(more) + (more == 1 ? " more warning" : " more warnings") +
                            " that the page has no room for: see the results file",
                        x, y + height, kWarningIndent) +
              kParagraphGap;
  }
  return height;
}

std::optional<double> BlockDrawer::Comparison(cairo_t* cr, const ComparisonTable& table,
                                              double x, double y) {
  double height = Heading(cr, table.heading, x, y);
  if (table.rows.empty()) return height + Paragraph(cr, table.statement, x, y + height);
  std::vector<const std::vector<std::string>*> titles{&table.columns};
  if (!table.subcolumns.empty()) titles.push_back(&table.subcolumns);
  std::vector<const std::vector<std::string>*> rows;
  for (const auto& row : table.rows) rows.push_back(&row);
  std::optional<double> body = Table(cr, titles, rows, true, x, y + height);
  if (!body) return std::nullopt;
  return height + *body;
}

std::optional<double> BlockDrawer::TransmitterTable(cairo_t* cr, const TransmitterBlock& block,
                                                    double x, double y) {
  double height = Heading(cr, block.heading, x, y);
  height += Paragraph(cr, block.range, x, y + height) + kParagraphGap;
  std::vector<const std::vector<std::string>*> rows;
  for (const auto& row : block.rows) rows.push_back(&row.cells);
  std::optional<double> body = Table(nullptr, {&block.titles, &block.units}, rows, false, x, 0);
  if (!body && block.spare_column) {
    // Too narrow for every column: the table without its spare one.
    auto without = [&](const std::vector<std::string>& cells) {
      std::vector<std::string> fewer = cells;
      if (*block.spare_column < fewer.size()) fewer.erase(fewer.begin() + *block.spare_column);
      return fewer;
    };
    const std::vector<std::string> titles = without(block.titles), units = without(block.units);
    std::vector<std::vector<std::string>> cells;
    for (const auto& row : block.rows) cells.push_back(without(row.cells));
    std::vector<const std::vector<std::string>*> fewer;
    for (const auto& row : cells) fewer.push_back(&row);
    body = Table(cr, {&titles, &units}, fewer, false, x, y + height);
  } else if (body && cr != nullptr) {
    body = Table(cr, {&block.titles, &block.units}, rows, false, x, y + height);
  }
  if (!body) return std::nullopt;
  return height + *body;
}

// The square law over the table: flow in percent across, differential pressure up to the
// calibrated range, a grid line at every mark but the origin's, the rows of the table and the
// marked flows on it.
double BlockDrawer::Curve(cairo_t* cr, const TransmitterBlock& block, double x, double y,
                          double height) {
  if (cr == nullptr) return height;
  text_.SetSize(kBlockTextSize);
  double label_width = 0;
  for (const auto& tick : block.dp_ticks) label_width = std::max(label_width, text_.Width(tick.label));
  const double left = x + label_width + 5, top = y + kBlockPitch + 4;
  const double plot_width = x + width_ - left - 6;
  const double plot_height = height - (top - y) - 2 * kBlockPitch - 2;
  const double scale = block.dp_full_scale;
  auto at_x = [&](double percent) { return left + plot_width * percent / 100; };
  auto at_y = [&](double dp) { return top + plot_height * (1 - dp / scale); };

  text_.Put(cr, block.dp_axis, x, y);
  cairo_set_source_rgb(cr, 0.8, 0.8, 0.8);
  for (const auto& tick : block.flow_ticks) {
    if (tick.at > 0) Rule(cr, at_x(tick.at), top, at_x(tick.at), top + plot_height, 0.3);
  }
  for (const auto& tick : block.dp_ticks) {
    if (tick.at > 0) Rule(cr, left, at_y(tick.at), left + plot_width, at_y(tick.at), 0.3);
  }
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 0.6);
  cairo_rectangle(cr, left, top, plot_width, plot_height);
  cairo_stroke(cr);
  // A label's middle at its mark: IPAGothic's line is about 1.1 of its size.
  const double half_line = kBlockTextSize * 0.55;
  for (const auto& tick : block.dp_ticks) {
    text_.Put(cr, tick.label, left - 3, at_y(tick.at) - half_line, PdfText::kRight);
  }
  const double below = top + plot_height + 1.5;
  for (const auto& tick : block.flow_ticks) {
    // The last label ends at the plot's edge rather than beyond the column.
    const PdfText::Align align = tick.at >= 100 ? PdfText::kRight : PdfText::kCentre;
    text_.Put(cr, tick.label, tick.at >= 100 ? at_x(tick.at) + 3 : at_x(tick.at), below, align);
  }
  text_.Put(cr, block.flow_axis, left + plot_width / 2, below + kBlockPitch, PdfText::kCentre);

  // Kept inside the plot: a range given below the maximum's DP cuts the curve at its top.
  // (Clipped only then: a clip costs cairo's PDF output some time a page.)
  const bool clip = block.dp_max > scale;
  cairo_save(cr);
  if (clip) {
    cairo_rectangle(cr, left, top, plot_width, plot_height);
    cairo_clip(cr);
  }
  cairo_set_line_width(cr, 0.8);
  for (int p = 0; p <= 100; p += 2) {
    const double dp = block.dp_max * (p / 100.0) * (p / 100.0);
    if (p == 0) {
      cairo_move_to(cr, at_x(p), at_y(dp));
    } else {
      cairo_line_to(cr, at_x(p), at_y(dp));
    }
  }
  cairo_stroke(cr);
  for (const auto& row : block.rows) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, at_x(row.percent), at_y(row.dp), 1.1, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  // The marked flows: a ring on the curve, the label above it.
  for (const auto& mark : block.marks) {
    const double dp = block.dp_max * (mark.percent / 100) * (mark.percent / 100);
    cairo_set_line_width(cr, 0.8);
    cairo_new_path(cr);  // not from where the last label ended
    cairo_arc(cr, at_x(mark.percent), at_y(dp), 2.6, 0, 2 * M_PI);
    cairo_stroke(cr);
    // To the left of the mark where the plot has room for it, else to the right.
    const double x_mark = at_x(mark.percent), y_label = at_y(dp) - 2 * half_line - 3;
    if (x_mark - 4 - text_.Width(mark.label) >= left) {
      text_.Put(cr, mark.label, x_mark - 4, y_label, PdfText::kRight);
    } else {
      text_.Put(cr, mark.label, x_mark + 4, y_label);
    }
  }
  return height;
}

double BlockDrawer::Footnotes(cairo_t* cr, const std::vector<std::string>& notes, double x,
                              double y) {
  double height = 0;
  for (const std::string& note : notes) height += Paragraph(cr, note, x, y + height) + kParagraphGap;
  return height;
}

}  // namespace orifice
