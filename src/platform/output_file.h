// Output files of the front ends that write files: standard output, and a named file that is
// written beside itself and renamed over its name only when complete, so that a failed or
// interrupted run never leaves half a file in its place.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/byte_sink.h"

namespace orifice {

// A buffered sink on a file descriptor. A write that fails (a full disk, a closed pipe) is
// remembered: later bytes are dropped and Finish reports it.
class OutputFile : public ByteSink {
 public:
  // Standard output (descriptor 1, not closed at the end), named "standard output" in
  // messages (name()).
  static std::unique_ptr<OutputFile> StandardOutput();
  // `path` itself is not touched until Commit: the bytes go to a new file beside it (same
  // folder, a hidden name made from `path`). Null, with *error ("PATH: why"), when it cannot
  // be created.
  static std::unique_ptr<OutputFile> Create(const std::string& path, std::string* error);
  // Removes the temporary file of a file that was not committed.
  ~OutputFile() override;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void Append(std::string_view bytes) override;

  // Writes out what is buffered and, for a named file, closes it and renames it over `path`.
  // False, with *error, when any write failed or the rename did not happen; the named path is
  // then as it was before the run.
  bool Commit(std::string* error);

  const std::string& name() const { return name_; }

 private:
  OutputFile(int fd, std::string name, std::string temp_path, bool owns_fd);
  void Flush();

  int fd_;
  std::string name_;       // the path the user named, or "standard output"
  std::string temp_path_;  // empty for standard output
  bool owns_fd_;
  bool committed_ = false;
  int error_number_ = 0;   // the first failed write's errno
  // Room for twice the bytes that are written out at once: fewer are ever kept between
  // calls, so that any smaller piece fits without a check.
  std::unique_ptr<char[]> buffer_;
  size_t buffered_ = 0;
};

}  // namespace orifice
