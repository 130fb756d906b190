// The files of the front ends that read and write files (`orifice batch`, `orifice pdf`):
// reading a file or standard input, and writing an output file or standard output. A front
// end opens no file itself; it is given a FileSystem: the system's (NewPosixFileSystem,
// NewWindowsFileSystem) in the program, an in-memory one with faults (FakeFileSystem) in
// tests. The rules for outputs live here and in the implementations, once:
//
//   * a regular file, or a name that is not there yet: the bytes go to a temporary file in
//     the same folder, which is synced and renamed over the name when complete; a file that
//     is replaced keeps its permissions (and, where the system lets it, its owner). A
//     symbolic link is followed: its target is replaced so, and the link stays.
//   * anything else (a character device, a FIFO, a socket, /dev/stdout, "-" for standard
//     output; on Windows NUL, CON, PRN, LPT1... with or without a folder or an extension):
//     opened and written in place, no temporary file, no rename.
//   * a folder: no output (CreateOutput fails).
//
// Every temporary file of the process is removed when the process is ended by SIGINT,
// SIGTERM or SIGHUP (Windows: a console control event) before it ends with the signal
// (platform/temporary_files.h).
#pragma once

#include <memory>
#include <string>

#include "platform/encoding_bytes.h"
#include "platform/input_file.h"
#include "platform/output_file.h"

namespace orifice {

// What a name stands for, looked at before a run reads or writes anything, so that a run can
// refuse an output that is its input or another output (platform/run_files.h).
struct FileIdentity {
  enum class Kind {
    kNone,     // nothing of that name yet (an output makes a new file), or it cannot be told
    kRegular,  // a regular file, a symbolic link followed
    kFolder,
    kDevice,   // a character device (a terminal, /dev/null, NUL): written in place, keeps nothing
    kSpecial,  // any other file that is not regular (a FIFO, a socket, a block device)
  };
  Kind kind = Kind::kNone;
  // Equal for two names of one file: an existing file's device and number (Windows: volume
  // and index), else the full name it resolves to. Empty when it cannot be told (a folder on
  // the way does not exist).
  std::string key;
  // A terminal (a device that shows what it gets to a person): standard output or a name of
  // it, where the system tells.
  bool terminal = false;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Opens `path` for reading from its start. Null, with *error (the reason, as "No such file
  // or directory", without the name), when it cannot be opened.
  virtual std::unique_ptr<InputFile> OpenInput(const std::string& path, std::string* error) = 0;

  // The program's standard input, read as it comes (never closed here).
  virtual std::unique_ptr<InputFile> StandardInput() = 0;

  // An output for `path`, by the rules above: "-" and the names of standard output are
  // standard output; a device or a FIFO is opened in place (a FIFO waits for its reader);
  // a regular file or a new name gets a new temporary file beside it (a hidden name made
  // from the path's, at most 255 bytes however long the name is), which Commit renames over
  // `path` (or the target of its links); until then `path` itself is not touched. A new file
  // gets the permissions the umask leaves of read and write for all. Null, with *error (the
  // reason, without the name), when the output cannot be opened or created or `path` names
  // a folder ("is a folder, not a file name").
  virtual std::unique_ptr<OutputFile> CreateOutput(const std::string& path, std::string* error) = 0;

  // The program's standard output, written in place (never closed here; Commit does nothing).
  virtual std::unique_ptr<OutputFile> StandardOutput() = 0;

  // Standard output for text in `text` (kUtf8 or kCp932): a console that shows characters
  // rather than bytes (Windows) shows it converted; a pipe or a file gets the bytes as they
  // are, as from StandardOutput(), which is what this is where no console converts.
  virtual std::unique_ptr<OutputFile> StandardTextOutput([[maybe_unused]] TextEncoding text) {
    return StandardOutput();
  }

  // What `path` is (links followed); nothing is opened or changed.
  virtual FileIdentity Identify(const std::string& path) = 0;
  // What the program's standard input and output are (a pipe, a terminal, a redirected file).
  virtual FileIdentity IdentifyStandardInput() = 0;
  virtual FileIdentity IdentifyStandardOutput() = 0;
};

}  // namespace orifice
