#include "batch/byte_source.h"

#include <algorithm>

namespace orifice {

// Takes only the bytes the stream buffer already holds, and asks it for more through peek():
// a buffer that fails while refilling (a read error of the disk) may throw out of a larger
// read and take the count of the bytes it had already copied with it.
bool ByteSource::Fill(std::string* out, size_t limit) {
  out->clear();
  if (ended_ || failed_) return false;
  out->resize(limit);
  size_t got = 0;
  std::streambuf* buffer = input_.rdbuf();
  while (got < limit) {
    if (buffer == nullptr || input_.peek() == std::char_traits<char>::eof()) {
      if (buffer == nullptr || input_.bad() || !input_.eof()) {
        failed_ = true;
      } else {
        ended_ = true;
      }
      break;
    }
    std::streamsize held = buffer->in_avail();
    if (held > 0) {
      size_t take = std::min(static_cast<size_t>(held), limit - got);
      got += static_cast<size_t>(buffer->sgetn(out->data() + got, static_cast<std::streamsize>(take)));
    } else {  // an unbuffered stream: one byte at a time, through the stream's own guard
      int c = input_.get();
      if (c != std::char_traits<char>::eof()) (*out)[got++] = static_cast<char>(c);
    }
  }
  out->resize(got);
  return !failed_;
}

bool ByteSource::Peek(size_t limit, std::string* prefix) {
  if (ahead_.size() < limit && !ended_ && !failed_) {
    std::string more;
    Fill(&more, limit - ahead_.size());
    ahead_ += more;
  }
  *prefix = ahead_.substr(0, limit);
  return !failed_;
}

bool ByteSource::Read(std::string* piece) {
  if (!ahead_.empty()) {
    piece->swap(ahead_);
    ahead_.clear();
    return true;
  }
  // Bytes read before a failure are handed out; the failure ends the next call.
  Fill(piece, kPieceBytes);
  return !piece->empty();
}

}  // namespace orifice
