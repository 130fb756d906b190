// The bytes of a case file, read from an input file in pieces: the first piece, on which the
// encoding is decided, is read ahead and handed out again before the rest.
#pragma once

#include <cstddef>
#include <string>

#include "platform/input_file.h"

namespace orifice {

class ByteSource {
 public:
  // `input` must outlive the source.
  explicit ByteSource(InputFile& input) : input_(input) {}

  // Reads ahead up to `limit` bytes (fewer at the end of the file) without consuming them.
  // False when the file cannot be read.
  bool Peek(size_t limit, std::string* prefix);

  // The next piece of the file into *piece (what Peek read first, then at most kPieceBytes at
  // a time): true with a piece, false at the end of the file or when it cannot be read (then
  // failed() is true). The bytes read before a failure still come as a piece.
  bool Read(std::string* piece);

  bool failed() const { return failed_; }

  static constexpr size_t kPieceBytes = 64 * 1024;

 private:
  // Up to `limit` bytes into *out, fewer only at the end of the file or before a failure.
  bool Fill(std::string* out, size_t limit);

  InputFile& input_;
  std::string ahead_;
  bool failed_ = false;
  bool ended_ = false;
};

}  // namespace orifice
