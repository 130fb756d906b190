#include "platform/output_buffer.h"

#include <string.h>

#include "platform/descriptor_io.h"

namespace orifice {

OutputBuffer::OutputBuffer(int fd)
    : fd_(fd), buffer_(std::make_unique_for_overwrite<char[]>(2 * kBlockBytes)) {}

void OutputBuffer::Append(std::string_view bytes) {
  // After a failed write the bytes still go to the buffer, where Flush drops them.
  if (bytes.size() < kBlockBytes) {
    memcpy(buffer_.get() + buffered_, bytes.data(), bytes.size());
    buffered_ += bytes.size();
    if (buffered_ >= kBlockBytes) Flush();
    return;
  }
  // A block as large as the buffer goes out as it is, after what is buffered.
  Flush();
  if (error_number_ == 0) WriteAll(fd_, bytes, &error_number_);
}

bool OutputBuffer::Flush() {
  if (error_number_ == 0 && buffered_ > 0) {
    WriteAll(fd_, std::string_view(buffer_.get(), buffered_), &error_number_);
  }
  buffered_ = 0;
  return error_number_ == 0;
}

}  // namespace orifice
