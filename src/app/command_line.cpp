#include "app/command_line.h"

#include "report/program_version.h"

namespace orifice {
namespace {

// ASCII only: it must read the same on any terminal, whatever its encoding.
std::string Usage(const ProgramBuild& build) {
  std::string usage =
      "Usage: orifice [--utf8]\n"
      "       orifice batch [OPTIONS] FILE   size every case of a case file (see\n"
      "                                      orifice batch --help)\n";
  if (build.pdf_sheets) {
    usage += "       orifice pdf [PRINTERFILE] -o FILE  sheets as PDF (see orifice pdf --help)\n";
  }
  usage += "       orifice serve [OPTIONS]        the calculator as a local web page\n";
  usage +=
      "       orifice --help | --version\n"
      "\n"
      "Sizes the bore of an orifice plate for a liquid flow stated at a reference\n"
      "state (version 4.61). The dialog runs on the console; the calculation sheet\n"
      "goes to the printer or to the screen, as the first question decides.\n"
      "\n"
      "  --utf8     talk UTF-8 to the terminal instead of Shift-JIS: the screens are\n"
      "             converted on their way out and typed lines on their way in; the\n"
      "             columns stay aligned (a full-width character is two columns wide)\n";
  if (build.windows_console) {
    usage +=
        "             In Windows Terminal (WT_SESSION set) the dialog picks --utf8 by\n"
        "             itself, unless its input or output is redirected.\n";
  }
  usage +=
      "  --help     show this help and exit\n"
      "  --version  show the program name and version and exit\n"
      "\n"
      "Without --utf8 the console is Shift-JIS, byte for byte. Answer a pause with an\n"
      "empty line to go on, or with a command line to run it first. The printer\n"
      "destination and its encoding are fixed when the program is built; see\n"
      "docs/terminal-and-printer.md.\n";
  if (!build.pdf_sheets) {
    usage += "This program makes no PDF: see docs/pdf-sheets.md for what to do instead.\n";
  }
  return usage;
}

CommandLine Misuse(std::string text) {
  CommandLine command_line;
  command_line.action = CommandLine::Action::kMisuse;
  command_line.message = "orifice: " + text + "\nTry 'orifice --help' for more information.\n";
  return command_line;
}

}  // namespace

ProgramBuild ThisBuild() {
  ProgramBuild build;
#if !ORIFICE_PDF
  build.pdf_sheets = false;
#endif
#ifdef _WIN32
  build.windows_console = true;
#endif
  return build;
}

CommandLine ParseCommandLine(std::span<const std::string_view> arguments, const ProgramBuild& build) {
  CommandLine command_line;
  bool options_ended = false;
  for (std::string_view argument : arguments) {
    if (!options_ended && argument == "--") {
      options_ended = true;
    } else if (options_ended || argument.empty() || argument[0] != '-' || argument == "-") {
      return Misuse("unexpected argument '" + std::string(argument) +
                    "'; the calculator takes none (the commands are batch and pdf)");
    } else if (argument == "--utf8") {
      command_line.utf8_console = true;
    } else if (argument == "--help") {
      command_line.action = CommandLine::Action::kHelp;
      command_line.message = Usage(build);
      return command_line;
    } else if (argument == "--version") {
      command_line.action = CommandLine::Action::kVersion;
      command_line.message = std::string(kProgramNameAndVersion) + "\n";
      return command_line;
    } else {
      return Misuse("unknown option '" + std::string(argument) + "'");
    }
  }
  return command_line;
}

}  // namespace orifice
