// The command line of `orifice batch`: options read with CLI11 into BatchOptions, then the run.
#pragma once

#include <span>
#include <string_view>

#include "platform/file_system.h"

namespace orifice {

// Runs `orifice batch` with the arguments after "batch", on the files of `files`. Help goes
// to standard output (exit 0); a misuse (an unknown option, a missing value, two files) to
// standard error with exit status 2, before anything is read; otherwise the exit status of
// RunBatch.
int RunBatchCommand(std::span<const std::string_view> arguments, FileSystem& files);

}  // namespace orifice
