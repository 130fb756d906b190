#include "app/command_line.h"

#include <vector>

#include <gtest/gtest.h>

namespace orifice {
namespace {

using Action = CommandLine::Action;

TEST(CommandLineTest, ChoosesWhatTheRunDoes) {
  struct Case {
    std::vector<std::string_view> arguments;
    Action action;
    bool utf8;
    std::string_view message_holds;  // a part of the message, empty for none
  } cases[] = {
      {{}, Action::kRun, false, ""},
      {{"--utf8"}, Action::kRun, true, ""},
      {{"--utf8", "--utf8"}, Action::kRun, true, ""},
      {{"--utf8", "--"}, Action::kRun, true, ""},
      {{"--help"}, Action::kHelp, false, "Usage: orifice [--utf8]\n"},
      {{"-h"}, Action::kHelp, false, "Usage: orifice [--utf8]\n"},
      {{"--utf8", "--help"}, Action::kHelp, true, "--version"},
      {{"--help"}, Action::kHelp, false, "  or:  orifice pdf -o FILE [OPTION]... [FILE]\n"},
      {{"--help"}, Action::kHelp, false, "  or:  orifice serve [OPTION]...\n"},
      {{"--help"}, Action::kHelp, false, "\nExit status:\n  0   "},
      {{"--help", "--bogus"}, Action::kHelp, false, "Usage:"},
      {{"--version"}, Action::kVersion, false, "orifice 4.61\n"},
      {{"--bogus"}, Action::kMisuse, false, "orifice: unknown option '--bogus'\n"},
      {{"--bogus", "--help"}, Action::kMisuse, false, "unknown option '--bogus'"},
      {{"--utf8=yes"}, Action::kMisuse, true, "unknown option '--utf8=yes'"},
      {{"-u"}, Action::kMisuse, false, "unknown option '-u'"},
      {{"PRN"}, Action::kMisuse, false, "unexpected argument 'PRN'"},
      {{"-"}, Action::kMisuse, false, "unexpected argument '-'"},
      {{""}, Action::kMisuse, false, "unexpected argument ''"},
      {{"--", "--help"}, Action::kMisuse, false, "unexpected argument '--help'"},
  };
  for (const Case& c : cases) {
    CommandLine command_line = ParseCommandLine(c.arguments, ProgramBuild{});
    std::string shown = testing::PrintToString(c.arguments);
    EXPECT_EQ(command_line.action, c.action) << shown;
    if (c.action == Action::kRun) {
      EXPECT_EQ(command_line.utf8_console, c.utf8) << shown;
      EXPECT_EQ(command_line.message, "") << shown;
    } else {
      EXPECT_NE(command_line.message.find(c.message_holds), std::string::npos)
          << shown << ": " << command_line.message;
    }
    if (c.action == Action::kMisuse) {
      EXPECT_NE(command_line.message.find("Try 'orifice --help'"), std::string::npos) << shown;
    }
  }
}

// Every build's help: Linux's, the Windows program's, and the others a build could be.
const ProgramBuild kBuilds[] = {{true, false}, {false, true}, {true, true}, {false, false}};

// Within 80 columns, ASCII, and no longer than a terminal's screen of today (with the commands
// and the exit statuses it no longer fits the 24 lines of old).
TEST(CommandLineTest, HelpFitsOneScreenInAscii) {
  for (const ProgramBuild& build : kBuilds) {
    std::string help = ParseCommandLine(std::vector<std::string_view>{"--help"}, build).message;
    int lines = 0;
    size_t start = 0;
    for (size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1) {
      ++lines;
      EXPECT_LE(end - start, 80u) << help.substr(start, end - start);
    }
    EXPECT_EQ(start, help.size()) << "the help ends with a line end";
    EXPECT_LE(lines, 36);
    EXPECT_EQ(help.rfind("Usage: ", 0), 0u);
    for (char ch : help) EXPECT_LT(static_cast<unsigned char>(ch), 0x80);
  }
}

// A build without PDF does not offer the command; the Windows program says that Windows
// Terminal gets --utf8 by itself.
TEST(CommandLineTest, HelpShowsWhatTheBuildHasAndNothingElse) {
  for (const ProgramBuild& build : kBuilds) {
    std::string help = ParseCommandLine(std::vector<std::string_view>{"--help"}, build).message;
    SCOPED_TRACE(help);
    EXPECT_EQ(help.find("orifice pdf") != std::string::npos, build.pdf_sheets);
    EXPECT_EQ(help.find("makes no PDF") != std::string::npos, !build.pdf_sheets);
    EXPECT_EQ(help.find("in Windows Terminal (WT_SESSION set)") != std::string::npos,
              build.windows_console);
    EXPECT_NE(help.find("Usage: orifice [--utf8]"), std::string::npos);
    EXPECT_NE(help.find("orifice batch [OPTION]... [FILE]"), std::string::npos);
  }
}

}  // namespace
}  // namespace orifice
