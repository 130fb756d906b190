// The command line of the calculator. Without arguments the program is the calculator and
// nothing else; the options only add a UTF-8 console and the usual --help and --version.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace orifice {

struct CommandLine {
  enum class Action {
    kRun,      // start the calculator
    kHelp,     // print `message` on standard output, exit 0
    kVersion,  // print `message` on standard output, exit 0
    kMisuse,   // print `message` on standard error, exit 2; nothing else happens
  };
  Action action = Action::kRun;
  bool utf8_console = false;  // --utf8
  std::string message;        // what to print for kHelp, kVersion and kMisuse
};

// The exit status of a command line that cannot be obeyed.
inline constexpr int kMisuseExitStatus = 2;

// What a build of the program has that its help speaks of.
struct ProgramBuild {
  bool pdf_sheets = true;        // orifice pdf and batch --pdf (cairo and pango)
  bool windows_console = false;  // the Windows program: --utf8 by itself in Windows Terminal
};

// This program's build.
ProgramBuild ThisBuild();

// Reads the arguments after the program name, left to right: --help and --version act where
// they stand, so "--help --bogus" shows the help and "--bogus --help" is a misuse. The help
// shows what `build` has, and nothing it lacks.
CommandLine ParseCommandLine(std::span<const std::string_view> arguments,
                             const ProgramBuild& build = ThisBuild());

}  // namespace orifice
