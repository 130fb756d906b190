// The orifice bore calculator: one run, from the banner to the stop.
#include <signal.h>

#include <span>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/batch_command.h"
#include "app/command_line.h"
#include "app/serve_command.h"
#if ORIFICE_PDF
#include "app/pdf_command.h"
#endif
#include "case/orifice_case.h"
#include "console/io.h"
#ifdef _WIN32
#include "platform/windows_console.h"
#include "platform/windows_env.h"
#include "platform/windows_file_system.h"
#include "platform/windows_text.h"
#else
#include "platform/posix_env.h"
#include "platform/posix_file_system.h"
#endif
#include "platform/shift_jis_mapping.h"
#include "platform/standard_text.h"
#include "platform/utf8_console.h"
#include "platform/utf8_printer.h"
#include "deployment.h"
#include "flow/program_flow.h"

namespace {

using orifice::StandardStream;

// The system's files, for the front ends that read and write files.
std::unique_ptr<orifice::FileSystem> SystemFiles() {
#ifdef _WIN32
  return orifice::NewWindowsFileSystem();
#else
  return orifice::NewPosixFileSystem();
#endif
}

// For the file front ends: a closed pipe shows up as a failed write (EPIPE), which ends the
// run quietly, and a file past the process's size limit as one that fails (EFBIG), which ends
// it with its message; neither kills the run before it has removed its temporary files.
void WritesFailInsteadOfSignals() {
#ifndef _WIN32
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
#endif
}

// Prints a message of the command line; a help that cannot be written is a failure.
int Print(StandardStream stream, std::string_view text, int status) {
  bool written = orifice::WriteStandardText(stream, text);
  return status == 0 && !written ? 1 : status;
}

#if !ORIFICE_PDF
// A build without cairo and pango (the Windows program): where the PDF sheets are made instead.
constexpr std::string_view kNoPdf =
    "orifice pdf: the Windows program makes no PDF. Run orifice pdf on Linux with the\n"
    "printer file, or open the case in the web page (orifice serve) and save its print\n"
    "view as a PDF from the browser.\n";
#endif

// The run: the front end the arguments choose. Returns the exit status.
int Run(std::span<const std::string_view> arguments) {
  // The front ends without a dialog are commands of their own.
  if (!arguments.empty() && arguments[0] == "batch") {
    WritesFailInsteadOfSignals();
    return orifice::RunBatchCommand(arguments.subspan(1), *SystemFiles());
  }
  if (!arguments.empty() && arguments[0] == "pdf") {
#if ORIFICE_PDF
    WritesFailInsteadOfSignals();
    return orifice::RunPdfCommand(arguments.subspan(1), *SystemFiles());
#else
    return Print(StandardStream::kError, kNoPdf, orifice::kMisuseExitStatus);
#endif
  }
  if (!arguments.empty() && arguments[0] == "serve") {
    return orifice::RunServeCommand(std::span(arguments).subspan(1));
  }
  orifice::CommandLine command_line = orifice::ParseCommandLine(arguments);
  switch (command_line.action) {
    case orifice::CommandLine::Action::kHelp:
    case orifice::CommandLine::Action::kVersion:
      return Print(StandardStream::kOutput, command_line.message, 0);
    case orifice::CommandLine::Action::kMisuse:
      return Print(StandardStream::kError, command_line.message, orifice::kMisuseExitStatus);
    case orifice::CommandLine::Action::kRun:
      break;
  }
  bool utf8_console = command_line.utf8_console;
  bool console_converts = false;
#ifdef _WIN32
  // Windows Terminal draws the Shift-JIS mode's one-column characters (Greek, box drawing) in
  // one cell: there the dialog speaks UTF-8 by itself. Redirected streams keep their bytes.
  if (orifice::InWindowsTerminal()) utf8_console = true;
  // A console shows the program's Shift-JIS as characters, through the mapping.
  console_converts = orifice::IsConsoleStream(1) || orifice::IsConsoleStream(2);
#endif
  constexpr bool kUtf8Printer =
      orifice::deployment::kPrinterEncoding == orifice::deployment::PrinterEncoding::kUtf8;
  if ((utf8_console || kUtf8Printer || console_converts) && !orifice::ShiftJisMappingAvailable()) {
    return Print(StandardStream::kError, "orifice: the system cannot convert between CP932 and UTF-8\n",
                 orifice::kMisuseExitStatus);
  }

  // The platform, then the printer's encoding, then the console's: each layer converts only
  // the device it is about.
#ifdef _WIN32
  std::unique_ptr<orifice::Env> system = orifice::NewWindowsEnv(
      orifice::deployment::kPrinter,
      utf8_console ? orifice::ConsoleEncoding::kUtf8 : orifice::ConsoleEncoding::kShiftJis);
#else
  // A closed pipe shows up as a failed write, which ends the run quietly.
  signal(SIGPIPE, SIG_IGN);
  std::unique_ptr<orifice::Env> system = orifice::NewPosixEnv(orifice::deployment::kPrinter);
#endif
  orifice::Env* env = system.get();
  std::unique_ptr<orifice::Utf8PrinterEnv> printer;
  if (kUtf8Printer) env = (printer = std::make_unique<orifice::Utf8PrinterEnv>(env)).get();
  std::unique_ptr<orifice::Utf8Console> console;
  if (utf8_console) env = (console = std::make_unique<orifice::Utf8Console>(env)).get();

  orifice::Io io(env);
  orifice::OrificeCase c;
  return io.EndRun(orifice::RunCalculator(io, c));
}

}  // namespace

#ifdef _WIN32
// The arguments as Windows has them, in UTF-16 (wmain, -municode), taken on as UTF-8: a file
// name in any script reaches the file system whole, whatever the ANSI code page.
int wmain(int argc, wchar_t** argv) {
  orifice::UseBinaryStandardStreams();
  std::vector<std::string> utf8;
  for (int i = 1; i < argc; ++i) utf8.push_back(orifice::Utf8FromWide(argv[i]));
  std::vector<std::string_view> arguments(utf8.begin(), utf8.end());
  int status = Run(arguments);
  // A window made for the calculator alone closes as it ends: it waits until it has been
  // read. The commands without a dialog never wait: a scheduled task runs them in a console
  // of its own that nobody sees, and must end.
  const bool command = !arguments.empty() && (arguments[0] == "batch" || arguments[0] == "pdf");
  if (!command) orifice::WaitForKeyInOwnWindow();
  return status;
}
#else
int main(int argc, char** argv) {
  std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  return Run(arguments);
}
#endif
