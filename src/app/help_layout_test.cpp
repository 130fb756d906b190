/*
 * Pins the help layout down in three ways: a table of small wrapping cases, one whole page
 * compared character by character, and a long description checked by the shape of its lines
 * instead of its exact text. The tests share no state.
 */
#include "app/help_layout.h"

#include <gtest/gtest.h>

namespace orifice {
namespace {

TEST(HelpLayoutTest, WrapsAtBlanksWithinTheWidth) {
  // Each row is one call and its result. Width 7 is exactly the length of "one two", so that row
  // shows that a line may fill the width.
  struct Case {
    std::string_view text;
    size_t indent, width, first_indent;
    std::string_view wrapped;
  } cases[] = {
      {"one two three", 0, 80, 0, "one two three\n"},
      {"one two three", 0, 7, 0, "one two\nthree\n"},
      {"one two three", 4, 11, 0, "one two\n    three\n"},
      {"one two three", 4, 11, 2, "  one two\n    three\n"},
      {"a\nb c", 2, 80, 0, "a\n  b c\n"},               // a line end starts a line
      {"  spaced   out  ", 0, 80, 0, "spaced out\n"},   // runs of blanks are one
      {"abcdefghij", 0, 4, 0, "abcd\nefgh\nij\n"},      // a word wider than a line is cut
      {"", 0, 80, 0, "\n"},
  };
  for (const Case& c : cases) {
    // The input is streamed so that a failure names its row.
    EXPECT_EQ(WrapParagraph(c.text, c.indent, c.width, c.first_indent), c.wrapped) << c.text;
  }
}

TEST(HelpLayoutTest, LaysOutUsageSectionsStatusesAndNotes) {
  HelpPage page;
  page.usages = {"prog [OPTION]... [FILE]", "prog --help"};
  page.summary = "Do a thing.\n\nAnd another.";
  // The first term ends at column 19 and leaves room before column 28; the second ends at 37, so
  // its description moves to the next line. "Empty" has no entries, and the expected text lacks
  // even its heading.
  page.sections = {{"Options",
                    {{"-o, --output=FILE", "where it goes"},
                     {"    --a-very-long-option-name=VALUE", "its description"}}},
                   {"Empty", {}}};
  page.exit_statuses = {{"0", "fine"}, {"2", "misuse"}};
  page.notes = "See the docs.";
  EXPECT_EQ(LayOutHelp(page),
            "Usage: prog [OPTION]... [FILE]\n"
            "  or:  prog --help\n"
            "Do a thing.\n"
            "\n"
            "And another.\n"
            "\n"
            "Options:\n"
            "  -o, --output=FILE         where it goes\n"
            "      --a-very-long-option-name=VALUE\n"
            "                            its description\n"
            "\n"
            "Exit status:\n"
            "  0   fine\n"
            "  2   misuse\n"
            "\n"
            "See the docs.\n");
}

// However long a description, every line stays within the width, and its continuation lines
// start at the description's column.
TEST(HelpLayoutTest, LongDescriptionsKeepTheirColumn) {
  HelpPage page;
  std::string words;
  // About 410 characters with a blank at the end, against 52 columns of room for a description:
  // enough for several continuation lines.
  for (int i = 0; i < 60; ++i) words += "word" + std::to_string(i) + " ";
  page.sections = {{"Options", {{"    --x=N", words}}}};
  const std::string help = LayOutHelp(page);
  size_t start = help.find("--x=N");
  for (size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1) {
    EXPECT_LE(end - start, kHelpWidth);
    // Leaves out the line that holds the term, since only the lines after it start with blanks up
    // to the description's column.
    if (start > help.find("--x=N")) {
      EXPECT_EQ(help.substr(start, kHelpColumn), std::string(kHelpColumn, ' '));
    }
  }
  // The last word is still there, so wrapping dropped nothing off the end.
  EXPECT_NE(help.find("word59"), std::string::npos);
}

}  // namespace
}  // namespace orifice
