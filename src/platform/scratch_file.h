// A file of the program's own for a library that writes only to a file name of its own
// choosing (libxlsxwriter's workbook): a new, private file (mode 600; on Windows in the
// user's own folder for temporary files) in the system's folder for temporary files, known
// to the signal handlers (platform/temporary_files.h) from before it exists, and removed
// when the object is destroyed. The library writes it; its bytes then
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
  // A new empty file in $TMPDIR, else /tmp (Windows: the folder GetTempPath names, from TMP
  // or TEMP), its name made from `stem` ("orifice-results.xlsx"). Null, with *error (the
  // reason, naming the folder), when none can be made.
  static std::unique_ptr<ScratchFile> Create(std::string_view stem, std::string* error);
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  // The file's full name as the library opens it, and the folder it is in, for the library's
  // own temporary files: UTF-8 bytes on Linux; on Windows in the system's ANSI code page,
  // which the C runtime's fopen takes (Create refuses a folder whose name it cannot hold).
  const std::string& path() const { return path_; }
  const std::string& folder() const { return folder_; }

  // Sends the whole file, as the library left it, to `sink` in blocks. False, with *error
  // (the reason), when it cannot be read.
  bool CopyTo(ByteSink* sink, std::string* error) const;

 private:
  ScratchFile(std::string folder, std::string path, std::string own_path, int slot)
      : folder_(std::move(folder)), path_(std::move(path)), own_path_(std::move(own_path)), slot_(slot) {}
  std::string folder_, path_;
  std::string own_path_;  // the name in UTF-8, as the table of temporary files has it
  int slot_;
};

}  // namespace orifice
