// The commands' options, read with CLI11, and their help in the layout of app/help_layout.h,
// written from the options themselves: an option added to a command the ordinary CLI11 way
// (add_option, add_flag, a group of its own) appears in the help, and so in the man page,
// with nothing else to change.
//
// The help of an option: "-o, --output=FILE", or "    --format=FORMAT" with no short name;
// the value's name is the option's type_name when one is given ("FILE" for a file), else N
// for a number and the long name in capitals for a text ("--units=UNITS"). Options of the
// group "" are not shown (the Windows program's PDF options). -h/--help and --version come
// last, in the group "Options".
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/help_layout.h"

namespace orifice {

// What a command's help says besides its options.
struct CommandText {
  std::string name;                   // "orifice batch": its messages begin "orifice batch: "
  std::vector<std::string> usages;    // "orifice batch [OPTION]... [FILE]"
  std::string summary;                // what it does
  std::vector<std::pair<std::string, std::string>> exit_statuses;
  std::string notes;                  // after the options
};

// Gives `app` the program's -h/--help and --version.
void AddHelpAndVersion(CLI::App& app);

// The help page of `app`: `text` and the options of `app`, by group, in the order added.
HelpPage CommandHelpPage(const CLI::App& app, const CommandText& text);

// The help of `app` as text (LayOutHelp).
std::string CommandHelp(const CLI::App& app, const CommandText& text);

// Parses `arguments` (those after the command's name) into `app`. None when the command goes
// on; otherwise the exit status, its text already written: the help or the version on
// standard output (0, or 1 when it cannot be written), a misuse on standard error as
// "orifice batch: why" and "Try 'orifice batch --help' for more information." (2).
std::optional<int> ParseCommand(CLI::App& app, const CommandText& text,
                                std::span<const std::string_view> arguments);

}  // namespace orifice
