// Drawing one sheet page on an A4 portrait cairo surface (units: points). The layout, from
// the top, inside margins of 15 mm: the title block across the page; below it the printed
// sheet, set in IPAGothic with every character at its printer column; the optional blocks
// (transmitter table and its curve, comparison table, warnings) in a column to the right of
// the sheet when the page has any, the sheet then set smaller to leave them room.
#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <string>

#include "records/page_content.h"

namespace orifice {

inline constexpr double kA4Width = 595.276;   // 210 mm in points
inline constexpr double kA4Height = 841.890;  // 297 mm
inline constexpr double kPageMargin = 42.52;  // 15 mm

// True when pango sets kSheetFontFamily in that font itself, not a fallback; otherwise
// false with *error naming what fontconfig offers instead.
bool CheckSheetFont(PangoFontMap* font_map, std::string* error);

class PageDrawer {
 public:
  // `font_map` must outlive the drawer and have passed CheckSheetFont.
  explicit PageDrawer(PangoFontMap* font_map);
  ~PageDrawer();
  PageDrawer(const PageDrawer&) = delete;
  PageDrawer& operator=(const PageDrawer&) = delete;

  // Draws `page` (checked with CheckSheetPage) on `cr`'s current page; the caller shows the
  // page. False with *error when the blocks beside the sheet do not fit the page.
  bool Draw(cairo_t* cr, const PageContent& page, std::string* error);

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace orifice
