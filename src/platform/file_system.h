// The files of the front ends that read and write files (`orifice batch`, `orifice pdf`):
// reading a file or standard input, and writing an output file or standard output. A front
// end opens no file itself; it is given a FileSystem: the system's (NewPosixFileSystem,
// NewWindowsFileSystem) in the program, an in-memory one with faults (FakeFileSystem) in
// tests. The rules for outputs (platform/output_file.h) live in the implementations, once.
#pragma once

#include <memory>
#include <string>

#include "platform/encoding_bytes.h"
#include "platform/input_file.h"
#include "platform/output_file.h"

namespace orifice {

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Opens `path` for reading from its start. Null, with *error (the reason, as "No such file
  // or directory", without the name), when it cannot be opened.
  virtual std::unique_ptr<InputFile> OpenInput(const std::string& path, std::string* error) = 0;

  // The program's standard input, read as it comes (never closed here).
  virtual std::unique_ptr<InputFile> StandardInput() = 0;

  // An output for `path`: the bytes go to a new temporary file beside it (the same folder, a
  // hidden name made from the path's), which Commit renames over `path`; until then `path`
  // itself is not touched. A new file gets the permissions the umask leaves of read and
  // write for all. Null, with *error (the reason, without the name), when the temporary file
  // cannot be created or `path` names a folder.
  virtual std::unique_ptr<OutputFile> CreateOutput(const std::string& path, std::string* error) = 0;

  // The program's standard output, written in place (never closed here; Commit does nothing).
  virtual std::unique_ptr<OutputFile> StandardOutput() = 0;

  // Standard output for text in `text` (kUtf8 or kCp932): a console that shows characters
  // rather than bytes (Windows) shows it converted; a pipe or a file gets the bytes as they
  // are, as from StandardOutput(), which is what this is where no console converts.
  virtual std::unique_ptr<OutputFile> StandardTextOutput([[maybe_unused]] TextEncoding text) {
    return StandardOutput();
  }

  // True when `a` and `b` both exist and are the same file (a name and a link to it, say).
  virtual bool SameFile(const std::string& a, const std::string& b) = 0;
};

}  // namespace orifice
