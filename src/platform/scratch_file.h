// A file of the program's own for a library that writes only to a file name of its own
// choosing (libxlsxwriter's workbook): a new, private file (mode 600) in the system's folder
// for temporary files, known to the signal handlers (platform/temporary_files.h) from before
// it exists, and removed when the object is destroyed. The library writes it; its bytes then
// go on through an OutputFile, so that the rules for outputs (platform/file_system.h) hold
// for it as for every other output: the library never writes the name the user gave.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/byte_sink.h"

namespace orifice {

class ScratchFile {
 public:
  // A new empty file in $TMPDIR (else /tmp), its name made from `stem` ("orifice-xlsx").
  // Null, with *error (the reason, naming the folder), when none can be made.
  static std::unique_ptr<ScratchFile> Create(std::string_view stem, std::string* error);
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  // The file's full name, for the library to write; and the folder it is in, for the
  // library's own temporary files.
  const std::string& path() const { return path_; }
  const std::string& folder() const { return folder_; }

  // Sends the whole file, as the library left it, to `sink` in blocks. False, with *error
  // (the reason), when it cannot be read.
  bool CopyTo(ByteSink* sink, std::string* error) const;

 private:
  ScratchFile(std::string folder, std::string path, int slot)
      : folder_(std::move(folder)), path_(std::move(path)), slot_(slot) {}
  std::string folder_, path_;
  int slot_;
};

}  // namespace orifice
