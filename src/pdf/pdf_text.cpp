#include "pdf/pdf_text.h"

#include "pdf/pdf_writer.h"

namespace orifice {
namespace {

double WidthOf(PangoLayout* layout) {
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  return logical.width / double(PANGO_SCALE);
}

}  // namespace

PdfText::PdfText(PangoContext* context)
    : context_(context), attributes_(pango_attr_list_new()), font_(pango_font_description_new()) {
  pango_attr_list_insert(attributes_, pango_attr_fallback_new(FALSE));
  pango_font_description_set_family(font_, kSheetFontFamily.data());
  scratch_ = NewLayout();
  SetSize(10);
}

PdfText::~PdfText() {
  Forget();
  g_object_unref(scratch_);
  pango_font_description_free(font_);
  pango_attr_list_unref(attributes_);
}

void PdfText::SetSize(double points) {
  if (points == size_) return;
  size_ = points;
  pango_font_description_set_absolute_size(font_, points * PANGO_SCALE);
  pango_layout_set_font_description(scratch_, font_);
}

const PdfText::Line& PdfText::Shape(std::string_view utf8) {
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

void PdfText::Put(cairo_t* cr, std::string_view utf8, double x, double y, Align align) {
  const Line& line = Shape(utf8);
  double width = align == kLeft ? 0 : line.width;
  cairo_move_to(cr, align == kLeft ? x : align == kRight ? x - width : x - width / 2, y);
  pango_cairo_show_layout(cr, line.layout);
}

void PdfText::Set(std::string_view utf8, double wrap_width, double fit_width) {
  pango_layout_set_text(scratch_, utf8.data(), static_cast<int>(utf8.size()));
  double width = wrap_width > 0 ? wrap_width : fit_width;
  pango_layout_set_width(scratch_, static_cast<int>(width * PANGO_SCALE));
  pango_layout_set_wrap(scratch_, PANGO_WRAP_WORD_CHAR);
  pango_layout_set_ellipsize(scratch_, fit_width > 0 ? PANGO_ELLIPSIZE_END : PANGO_ELLIPSIZE_NONE);
}

double PdfText::Height() const {
  PangoRectangle logical;
  pango_layout_get_extents(scratch_, nullptr, &logical);
  return logical.height / double(PANGO_SCALE);
}

void PdfText::Show(cairo_t* cr, double x, double y) const {
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, scratch_);
}

PangoLayout* PdfText::NewLayout() const {
  PangoLayout* layout = pango_layout_new(context_);
  pango_layout_set_attributes(layout, attributes_);
  return layout;
}

void PdfText::Forget() {
  for (auto& [key, line] : lines_) g_object_unref(line.layout);
  lines_.clear();
}

}  // namespace orifice
