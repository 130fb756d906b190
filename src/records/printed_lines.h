// What a line printer puts on paper from the bytes it is sent: pages of printed lines. The
// printer's own controls are obeyed as the calculator uses them: CR LF ends a line, FF ejects
// the page (the BS SP CR after it leave nothing), TAB moves to the next multiple of 8
// columns, a line printed over with CR keeps the last character struck in each column.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "case/orifice_case.h"

namespace orifice {

// Lines on one form of continuous paper (11 inches at 6 lines an inch): a printout that runs
// longer goes on over the next form, as on the printer.
inline constexpr size_t kFormLength = 66;

// The pages that `sjis` prints, in order. Each page's lines are Shift-JIS with the trailing
// blanks dropped; empty lines above the text stay (they place it on the page), empty lines
// after it do not. A page with no printed character (nothing but line ends, blanks or
// controls between two page ejects) is not a page.
std::vector<std::vector<std::string>> PrintedPages(std::string_view sjis);

// The printed lines of the calculation sheet of `c` as the first sheet on a printer:
// exactly the printer's page without its eject.
std::vector<std::string> PrintedSheetLines(const OrificeCase& c);

}  // namespace orifice
