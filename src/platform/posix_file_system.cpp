#include "platform/posix_file_system.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/descriptor_files.h"
#include "platform/output_buffer.h"
#include "platform/temporary_name.h"

namespace orifice {
namespace {

// A named output: written to its temporary file, renamed over its name by Commit.
class PosixOutputFile : public OutputFile {
 public:
  PosixOutputFile(int fd, std::string name, std::string temporary)
      : fd_(fd), buffer_(fd), name_(std::move(name)), temporary_(std::move(temporary)) {}
  ~PosixOutputFile() override {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) ::unlink(temporary_.c_str());
  }

  void Append(std::string_view bytes) override { buffer_.Append(bytes); }

  std::string WriteError() const override {
    return buffer_.error_number() == 0 ? "" : strerror(buffer_.error_number());
  }

  bool Finish(std::string* error) override {
    if (fd_ < 0) {
      *error = "the output is finished already";
      return false;
    }
    int failure = buffer_.Flush() ? 0 : buffer_.error_number();
    // On the disk before it takes the name: a crash after the rename finds the whole file.
    if (failure == 0 && ::fsync(fd_) != 0) failure = errno;
    if (::close(fd_) != 0 && failure == 0) failure = errno;
    fd_ = -1;
    if (failure != 0) {
      *error = strerror(failure);
      return false;
    }
    complete_ = true;
    return true;
  }

  bool Commit(std::string* error) override {
    if (!complete_ || committed_) {
      *error = committed_ ? "the output is in place already" : "the output was not finished";
      return false;
    }
    if (::rename(temporary_.c_str(), name_.c_str()) != 0) {
      *error = strerror(errno);
      return false;
    }
    committed_ = true;
    return true;
  }

  const std::string& name() const override { return name_; }

 private:
  int fd_;  // -1 once closed
  OutputBuffer buffer_;
  std::string name_;
  std::string temporary_;
  bool complete_ = false;   // finished, every byte on the disk
  bool committed_ = false;  // renamed over the name
};

class PosixFileSystem : public FileSystem {
 public:
  std::unique_ptr<InputFile> OpenInput(const std::string& path, std::string* error) override {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      *error = strerror(errno);
      return nullptr;
    }
    return NewDescriptorInput(fd, true);
  }

  std::unique_ptr<InputFile> StandardInput() override { return NewDescriptorInput(0, false); }

  std::unique_ptr<OutputFile> CreateOutput(const std::string& path, std::string* error) override {
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string temporary = TemporaryNameBeside(path, "/");
      if (temporary.empty()) {
        *error = "is a folder, not a file name";
        return nullptr;
      }
      // A new file of its own (never one that is there already), with the permissions the
      // umask leaves.
      int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd >= 0) return std::make_unique<PosixOutputFile>(fd, path, std::move(temporary));
      if (errno != EEXIST) break;
    }
    *error = strerror(errno);
    return nullptr;
  }

  std::unique_ptr<OutputFile> StandardOutput() override {
    return NewStreamOutput(1, "standard output");
  }

  bool SameFile(const std::string& a, const std::string& b) override {
    struct stat sa, sb;
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  }
};

}  // namespace

std::unique_ptr<FileSystem> NewPosixFileSystem() { return std::make_unique<PosixFileSystem>(); }

}  // namespace orifice
