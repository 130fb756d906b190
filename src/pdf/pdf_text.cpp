/*
 * Sets text with pango in a single font and keeps every layout it makes in a store keyed by size,
 * width, mode and text. Shape, Wrap and Fit all go through Set, which answers from the store or
 * lays the text out and adds it. A returned Line is a reference into that store: it holds until a
 * new text finds the store full and empties it, so draw it before setting many others.
 */
#include "pdf/pdf_text.h"

#include <cstring>

#include "pdf/pdf_writer.h"

namespace orifice {
namespace {

PangoRectangle ExtentsOf(PangoLayout* layout) {
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  return logical;
}

}  // namespace

PdfText::PdfText(PangoContext* context)
    : context_(context), attributes_(pango_attr_list_new()), font_(pango_font_description_new()) {
  // The list takes the attribute over, so the destructor releases only the list.
  pango_attr_list_insert(attributes_, pango_attr_fallback_new(FALSE));
  pango_font_description_set_family(font_, kSheetFontFamily.data());
  // size_ starts at 0, so this first call gets past SetSize's early return and gives the font its
  // size.
  SetSize(10);
}

PdfText::~PdfText() {
  Forget();
  pango_font_description_free(font_);
  pango_attr_list_unref(attributes_);
}

void PdfText::SetSize(double points) {
  if (points == size_) return;
  size_ = points;
  // An absolute size is not scaled by the context's resolution: 10 points become 10240 pango
  // units.
  pango_font_description_set_absolute_size(font_, points * PANGO_SCALE);
}

const PdfText::Line& PdfText::Shape(std::string_view utf8) { return Set(Mode::kLine, utf8, 0); }

const PdfText::Line& PdfText::Wrap(std::string_view utf8, double width) {
  return Set(Mode::kWrap, utf8, width);
}

const PdfText::Line& PdfText::Fit(std::string_view utf8, double width) {
  return Set(Mode::kFit, utf8, width);
}

const PdfText::Line& PdfText::Set(Mode mode, std::string_view utf8, double width) {
  // The size, the mode and the width as their bytes, then the text: no number printed for
  // a look-up, which is made for every piece of every line.
  std::string key(2 * sizeof(double) + 1 + utf8.size(), '\0');
  // The fixed-length part comes first, so different settings cannot run into the text: "FT-101"
  // gives 8 + 8 + 1 + 6 = 23 bytes.
  std::memcpy(key.data(), &size_, sizeof(double));
  std::memcpy(key.data() + sizeof(double), &width, sizeof(double));
  key[2 * sizeof(double)] = static_cast<char>(mode);
  std::memcpy(key.data() + 2 * sizeof(double) + 1, utf8.data(), utf8.size());
  auto found = lines_.find(key);
  if (found != lines_.end()) return found->second;
  // This must come before the new layout is stored; it ends every Line handed out so far.
  if (lines_.size() >= kMaxLines) Forget();
  PangoLayout* layout = NewLayout();
  pango_layout_set_font_description(layout, font_);
  pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
  if (mode != Mode::kLine) {
    pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_ellipsize(layout, mode == Mode::kFit ? PANGO_ELLIPSIZE_END : PANGO_ELLIPSIZE_NONE);
  }
  const PangoRectangle extents = ExtentsOf(layout);
  return lines_.emplace(std::move(key), Line{layout, extents.width / double(PANGO_SCALE),
                                             extents.height / double(PANGO_SCALE)})
      .first->second;
}

void PdfText::Put(cairo_t* cr, std::string_view utf8, double x, double y, Align align) {
  const Line& line = Shape(utf8);
  double width = align == kLeft ? 0 : line.width;
  // With x = 100 and a width of 30, the text starts at 100, 70 or 85 for left, right or centred.
  cairo_move_to(cr, align == kLeft ? x : align == kRight ? x - width : x - width / 2, y);
  pango_cairo_show_layout(cr, line.layout);
}

void PdfText::Show(cairo_t* cr, const Line& line, double x, double y) {
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, line.layout);
}

PangoLayout* PdfText::NewLayout() const {
  PangoLayout* layout = pango_layout_new(context_);
  pango_layout_set_attributes(layout, attributes_);
  return layout;
}

void PdfText::Forget() {
  // The map holds bare pointers, so clearing it alone would leak the layouts.
  for (auto& [key, line] : lines_) g_object_unref(line.layout);
  lines_.clear();
}

}  // namespace orifice
