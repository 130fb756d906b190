// Bytes on their way to a descriptor in writes of 64 KiB: small pieces are gathered, and a
// block at least as large as the buffer goes out as it is, without a copy (the batch hands
// its results over in such blocks). The first write that fails is kept (its errno); the bytes
// after it are dropped. What the system output files share.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace orifice {

class OutputBuffer {
 public:
  // Writes to `fd`, which it does not close.
  explicit OutputBuffer(int fd);
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  void Append(std::string_view bytes);

  // Writes out what is gathered. False when this or any earlier write failed.
  bool Flush();

  // 0 while every write went through; else the errno of the first that failed.
  int error_number() const { return error_number_; }

  static constexpr size_t kBlockBytes = 64 * 1024;

 private:
  int fd_;
  int error_number_ = 0;
  // Room for twice a block: fewer than a block are ever kept between calls, so that any
  // smaller piece fits without a check.
  std::unique_ptr<char[]> buffer_;
  size_t buffered_ = 0;
};

}  // namespace orifice
