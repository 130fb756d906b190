#include "batch/byte_source.h"

namespace orifice {

bool ByteSource::Fill(std::string* out, size_t limit) {
  out->clear();
  if (ended_ || failed_) return false;
  out->resize(limit);
  size_t got = 0;
  std::string ignored;  // the case reader words its own message
  // A pipe gives what it holds: read on until the piece is full.
  while (got < limit) {
    size_t n = 0;
    ReadStatus status = input_.Read(std::span(out->data() + got, limit - got), &n, &ignored);
    if (status == ReadStatus::kBytes) {
      got += n;
      continue;
    }
    if (status == ReadStatus::kEnd) ended_ = true;
    if (status == ReadStatus::kError) failed_ = true;
    break;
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
