#include "app/command_line.h"

#include "app/help_layout.h"

#include "report/program_version.h"

namespace orifice {
namespace {

HelpPage TopLevelHelp(const ProgramBuild& build) {
  HelpPage page;
  page.usages = {"orifice [--utf8]", "orifice batch [OPTION]... [FILE]"};
  if (build.pdf_sheets) page.usages.push_back("orifice pdf -o FILE [OPTION]... [FILE]");
  page.usages.push_back("orifice serve [OPTION]...");
  page.summary =
      "Size the bore of an orifice plate for a liquid flow stated at a reference state "
      "(version 4.61): the dialog on the console, the sheet to the printer or the screen.";
  HelpSection commands{"Commands", {}};
  commands.entries.push_back({"batch", "size every case of a case file"});
  if (build.pdf_sheets) commands.entries.push_back({"pdf", "make a PDF of the sheets in a printer file"});
  commands.entries.push_back({"serve", "the calculator as a web page on this machine"});
  std::string utf8 =
      "talk UTF-8 to the terminal instead of Shift-JIS, the screens and the typed lines "
      "converted, the columns aligned";
  if (build.windows_console) {
    utf8 += "; in Windows Terminal (WT_SESSION set) by itself, unless input or output is "
            "redirected";
  }
  HelpSection options{"Options", {}};
  options.entries.push_back({"    --utf8", utf8});
  options.entries.push_back({"-h, --help", "show this help and exit"});
  options.entries.push_back({"    --version", "show the program's name and version and exit"});
  page.sections = {commands, options};
  page.exit_statuses = {
      {"0", "the run ended at the last menu's Stop"},
      {"1", "an input error ended the run, or the console could not be written"},
      {"2", "the command line was wrong"}};
  page.notes =
      "Each command has a --help of its own. Without --utf8 the console is Shift-JIS, byte "
      "for byte. Answer a pause with an empty line, or with a command line to run it first. "
      "The printer is fixed when the program is built: docs/terminal-and-printer.md.";
  if (!build.pdf_sheets) {
    page.notes += " This program makes no PDF: see docs/pdf-sheets.md for what to do instead.";
  }
  return page;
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
    } else if (argument == "--help" || argument == "-h") {
      command_line.action = CommandLine::Action::kHelp;
      command_line.message = LayOutHelp(TopLevelHelp(build));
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
