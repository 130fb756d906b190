// Text for the PDF pages in IPAGothic, without fallback to other fonts: a character the font
// lacks shows as a box rather than in a font of other widths. Lines of text are shaped once
// and kept, since shaping is the dearest part of a page and a batch's pages share most of
// their texts (labels, units, many values); the store is emptied when full, so it stays small
// however many pages come. Wrapped or cut texts are set afresh each time.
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

  // `utf8` on one line at the current size, and its width in points.
  struct Line {
    PangoLayout* layout;
    double width;
  };
  const Line& Shape(std::string_view utf8);
  double Width(std::string_view utf8) { return Shape(utf8).width; }

  // Shows a line with its top left corner at (x, y), or right-aligned on x, or centred.
  enum Align { kLeft, kRight, kCentre };
  void Put(cairo_t* cr, std::string_view utf8, double x, double y, Align align = kLeft);

  // Sets `utf8` wrapped to `wrap_width` points, or on one line cut with an ellipsis at
  // `fit_width` points; Height and Show then are about it.
  void Set(std::string_view utf8, double wrap_width, double fit_width = 0);
  double Height() const;
  void Show(cairo_t* cr, double x, double y) const;

 private:
  static constexpr size_t kMaxLines = 4096;

  PangoLayout* NewLayout() const;
  void Forget();

  PangoContext* context_;
  PangoAttrList* attributes_;
  PangoFontDescription* font_;
  PangoLayout* scratch_;
  double size_ = 0;
  std::unordered_map<std::string, Line> lines_;
};

}  // namespace orifice
