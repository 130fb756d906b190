// Bytes through file descriptors, the same on a POSIX system and on Windows (whose C runtime
// has descriptors too): what PosixEnv, WindowsEnv and the system files share.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/env.h"

namespace orifice {

// Writes all of `bytes` to `fd`, again after an interrupted or partial write. False, with
// *error_number (errno), when a write fails.
bool WriteAll(int fd, std::string_view bytes, int* error_number);

// Closes `fd`: 0, or -1 with errno.
int CloseDescriptor(int fd);

// A printer destination on `fd`, an open file or device that it owns and closes. Failures are
// "NAME: why" (strerror).
std::unique_ptr<PrinterPort> NewDescriptorPrinter(int fd, std::string name);

// One line of input as Env::ReadLine reads it, its bytes taken from `next_byte` one at a time
// (which returns 1 with a byte, 0 at the end of the input, -1 when it cannot be read): up to
// the LF, a CR before it dropped, at most InputLine::kMaxKeptBytes kept.
LineStatus ReadLineFrom(const std::function<int(char*)>& next_byte, InputLine* line);

// Standard output (descriptor 1) through a buffer, written out once it holds 64 KiB and on
// Flush; standard error (descriptor 2) written at once, unbuffered. Once a write to standard
// output fails the output is lost: later bytes are dropped and OutputLost() is true. The
// owner flushes before it goes.
class StandardStreams {
 public:
  void Write(std::string_view bytes);
  void Flush();
  bool OutputLost() const { return lost_; }
  void WriteError(std::string_view bytes);

 private:
  std::string buffer_;
  bool lost_ = false;
};

}  // namespace orifice
