#include "batch/byte_source.h"

namespace orifice {

bool ByteSource::Fill(std::string* out, size_t limit) {
  out->clear();
  if (ended_ || failed_) return false;
  out->resize(limit);
  size_t got = 0;
  while (got < limit) {
    input_.read(out->data() + got, static_cast<std::streamsize>(limit - got));
    got += static_cast<size_t>(input_.gcount());
    if (input_.bad()) {
      failed_ = true;
      break;
    }
    if (input_.eof()) {
      ended_ = true;
      break;
    }
    if (input_.fail()) {  // neither bad nor at the end: a stream that refuses to read
      failed_ = true;
      break;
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
  if (!Fill(piece, kPieceBytes)) return false;
  return !piece->empty();
}

}  // namespace orifice
