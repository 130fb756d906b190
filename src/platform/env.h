// The platform under the console conventions: standard input and output, the printer
// destination and the command interpreter. Its kinds: the real one of each system
// (NewPosixEnv, posix_env.h; NewWindowsEnv, windows_env.h), the UTF-8 decorators around
// another Env (Utf8Console converts the console, Utf8PrinterEnv the printer), and FakeEnv
// (tests/support), which scripts the input, captures every byte and injects faults.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace orifice {

// One line of standard input, its line end (LF, or CR LF) removed.
struct InputLine {
  std::string bytes;   // the first kMaxKeptBytes bytes of the line
  char last_byte = 0;  // the line's real last byte (before the line end); 0 for an empty line
  static constexpr size_t kMaxKeptBytes = 4096;
};

enum class LineStatus { kLine, kEnd, kError };

// Where printed bytes go. Write returns false, and sets *error, when the bytes could not all
// be delivered.
class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  virtual bool Write(std::string_view bytes, std::string* error) = 0;
  // Ends the delivery (closes the file, waits for a spooler command). False on failure.
  virtual bool Close(std::string* error) = 0;
  // True for a print spooler command, which prints what it was given when its input ends:
  // every sheet is then a job of its own, closed (and its exit status seen) at once.
  virtual bool TakesJobs() const { return false; }
};

class Env {
 public:
  virtual ~Env() = default;

  // Reads one line. kEnd when no byte at all was left, kError when the input cannot be read.
  // Never reads past the line's end, so a command run from a pause finds the rest of the input.
  virtual LineStatus ReadLine(InputLine* line) = 0;

  // Console output (standard output), buffered until Flush. Once a write has failed (closed
  // descriptor, broken pipe) OutputLost stays true and later bytes are dropped.
  virtual void Write(std::string_view bytes) = 0;
  virtual void Flush() = 0;
  virtual bool OutputLost() const = 0;

  // Standard error, unbuffered.
  virtual void WriteError(std::string_view bytes) = 0;

  // Opens the printer destination for appending. Null, with *error set, when it cannot.
  virtual std::unique_ptr<PrinterPort> OpenPrinter(std::string* error) = 0;
  // A short name of the printer destination for messages ("PRN", "|lp").
  virtual std::string PrinterName() const = 0;

  // Runs a command line through the command interpreter and waits for it; its outcome is not
  // examined. Console output is flushed first by the caller.
  virtual void RunCommand(const std::string& command_line) = 0;
};

}  // namespace orifice
