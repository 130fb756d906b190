// The orifice bore calculator: one run, from the banner to the stop.
#include <signal.h>
#include <stdio.h>

#include <span>
#include <memory>
#include <string_view>
#include <vector>

#include "app/batch_command.h"
#include "app/command_line.h"
#if ORIFICE_PDF
#include "app/pdf_command.h"
#endif
#include "case/orifice_case.h"
#include "console/io.h"
#ifdef _WIN32
#include "platform/windows_env.h"
#include "platform/windows_file_system.h"
#else
#include "platform/posix_env.h"
#include "platform/posix_file_system.h"
#endif
#include "platform/shift_jis_mapping.h"
#include "platform/utf8_console.h"
#include "platform/utf8_printer.h"
#include "deployment.h"
#include "flow/program_flow.h"

namespace {

// The system's files, for the front ends that read and write files.
std::unique_ptr<orifice::FileSystem> SystemFiles() {
#ifdef _WIN32
  return orifice::NewWindowsFileSystem();
#else
  return orifice::NewPosixFileSystem();
#endif
}

// Prints a message of the command line; a help that cannot be written is a failure.
int Print(FILE* stream, std::string_view text, int status) {
  fwrite(text.data(), 1, text.size(), stream);
  bool written = fflush(stream) == 0;
  return status == 0 && !written ? 1 : status;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  orifice::UseBinaryStandardStreams();
#endif
  std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  // The front ends without a dialog are commands of their own.
  if (!arguments.empty() && arguments[0] == "batch") {
    return orifice::RunBatchCommand(std::span(arguments).subspan(1), *SystemFiles());
  }
  if (!arguments.empty() && arguments[0] == "pdf") {
#if ORIFICE_PDF
    return orifice::RunPdfCommand(std::span(arguments).subspan(1), *SystemFiles());
#else
    return Print(stderr,
                 "orifice pdf: this build makes no PDF sheets (cairo and pango are not part of "
                 "it);\nrun orifice pdf on Linux with the printer file\n",
                 orifice::kMisuseExitStatus);
#endif
  }
  orifice::CommandLine command_line = orifice::ParseCommandLine(arguments);
  switch (command_line.action) {
    case orifice::CommandLine::Action::kHelp:
    case orifice::CommandLine::Action::kVersion:
      return Print(stdout, command_line.message, 0);
    case orifice::CommandLine::Action::kMisuse:
      return Print(stderr, command_line.message, orifice::kMisuseExitStatus);
    case orifice::CommandLine::Action::kRun:
      break;
  }
  constexpr bool kUtf8Printer =
      orifice::deployment::kPrinterEncoding == orifice::deployment::PrinterEncoding::kUtf8;
  if ((command_line.utf8_console || kUtf8Printer) && !orifice::ShiftJisMappingAvailable()) {
    return Print(stderr, "orifice: the system cannot convert between CP932 and UTF-8\n",
                 orifice::kMisuseExitStatus);
  }

  // The platform, then the printer's encoding, then the console's: each layer converts only
  // the device it is about.
#ifdef _WIN32
  std::unique_ptr<orifice::Env> system = orifice::NewWindowsEnv(
      orifice::deployment::kPrinter, command_line.utf8_console ? orifice::ConsoleEncoding::kUtf8
                                                               : orifice::ConsoleEncoding::kShiftJis);
#else
  // A closed pipe shows up as a failed write, which ends the run quietly.
  signal(SIGPIPE, SIG_IGN);
  std::unique_ptr<orifice::Env> system = orifice::NewPosixEnv(orifice::deployment::kPrinter);
#endif
  orifice::Env* env = system.get();
  std::unique_ptr<orifice::Utf8PrinterEnv> printer;
  if (kUtf8Printer) env = (printer = std::make_unique<orifice::Utf8PrinterEnv>(env)).get();
  std::unique_ptr<orifice::Utf8Console> console;
  if (command_line.utf8_console) env = (console = std::make_unique<orifice::Utf8Console>(env)).get();

  orifice::Io io(env);
  orifice::OrificeCase c;
  return io.EndRun(orifice::RunCalculator(io, c));
}
