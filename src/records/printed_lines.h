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

// A line printer fed Shift-JIS bytes as they come, in pieces of any size, giving out each
// page as soon as it is printed: a printout of any length is read in the memory of one page.
// Each page's lines are Shift-JIS with the trailing blanks dropped; empty lines above the
// text stay (they place it on the page), empty lines after it do not. A page with no printed
// character (nothing but line ends, blanks or controls between two page ejects) is not a
// page.
class LinePrinter {
 public:
  // Prints the next bytes (a double-byte character cut by the end of a piece is whole with
  // the next).
  void Feed(std::string_view sjis);
  // The end of the bytes: the page being printed is ejected.
  void Finish();
  // Takes out the oldest page printed and not yet taken; false when there is none.
  bool TakePage(std::vector<std::string>* page);

  // The bytes fed since the paper last moved to a new page (a page eject, or the end of a
  // form): what one page of the printout has taken so far.
  size_t bytes_on_page() const { return bytes_on_page_; }
  // The pages printed so far, taken or not.
  size_t pages() const { return printed_; }

 private:
  void Strike(std::string_view character);
  // Printable characters one after another, none of them a control.
  void StrikeRun(std::string_view run);
  void LineFeed();
  void FormFeed();

  std::vector<std::vector<std::string>> pages_;  // printed, not yet taken (oldest first)
  size_t taken_ = 0;                             // pages_[0, taken_) are taken
  std::vector<std::string> page_;
  std::string line_;
  size_t column_ = 0;
  size_t bytes_on_page_ = 0;
  size_t printed_ = 0;
  char lead_ = 0;  // a lead byte that waits for its trail byte in the next piece
  bool has_lead_ = false;
};

// The pages that `sjis` prints, in order (a LinePrinter fed all of it).
std::vector<std::vector<std::string>> PrintedPages(std::string_view sjis);

// The printed lines of the calculation sheet of `c` as the first sheet on a printer:
// exactly the printer's page without its eject.
std::vector<std::string> PrintedSheetLines(const OrificeCase& c);

}  // namespace orifice
