#include "app/command_options.h"

#include <gtest/gtest.h>

#include "app/encoding_option.h"

namespace orifice {
namespace {

CommandText Text() {
  CommandText text;
  text.name = "orifice test";
  text.usages = {"orifice test [OPTION]... [FILE]"};
  text.summary = "Test a thing.";
  text.exit_statuses = {{"0", "fine"}};
  return text;
}

// Options added the ordinary CLI11 way get the layout's terms and value names; a hidden group
// is left out; -h/--help and --version come last.
TEST(CommandOptionsTest, HelpIsWrittenFromTheOptions) {
  CLI::App app("", "orifice test");
  AddHelpAndVersion(app);
  std::string file, text, delimiter, hidden;
  int count = 0;
  unsigned lines = 0;
  bool flag = false;
  app.add_option("FILE", file, "the file")->type_name("FILE");
  app.add_option("-o,--output", text, "the output")->type_name("FILE");
  app.add_option("--delimiter", delimiter, "the delimiter");
  app.add_option("--max-errors", count, "at most so many")->check(CLI::Range(0, 9));
  app.add_option("--header-line", lines, "the header's line");
  app.add_flag("-q,--quiet", flag, "say less");
  app.add_option("--secret", hidden, "not shown")->group("");
  app.add_option("--pdf", hidden, "a PDF")->group("PDF sheets")->type_name("FILE");
  EXPECT_EQ(CommandHelp(app, Text()),
            "Usage: orifice test [OPTION]... [FILE]\n"
            "Test a thing.\n"
            "\n"
            "Arguments:\n"
            "  FILE                      the file\n"
            "\n"
            "Options:\n"
            "  -o, --output=FILE         the output\n"
            "      --delimiter=DELIMITER\n"
            "                            the delimiter\n"
            "      --max-errors=N        at most so many\n"
            "      --header-line=N       the header's line\n"
            "  -q, --quiet               say less\n"
            "  -h, --help                show this help and exit\n"
            "      --version             show the program's name and version and exit\n"
            "\n"
            "PDF sheets:\n"
            "      --pdf=FILE            a PDF\n"
            "\n"
            "Exit status:\n"
            "  0   fine\n");
}

TEST(CommandOptionsTest, ParsesOrEndsWithTheStatusOfHelpVersionAndMisuse) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::optional<int> status;
  } cases[] = {
      {{"a.csv"}, std::nullopt},
      {{"--encoding", "SJIS", "a.csv"}, std::nullopt},
      {{"--bogus"}, 2},
      {{"--encoding", "latin1"}, 2},
      {{"--encoding", "auto"}, 2},  // not one this option takes
      {{"a.csv", "b.csv"}, 2},
  };
  for (const Case& c : cases) {
    CLI::App app("", "orifice test");
    AddHelpAndVersion(app);
    std::string file;
    EncodingName encoding = EncodingName::kUtf8;
    app.add_option("FILE", file, "the file");
    AddEncodingOption(app, "--encoding", &encoding, {EncodingName::kUtf8, EncodingName::kCp932},
                      "its encoding");
    EXPECT_EQ(ParseCommand(app, Text(), c.arguments), c.status) << testing::PrintToString(c.arguments);
    if (!c.status) {
      EXPECT_EQ(file, "a.csv");
      EXPECT_EQ(encoding, c.arguments.size() == 3 ? EncodingName::kCp932 : EncodingName::kUtf8);
    }
  }
}

TEST(CommandOptionsTest, EveryEncodingHasOneNameAndItsSynonyms) {
  struct Case {
    std::string_view typed;
    std::optional<EncodingName> name;
  } cases[] = {
      {"auto", EncodingName::kAuto},       {"UTF-8", EncodingName::kUtf8},
      {"utf8", EncodingName::kUtf8},       {"cp932", EncodingName::kCp932},
      {"CP932", EncodingName::kCp932},     {"shift-jis", EncodingName::kCp932},
      {"Shift_JIS", EncodingName::kCp932}, {"sjis", EncodingName::kCp932},
      {"windows-31j", EncodingName::kCp932}, {"latin1", std::nullopt},
      {"utf-16", std::nullopt},            {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadEncodingName(c.typed), c.name) << c.typed;
  for (EncodingName name : {EncodingName::kAuto, EncodingName::kUtf8, EncodingName::kCp932}) {
    EXPECT_EQ(ReadEncodingName(EncodingNameText(name)), name);
  }
}

}  // namespace
}  // namespace orifice
