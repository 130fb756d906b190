// An in-memory file system for tests: files as bytes under their paths, folders, devices and
// FIFOs, symbolic links, standard input and output, and faults injected by path. Its outputs
// keep the rules of the system's (platform/file_system.h): a file or a new name is written to
// a temporary file beside it (in `files` while it is written, as on a disk), which Commit
// renames over the name, a link's target for a link; an output destroyed uncommitted removes
// it; a device or a FIFO is written in place; "-" is standard output. So a test sees what a
// run leaves behind: the old file intact, no temporary file.
//
// The reasons it gives are fixed texts, the same on every system.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace orifice {

class FakeFileSystem : public FileSystem {
 public:
  // What goes wrong for one path: the name given to OpenInput or CreateOutput, or
  // kStandardInput, kStandardOutput.
  struct Faults {
    // Reading gives this many bytes of the file, then fails (kIoError).
    std::optional<size_t> read_fails_at = std::nullopt;
    // The output cannot be created (kDenied).
    bool create_fails = false;
    // The output takes this many bytes; the write that would take the next fails
    // (kNoSpace, or kBrokenPipe with reader_gone), and every one after it.
    std::optional<size_t> write_fails_at = std::nullopt;
    bool reader_gone = false;   // the failing write is a closed pipe (EPIPE)
    bool sync_fails = false;    // kIoError
    bool close_fails = false;   // kIoError
    bool rename_fails = false;  // kDenied
  };

  static constexpr char kStandardInput[] = "standard input";
  static constexpr char kStandardOutput[] = "standard output";
  static constexpr char kNoFile[] = "No such file or directory";
  static constexpr char kNoSpace[] = "No space left on device";
  static constexpr char kBrokenPipe[] = "Broken pipe";
  static constexpr char kIoError[] = "Input/output error";
  static constexpr char kDenied[] = "Permission denied";
  static constexpr char kIsFolder[] = "Is a directory";

  // --- the state, for a test to set up and to look at
  std::map<std::string, std::string> files;  // path -> bytes; temporary files too
  std::set<std::string> folders;             // folders that are there
  // Devices and FIFOs: path -> every byte written to it in place.
  std::map<std::string, std::string> devices;
  std::map<std::string, std::string> fifos;
  std::map<std::string, std::string> links;  // symbolic link -> the path it leads to
  std::map<std::string, Faults> faults;      // by path
  std::string standard_input;
  std::string standard_output;  // every byte written to it
  std::optional<TextEncoding> standard_output_encoding;  // what StandardTextOutput last said
  // The most bytes one read gives (a pipe gives what it holds); none: as many as asked.
  std::optional<size_t> read_piece_bytes;
  // Uses against the contract of an output (bytes after Finish, Commit before a Finish that
  // succeeded, a second Finish or Commit), as "NAME: what": a test expects none.
  std::vector<std::string> misuses;

  // The path of every file, temporary ones included, in order.
  std::vector<std::string> Paths() const;
  // The bytes of `path`, or "(no file)".
  std::string Contents(const std::string& path) const;

  std::unique_ptr<InputFile> OpenInput(const std::string& path, std::string* error) override;
  std::unique_ptr<InputFile> StandardInput() override;
  std::unique_ptr<OutputFile> CreateOutput(const std::string& path, std::string* error) override;
  std::unique_ptr<OutputFile> StandardOutput() override;
  // StandardOutput(), `text` kept in standard_output_encoding.
  std::unique_ptr<OutputFile> StandardTextOutput(TextEncoding text) override;
  FileIdentity Identify(const std::string& path) override;
  FileIdentity IdentifyStandardInput() override;
  FileIdentity IdentifyStandardOutput() override;

 private:
  Faults FaultsOf(const std::string& path) const;
  // `path` with its links followed.
  std::string Target(const std::string& path) const;
};

}  // namespace orifice
