// A file read from its start to its end, piece by piece (a case file, a printer file, standard
// input). Nothing is read ahead, so a file of any size reads in flat memory, and a failure is
// a value the caller sees, never an exception. (There is no "read it all": every reader of
// the program holds a bounded part of its input at a time.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace orifice {

enum class ReadStatus { kBytes, kEnd, kError };

class InputFile {
 public:
  virtual ~InputFile() = default;

  // Reads the next bytes into `buffer`, at most its size (which must not be 0): kBytes with
  // *got bytes (at least one; a pipe or a terminal may give fewer than asked before its end),
  // kEnd when no byte is left, kError with *error (the reason, as "Input/output error",
  // without the name) when the file cannot be read. After kEnd or kError every call gives
  // the same again.
  virtual ReadStatus Read(std::span<char> buffer, size_t* got, std::string* error) = 0;

  // The file's size in bytes when it is a regular file (known before it is read: what the
  // progress of a long run is measured against); none for a pipe, a terminal or a device.
  virtual std::optional<uint64_t> Size() const { return std::nullopt; }
};

}  // namespace orifice
