// The bytes of a case file, read from a stream in pieces: the first piece, on which the
// encoding is decided, is read ahead and handed out again before the rest.
#pragma once

#include <cstddef>
#include <istream>
#include <string>

namespace orifice {

class ByteSource {
 public:
  explicit ByteSource(std::istream& input) : input_(input) {}

  // Reads ahead up to `limit` bytes (fewer at the end of the file) without consuming them.
  // False when the stream cannot be read.
  bool Peek(size_t limit, std::string* prefix);

  // The next piece of the file into *piece (what Peek read first, then at most kPieceBytes at
  // a time): true with a piece, false at the end of the file or when the stream cannot be
  // read (then failed() is true). The bytes read before a failure still come as a piece.
  bool Read(std::string* piece);

  bool failed() const { return failed_; }

  static constexpr size_t kPieceBytes = 64 * 1024;

 private:
  bool Fill(std::string* out, size_t limit);

  std::istream& input_;
  std::string ahead_;
  bool failed_ = false;
  bool ended_ = false;
};

}  // namespace orifice
