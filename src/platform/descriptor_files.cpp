#include "platform/descriptor_files.h"

#include <errno.h>
#include <string.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <algorithm>

#include "platform/descriptor_io.h"
#include "platform/output_buffer.h"

namespace orifice {
namespace {

#ifdef _WIN32
int ReadSome(int fd, char* data, size_t size) {
  return ::_read(fd, data, static_cast<unsigned>(std::min<size_t>(size, 1u << 30)));
}
#else
ssize_t ReadSome(int fd, char* data, size_t size) { return ::read(fd, data, size); }
#endif

class DescriptorInput : public InputFile {
 public:
  DescriptorInput(int fd, bool owns_fd) : fd_(fd), owns_fd_(owns_fd) {}
  ~DescriptorInput() override {
    if (owns_fd_) CloseDescriptor(fd_);
  }

  ReadStatus Read(std::span<char> buffer, size_t* got, std::string* error) override {
    if (status_ != ReadStatus::kBytes) return Again(error);
    while (true) {
      auto n = ReadSome(fd_, buffer.data(), buffer.size());
      if (n > 0) {
        *got = static_cast<size_t>(n);
        return ReadStatus::kBytes;
      }
      if (n == 0) {
        status_ = ReadStatus::kEnd;
      } else if (errno == EINTR) {
        continue;
      } else {
        status_ = ReadStatus::kError;
        reason_ = strerror(errno);
      }
      return Again(error);
    }
  }

  std::optional<uint64_t> Size() const override {
#ifdef _WIN32
    struct _stat64 status;
    if (::_fstat64(fd_, &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) return std::nullopt;
#else
    struct stat status;
    if (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
#endif
    return static_cast<uint64_t>(status.st_size);
  }

 private:
  // The end, or the failure, once more.
  ReadStatus Again(std::string* error) const {
    if (status_ == ReadStatus::kError) *error = reason_;
    return status_;
  }

  int fd_;
  bool owns_fd_;
  ReadStatus status_ = ReadStatus::kBytes;  // kBytes while the file goes on
  std::string reason_;
};

class StreamOutput : public OutputFile {
 public:
  StreamOutput(int fd, std::string name, bool owns_fd)
      : fd_(fd), buffer_(fd), name_(std::move(name)), owns_fd_(owns_fd) {}
  ~StreamOutput() override {
    if (owns_fd_ && fd_ >= 0) CloseDescriptor(fd_);
  }

  void Append(std::string_view bytes) override { buffer_.Append(bytes); }

  std::string WriteError() const override {
    return buffer_.error_number() == 0 ? "" : strerror(buffer_.error_number());
  }

  bool ReaderGone() const override {
    return fd_ == 1 && !owns_fd_ && buffer_.error_number() == EPIPE;
  }

  bool Finish(std::string* error) override {
    if (finished_) {
      *error = "the output is finished already";
      return false;
    }
    finished_ = true;
    int failure = buffer_.Flush() ? 0 : buffer_.error_number();
    if (owns_fd_) {
      if (CloseDescriptor(fd_) != 0 && failure == 0) failure = errno;
      fd_ = -1;
    }
    if (failure != 0) {
      *error = strerror(failure);
      return false;
    }
    complete_ = true;
    return true;
  }

  bool Commit(std::string* error) override {
    if (complete_) return true;
    *error = "the output was not finished";
    return false;
  }

  // What was written in place cannot be taken back.
  bool Revert(std::string*) override { return true; }

  const std::string& name() const override { return name_; }

 private:
  int fd_;  // -1 once closed
  OutputBuffer buffer_;
  std::string name_;
  bool owns_fd_;
  bool finished_ = false;
  bool complete_ = false;  // finished, every byte written
};

}  // namespace

std::unique_ptr<InputFile> NewDescriptorInput(int fd, bool owns_fd) {
  return std::make_unique<DescriptorInput>(fd, owns_fd);
}

std::unique_ptr<OutputFile> NewStreamOutput(int fd, std::string name, bool owns_fd) {
  return std::make_unique<StreamOutput>(fd, std::move(name), owns_fd);
}

}  // namespace orifice
