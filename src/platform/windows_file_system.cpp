#include "platform/windows_file_system.h"

#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <string.h>
#include <sys/stat.h>
#include <windows.h>

#include "platform/descriptor_files.h"
#include "platform/output_buffer.h"
#include "platform/temporary_name.h"

namespace orifice {
namespace {

// The separators of a Windows path: either slash, and the colon after a drive letter.
constexpr char kSeparators[] = "/\\:";

// The errno closest to a failed Windows call's own error.
int ErrnoOf(DWORD windows_error) {
  switch (windows_error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    default:
      return EACCES;
  }
}

// A named output: written to its temporary file, moved over its name by Commit.
class WindowsOutputFile : public OutputFile {
 public:
  WindowsOutputFile(int fd, std::string name, std::string temporary)
      : fd_(fd), buffer_(fd), name_(std::move(name)), temporary_(std::move(temporary)) {}
  ~WindowsOutputFile() override {
    if (fd_ >= 0) ::_close(fd_);
    if (!committed_) ::_unlink(temporary_.c_str());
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
    if (failure == 0 && ::_commit(fd_) != 0) failure = errno;
    if (::_close(fd_) != 0 && failure == 0) failure = errno;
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
    // rename() fails where the name exists; MoveFileEx replaces it in one step, and returns
    // only once the move is on the disk.
    if (!MoveFileExA(temporary_.c_str(), name_.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      *error = strerror(ErrnoOf(GetLastError()));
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
  bool committed_ = false;  // moved over the name
};

// The identity of an existing file: its volume and its index on it.
bool FileIdentity(const std::string& path, BY_HANDLE_FILE_INFORMATION* info) {
  HANDLE handle = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  bool known = GetFileInformationByHandle(handle, info) != 0;
  CloseHandle(handle);
  return known;
}

class WindowsFileSystem : public FileSystem {
 public:
  std::unique_ptr<InputFile> OpenInput(const std::string& path, std::string* error) override {
    int fd = ::_open(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0) {
      *error = strerror(errno);
      return nullptr;
    }
    return NewDescriptorInput(fd, true);
  }

  // Standard input and output are in binary mode already (UseBinaryStandardStreams).
  std::unique_ptr<InputFile> StandardInput() override { return NewDescriptorInput(0, false); }

  std::unique_ptr<OutputFile> CreateOutput(const std::string& path, std::string* error) override {
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string temporary = TemporaryNameBeside(path, kSeparators);
      if (temporary.empty()) {
        *error = "is a folder, not a file name";
        return nullptr;
      }
      int fd = ::_open(temporary.c_str(),
                       _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                       _S_IREAD | _S_IWRITE);
      if (fd >= 0) return std::make_unique<WindowsOutputFile>(fd, path, std::move(temporary));
      if (errno != EEXIST) break;
    }
    *error = strerror(errno);
    return nullptr;
  }

  std::unique_ptr<OutputFile> StandardOutput() override {
    return NewStreamOutput(1, "standard output");
  }

  bool SameFile(const std::string& a, const std::string& b) override {
    BY_HANDLE_FILE_INFORMATION ia, ib;
    return FileIdentity(a, &ia) && FileIdentity(b, &ib) &&
           ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
           ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
  }
};

}  // namespace

std::unique_ptr<FileSystem> NewWindowsFileSystem() { return std::make_unique<WindowsFileSystem>(); }

}  // namespace orifice
