// What a page must be before it is drawn: texts that pango can set, a date in the form the
// title block promises, a page number within the document's pages, tables whose rows match
// their columns.
#pragma once

#include <string>

#include "fields/iso_date.h"
#include "records/page_content.h"

namespace orifice {

// The widest printed line a page takes: a wide line printer's 136 columns, and some more.
inline constexpr size_t kMaxSheetColumns = 160;


// True when `page` can be drawn; otherwise false with *error naming the field at fault
// ("title block: date ...", "comparison row 3 ..."). Every text of the page but its
// Shift-JIS lines must be UTF-8 without control characters; the lines must fit one form
// (kFormLength lines of at most kMaxSheetColumns columns, no control bytes).
bool CheckSheetPage(const PageContent& page, std::string* error);

}  // namespace orifice
