// Input and output files on an open descriptor, the same on a POSIX system and on Windows
// (whose C runtime has descriptors too): what both system file systems use for a file they
// opened and for standard input and output. Reasons of failures are strerror's.
#pragma once

#include <memory>
#include <string>

#include "platform/input_file.h"
#include "platform/output_file.h"

namespace orifice {

// Reads `fd` as it comes; closes it at the end when `owns_fd`.
std::unique_ptr<InputFile> NewDescriptorInput(int fd, bool owns_fd);

// An output written in place on `fd` (standard output, a device, a FIFO), through an
// OutputBuffer: Finish writes out what is held (no sync: a pipe, a terminal or a device has
// none to give) and closes the descriptor when `owns_fd` (the close checked), Commit does
// nothing. `name` is the output's name(). On descriptor 1, not owned, a write that fails with
// EPIPE is ReaderGone().
std::unique_ptr<OutputFile> NewStreamOutput(int fd, std::string name, bool owns_fd);

}  // namespace orifice
