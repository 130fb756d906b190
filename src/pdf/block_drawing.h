// The blocks beside a sheet on a page (pdf/page_drawing.h): the warnings, the comparison
// table, the transmitter table and its curve, the footnotes, in a column of a given width.
// Every block is measured the way it is drawn: with a null cairo context a function only
// returns the height the block takes.
#pragma once

#include <cairo.h>

#include <optional>
#include <string>
#include <vector>

#include "pdf/pdf_text.h"
#include "records/page_content.h"

namespace orifice {

// The size of every text of the blocks, and the pitch of their lines.
inline constexpr double kBlockTextSize = 9;
inline constexpr double kBlockHeadingSize = 9.5;
inline constexpr double kBlockPitch = 10.8;
// The curve's height: as much as the column has to spare, within these (the least leaves
// the eight marks of its axis apart).
inline constexpr double kMinCurveHeight = 120;
inline constexpr double kMaxCurveHeight = 150;

class BlockDrawer {
 public:
  // `text` must outlive the drawer; `width` is the column's, in points.
  BlockDrawer(PdfText* text, double width) : text_(*text), width_(width) {}

  // The first `shown` warnings of `warnings`, each wrapped under a mark, and a line saying
  // how many more there are when not all are shown. Returns the height.
  double Warnings(cairo_t* cr, const std::vector<std::string>& warnings, size_t shown, double x,
                  double y);
  // The table of `table`, or its statement; empty when its columns are wider than the column.
  std::optional<double> Comparison(cairo_t* cr, const ComparisonTable& table, double x, double y);
  // The heading, the range in words and the table of `block` (without its spare column when
  // all of them are too wide); empty when too wide even so.
  std::optional<double> TransmitterTable(cairo_t* cr, const TransmitterBlock& block, double x,
                                         double y);
  // The curve of `block` in a box `height` high; returns the height.
  double Curve(cairo_t* cr, const TransmitterBlock& block, double x, double y, double height);
  // Each footnote wrapped; returns the height.
  double Footnotes(cairo_t* cr, const std::vector<std::string>& notes, double x, double y);

 private:
  double Heading(cairo_t* cr, const std::string& utf8, double x, double y);
  double Paragraph(cairo_t* cr, const std::string& utf8, double x, double y, double indent = 0);
  // A table: the title lines, then the rows under a rule; the first column flush left when
  // `label_column`, every other flush right, the columns as wide as their widest text and the
  // room to spare shared between them. Empty when the columns do not fit the width.
  std::optional<double> Table(cairo_t* cr, const std::vector<const std::vector<std::string>*>& titles,
                              const std::vector<const std::vector<std::string>*>& rows,
                              bool label_column, double x, double y);

  PdfText& text_;
  double width_;
};

}  // namespace orifice
