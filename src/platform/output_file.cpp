#include "platform/output_file.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "platform/descriptor_io.h"

namespace orifice {
namespace {

constexpr size_t kBufferBytes = 1 << 16;

#ifdef _WIN32
// The C runtime's names for the few POSIX calls used here, and the folder separators of
// Windows paths.
constexpr char kSeparators[] = "/\\";
int MakeTemporary(std::string* path) {
  int fd = mkstemp(path->data());
  if (fd >= 0) _setmode(fd, _O_BINARY);  // the bytes as they are, no LF to CR LF
  return fd;
}
int SyncFile(int fd) { return ::_commit(fd); }
int RemoveFile(const char* path) { return ::_unlink(path); }
// rename() on Windows fails when the name exists; MoveFileEx replaces it in one step.
int RenameOver(const char* from, const char* to) {
  if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
  errno = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : ENOENT;
  return -1;
}
#else
constexpr char kSeparators[] = "/";
// The file gets the usual permissions of a new file at once (0666 less the umask, which the
// kernel applies), where mkstemp would make it private: the umask is never read, since
// reading it means setting it (umask(2)), for a moment, for every thread of the process. The
// trailing "XXXXXX" becomes random letters, drawn again while a file has the name (O_EXCL
// opens no file that exists, nor a link).
int MakeTemporary(std::string* path) {
  constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  const size_t first = path->size() - 6;
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned char random[6];
    if (getentropy(random, sizeof random) != 0) return -1;
    for (size_t i = 0; i < sizeof random; ++i) (*path)[first + i] = kLetters[random[i] % 62];
    int fd = ::open(path->c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;  // errno is EEXIST
}
int SyncFile(int fd) { return ::fsync(fd); }
int RemoveFile(const char* path) { return ::unlink(path); }
int RenameOver(const char* from, const char* to) { return ::rename(from, to); }
#endif

std::string Why(const std::string& path, int error_number) {
  return path + ": " + strerror(error_number);
}

}  // namespace

OutputFile::OutputFile(int fd, std::string name, std::string temp_path, bool owns_fd)
    : fd_(fd), name_(std::move(name)), temp_path_(std::move(temp_path)), owns_fd_(owns_fd) {
  buffer_ = std::make_unique_for_overwrite<char[]>(2 * kBufferBytes);
}

std::unique_ptr<OutputFile> OutputFile::StandardOutput() {
  return std::unique_ptr<OutputFile>(new OutputFile(1, "standard output", "", false));
}

std::unique_ptr<OutputFile> OutputFile::Create(const std::string& path, std::string* error) {
  // The temporary file sits in the same folder, so that the rename stays on one file system.
  size_t slash = path.find_last_of(kSeparators);
  std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (base.empty()) {
    *error = path + ": is a folder, not a file name";
    return nullptr;
  }
  std::string temp = folder + "." + base + ".tmp-XXXXXX";
  int fd = MakeTemporary(&temp);
  if (fd < 0) {
    *error = Why(path, errno);
    return nullptr;
  }
  return std::unique_ptr<OutputFile>(new OutputFile(fd, path, temp, true));
}

OutputFile::~OutputFile() {
  if (owns_fd_ && fd_ >= 0) CloseDescriptor(fd_);
  if (!committed_ && !temp_path_.empty()) RemoveFile(temp_path_.c_str());
}

void OutputFile::Append(std::string_view bytes) {
  // After a failed write the bytes still go to the buffer, where Flush drops them.
  if (bytes.size() < kBufferBytes) {
    memcpy(buffer_.get() + buffered_, bytes.data(), bytes.size());
    buffered_ += bytes.size();
    if (buffered_ >= kBufferBytes) Flush();
    return;
  }
  // A block as large as the buffer goes out as it is, after what is buffered: no copy.
  Flush();
  if (error_number_ == 0) WriteAll(fd_, bytes, &error_number_);
}

void OutputFile::Flush() {
  if (error_number_ == 0 && buffered_ > 0) {
    WriteAll(fd_, std::string_view(buffer_.get(), buffered_), &error_number_);
  }
  buffered_ = 0;
}

bool OutputFile::Commit(std::string* error) {
  Flush();
  if (error_number_ == 0 && !temp_path_.empty() && SyncFile(fd_) != 0) error_number_ = errno;
  if (owns_fd_) {
    if (CloseDescriptor(fd_) != 0 && error_number_ == 0) error_number_ = errno;
    fd_ = -1;
  }
  if (error_number_ != 0) {
    *error = Why(name_, error_number_);
    return false;
  }
  if (!temp_path_.empty()) {
    if (RenameOver(temp_path_.c_str(), name_.c_str()) != 0) {
      *error = Why(name_, errno);
      return false;
    }
    committed_ = true;
  }
  return true;
}

}  // namespace orifice
