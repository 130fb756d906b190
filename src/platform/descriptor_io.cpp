#include "platform/descriptor_io.h"

#include <errno.h>
#include <string.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace orifice {
namespace {

#ifdef _WIN32
int WriteSome(int fd, const char* data, size_t size) {
  return ::_write(fd, data, static_cast<unsigned>(size));
}
#else
ssize_t WriteSome(int fd, const char* data, size_t size) { return ::write(fd, data, size); }
#endif

// The size of the regular file open on `fd`, or -1 for anything else (a device, a pipe).
long long RegularFileEnd(int fd) {
#ifdef _WIN32
  struct _stat64 status {};
  if (::_fstat64(fd, &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) return -1;
  return status.st_size;
#else
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return -1;
  return status.st_size;
#endif
}

void CutBack(int fd, long long size) {
#ifdef _WIN32
  ::_chsize_s(fd, size);
#else
  if (::ftruncate(fd, static_cast<off_t>(size)) != 0) return;  // the file stays as it is
#endif
}

class DescriptorPrinter : public PrinterPort {
 public:
  DescriptorPrinter(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  ~DescriptorPrinter() override {
    if (fd_ >= 0) CloseDescriptor(fd_);
  }
  // A printer that is a regular file (PRN in the working folder) holds whole sheets only: a
  // sheet that cannot be written whole is cut off again, so that the file ends where it did
  // before it, and the sheet goes to the screen whole instead.
  bool Write(std::string_view bytes, std::string* error) override {
    const long long end = RegularFileEnd(fd_);
    int error_number = 0;
    if (WriteAll(fd_, bytes, &error_number)) return true;
    if (end >= 0) CutBack(fd_, end);
    *error = name_ + ": " + strerror(error_number);
    return false;
  }
  bool Close(std::string* error) override {
    int rc = CloseDescriptor(fd_);
    fd_ = -1;
    if (rc == 0) return true;
    *error = name_ + ": " + strerror(errno);
    return false;
  }

 private:
  int fd_;
  std::string name_;
};

void Keep(InputLine* line, char c) {
  if (line->bytes.size() < InputLine::kMaxKeptBytes) line->bytes.push_back(c);
  line->last_byte = c;
}

}  // namespace

bool WriteAll(int fd, std::string_view bytes, int* error_number) {
  while (!bytes.empty()) {
    auto n = WriteSome(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      *error_number = errno;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

int CloseDescriptor(int fd) {
#ifdef _WIN32
  return ::_close(fd);
#else
  return ::close(fd);
#endif
}

std::unique_ptr<PrinterPort> NewDescriptorPrinter(int fd, std::string name) {
  return std::make_unique<DescriptorPrinter>(fd, std::move(name));
}

LineStatus ReadLineFrom(const std::function<int(char*)>& next_byte, InputLine* line) {
  line->bytes.clear();
  line->last_byte = 0;
  bool any = false;
  bool pending_cr = false;  // a CR that belongs to the line end if LF follows
  while (true) {
    char c;
    int got = next_byte(&c);
    if (got < 0) return LineStatus::kError;
    if (got == 0) break;
    any = true;
    if (c == '\n') return LineStatus::kLine;
    if (pending_cr) Keep(line, '\r');
    pending_cr = c == '\r';
    if (!pending_cr) Keep(line, c);
  }
  if (!any) return LineStatus::kEnd;
  if (pending_cr) Keep(line, '\r');
  return LineStatus::kLine;
}

void StandardStreams::Write(std::string_view bytes) {
  if (lost_) return;
  buffer_.append(bytes);
  if (buffer_.size() >= 1 << 16) Flush();
}

void StandardStreams::Flush() {
  if (lost_ || buffer_.empty()) return;
  int error_number = 0;
  if (!WriteAll(1, buffer_, &error_number)) lost_ = true;
  buffer_.clear();
}

void StandardStreams::WriteError(std::string_view bytes) {
  int ignored = 0;
  WriteAll(2, bytes, &ignored);
}

}  // namespace orifice
