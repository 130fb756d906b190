// The help of every command in one layout, GNU's: "Usage:" first, then what the command does,
// its options by group (a term at column 2, its description at column kHelpColumn, wrapped),
// its exit statuses and notes; every line within kHelpWidth columns, ASCII only, so that it
// reads the same on any terminal. tools/make_man_page.py reads this layout back into
// orifice.1, so the man page holds exactly what the help says.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orifice {

inline constexpr size_t kHelpWidth = 80;
inline constexpr size_t kHelpColumn = 28;

// One line of a list: "  -o, --output=FILE" and what it means.
struct HelpEntry {
  std::string term;         // without the indentation: "-o, --output=FILE"
  std::string description;  // one paragraph; wrapped by the layout
};

struct HelpSection {
  std::string heading;  // "Options", "PDF sheets": written "Options:"
  std::vector<HelpEntry> entries;
};

struct HelpPage {
  std::vector<std::string> usages;  // "orifice batch [OPTION]... [FILE]": the first after
                                    // "Usage: ", the others after "  or:  "
  std::string summary;              // what the command does: paragraphs, blank-line separated
  std::vector<HelpSection> sections;
  std::vector<std::pair<std::string, std::string>> exit_statuses;  // {"0", "every case..."}
  std::string notes;                // after everything: paragraphs, blank-line separated
};

// The page as text: each paragraph and description wrapped at blanks to kHelpWidth (a word
// longer than a line is cut), a line end after every line.
std::string LayOutHelp(const HelpPage& page);

// `text` wrapped to lines of at most `width` columns, every line after the first (and the
// first too, unless `first_indent` is given) starting with `indent` blanks; each line ends
// with a line end. A line end in `text` starts a new line.
std::string WrapParagraph(std::string_view text, size_t indent, size_t width,
                          size_t first_indent);

}  // namespace orifice
