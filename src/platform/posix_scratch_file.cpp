#include "platform/scratch_file.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <vector>

#include "platform/temporary_files.h"
#include "platform/temporary_name.h"

namespace orifice {
namespace {

std::string TemporaryFolder() {
  const char* folder = getenv("TMPDIR");
  std::string name = folder != nullptr && *folder != '\0' ? folder : "/tmp";
  while (name.size() > 1 && name.back() == '/') name.pop_back();
  return name;
}

}  // namespace

std::unique_ptr<ScratchFile> ScratchFile::Create(std::string_view stem, std::string* error) {
  const std::string folder = TemporaryFolder();
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string path = TemporaryNameBeside(folder + "/" + std::string(stem), "/");
    // Known to the signal handlers before it exists, so that it never outlives the run.
    int slot = AddTemporaryFile(path);
    if (slot < 0) {
      *error = "too many temporary files at once";
      return nullptr;
    }
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      return std::unique_ptr<ScratchFile>(new ScratchFile(folder, path, path, slot));
    }
    const int why = errno;
    ForgetTemporaryFile(slot);
    if (why == EEXIST) continue;  // a name drawn before: draw again
    *error = folder + ": a temporary file cannot be made there: " + strerror(why);
    return nullptr;
  }
  *error = folder + ": a temporary file cannot be made there: every name tried is taken";
  return nullptr;
}

ScratchFile::~ScratchFile() {
  ::unlink(own_path_.c_str());
  ForgetTemporaryFile(slot_);
}

bool ScratchFile::CopyTo(ByteSink* sink, std::string* error) const {
  int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *error = strerror(errno);
    return false;
  }
  std::vector<char> block(1 << 16);
  while (true) {
    ssize_t got = ::read(fd, block.data(), block.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      *error = strerror(errno);
      ::close(fd);
      return false;
    }
    if (got == 0) break;
    sink->Append(std::string_view(block.data(), static_cast<size_t>(got)));
  }
  ::close(fd);
  return true;
}

}  // namespace orifice
