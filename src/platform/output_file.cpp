#include "platform/output_file.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orifice {
namespace {

constexpr size_t kBufferBytes = 1 << 16;

std::string Why(const std::string& path, int error_number) {
  return path + ": " + strerror(error_number);
}

}  // namespace

OutputFile::OutputFile(int fd, std::string name, std::string temp_path, bool owns_fd)
    : fd_(fd), name_(std::move(name)), temp_path_(std::move(temp_path)), owns_fd_(owns_fd) {
  buffer_.reserve(kBufferBytes);
}

std::unique_ptr<OutputFile> OutputFile::StandardOutput() {
  return std::unique_ptr<OutputFile>(new OutputFile(1, "standard output", "", false));
}

std::unique_ptr<OutputFile> OutputFile::Create(const std::string& path, std::string* error) {
  // The temporary file sits in the same folder, so that the rename stays on one file system.
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (base.empty()) {
    *error = path + ": is a folder, not a file name";
    return nullptr;
  }
  std::string temp = folder + "." + base + ".tmp-XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) {
    *error = Why(path, errno);
    return nullptr;
  }
  // mkstemp makes the file private; the finished file gets the usual permissions.
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  return std::unique_ptr<OutputFile>(new OutputFile(fd, path, temp, true));
}

OutputFile::~OutputFile() {
  if (owns_fd_ && fd_ >= 0) ::close(fd_);
  if (!committed_ && !temp_path_.empty()) ::unlink(temp_path_.c_str());
}

void OutputFile::Append(std::string_view bytes) {
  if (error_number_ != 0) return;
  buffer_.append(bytes);
  if (buffer_.size() >= kBufferBytes) Flush();
}

void OutputFile::Flush() {
  std::string_view rest = buffer_;
  while (!rest.empty() && error_number_ == 0) {
    ssize_t n = ::write(fd_, rest.data(), rest.size());
    if (n < 0) {
      if (errno != EINTR) error_number_ = errno;
      continue;
    }
    rest.remove_prefix(static_cast<size_t>(n));
  }
  buffer_.clear();
}

bool OutputFile::Commit(std::string* error) {
  Flush();
  if (error_number_ == 0 && !temp_path_.empty() && ::fsync(fd_) != 0) error_number_ = errno;
  if (owns_fd_) {
    if (::close(fd_) != 0 && error_number_ == 0) error_number_ = errno;
    fd_ = -1;
  }
  if (error_number_ != 0) {
    *error = Why(name_, error_number_);
    return false;
  }
  if (!temp_path_.empty()) {
    if (::rename(temp_path_.c_str(), name_.c_str()) != 0) {
      *error = Why(name_, errno);
      return false;
    }
    committed_ = true;
  }
  return true;
}

}  // namespace orifice
