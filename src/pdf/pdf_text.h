// Text for the PDF pages in IPAGothic, without fallback to other fonts: a character the font
// lacks shows as a box rather than in a font of other widths. Lines of text are shaped once
// and kept, since shaping is the dearest part of a page and a batch's pages share most of
// their texts (labels, units, many values, the notes); the store is emptied when full, so it
// stays small however many pages come.
#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <string>
#include <string_view>
#include <unordered_map>

namespace orifice {

class PdfText {
 public:
  // `context` must outlive the text.
  explicit PdfText(PangoContext* context);
  ~PdfText();
  PdfText(const PdfText&) = delete;
  PdfText& operator=(const PdfText&) = delete;

  // The size the texts after are set at, in points.
  void SetSize(double points);
  double size() const { return size_; }

  // A text set at the current size: its layout, its width and height in points.
  struct Line {
    PangoLayout* layout;
    double width;
    double height;
  };
  // `utf8` on one line.
  const Line& Shape(std::string_view utf8);
  // `utf8` wrapped to `width` points, at word ends where it can be.
  const Line& Wrap(std::string_view utf8, double width);
  // `utf8` on one line, cut with an ellipsis at `width` points.
  const Line& Fit(std::string_view utf8, double width);
  double Width(std::string_view utf8) { return Shape(utf8).width; }

  // Shows a line with its top left corner at (x, y), or right-aligned on x, or centred.
  enum Align { kLeft, kRight, kCentre };
  void Put(cairo_t* cr, std::string_view utf8, double x, double y, Align align = kLeft);

  // Shows a text set above with its top left corner at (x, y).
  static void Show(cairo_t* cr, const Line& line, double x, double y);

 private:
  static constexpr size_t kMaxLines = 4096;

  enum class Mode : char { kLine = 'l', kWrap = 'w', kFit = 'f' };
  const Line& Set(Mode mode, std::string_view utf8, double width);
  PangoLayout* NewLayout() const;
  void Forget();

  PangoContext* context_;
  PangoAttrList* attributes_;
  PangoFontDescription* font_;
  double size_ = 0;
  std::unordered_map<std::string, Line> lines_;
};

}  // namespace orifice
