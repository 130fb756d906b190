// The files of one run of a front end, looked at together before anything is read or
// written: an output that is a folder, and any two of them that are one file (the case file
// given again as the results, the same name for two outputs, a link to one of them), are
// refused, so that a run never reads what it is replacing or keeps only one of two outputs.
#pragma once

#include <span>
#include <string>

#include "platform/file_system.h"

namespace orifice {

struct RunFile {
  std::string role;  // what the file is to the run, for messages: "the case file"
  std::string path;  // its name; "-" or empty: standard input (an input) or output
  bool output = false;
};

// Empty when the files can be used together; else the message of the first problem found:
// "NAME: is a folder, not a file name" for an output that is a folder, or "NAME: is also
// ROLE" for a file that is an earlier one of `files` too (" (OTHER NAME)" after it when the
// two names differ). A character device (a terminal, /dev/null, NUL) keeps nothing, so it
// may stand for several files of a run.
std::string CheckRunFiles(FileSystem& files, std::span<const RunFile> run_files);

// The name of a run file in messages: its path, or "standard input" or "standard output".
std::string RunFileName(const RunFile& file);

}  // namespace orifice
