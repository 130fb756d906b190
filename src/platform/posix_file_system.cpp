#include "platform/posix_file_system.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <string_view>

#include "platform/descriptor_files.h"
#include "platform/output_buffer.h"
#include "platform/temporary_files.h"
#include "platform/temporary_name.h"

namespace orifice {
namespace {

constexpr char kFolderError[] = "is a folder, not a file name";

// A named output: written to its temporary file, renamed over its target by Commit.
class PosixOutputFile : public OutputFile {
 public:
  PosixOutputFile(int fd, std::string name, std::string target, std::string temporary, int slot)
      : fd_(fd), buffer_(fd), name_(std::move(name)), target_(std::move(target)),
        temporary_(std::move(temporary)), slot_(slot) {}
  ~PosixOutputFile() override {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) ::unlink(temporary_.c_str());
    if (!backup_.empty()) ::unlink(backup_.c_str());
    ForgetTemporaryFile(slot_);
    ForgetTemporaryFile(backup_slot_);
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
    KeepEarlierFile();
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
      *error = strerror(errno);
      DropBackup();
      return false;
    }
    committed_ = true;
    ForgetTemporaryFile(slot_);
    slot_ = -1;
    return true;
  }

  bool Revert(std::string* error) override {
    if (!committed_ || reverted_) {
      *error = reverted_ ? "the output is put back already" : "the output is not in place";
      return false;
    }
    reverted_ = true;
    int failure = 0;
    if (!backup_.empty()) {
      if (::rename(backup_.c_str(), target_.c_str()) != 0) failure = errno;
      if (failure == 0) {
        backup_.clear();
        ForgetTemporaryFile(backup_slot_);
        backup_slot_ = -1;
      }
    } else if (earlier_ == Earlier::kNone) {
      if (::unlink(target_.c_str()) != 0) failure = errno;
    } else {
      *error = "the earlier file could not be kept";
      return false;
    }
    if (failure != 0) {
      *error = strerror(failure);
      return false;
    }
    return true;
  }

  const std::string& name() const override { return name_; }

 private:
  int fd_;  // -1 once closed
  OutputBuffer buffer_;
  std::string name_;       // as given
  std::string target_;     // the file it replaces: the name, its links followed
  std::string temporary_;
  int slot_;               // in the table of temporary files; -1 once committed
  bool complete_ = false;   // finished, every byte on the disk
  bool committed_ = false;  // renamed over the target
  bool reverted_ = false;   // the earlier file put back

  // What the target held when it was replaced, for Revert: a second link to the earlier
  // file under a hidden name beside it (removed with the output), or that there was none.
  enum class Earlier { kUnknown, kNone, kLinked };
  void KeepEarlierFile() {
    struct stat status {};
    if (::lstat(target_.c_str(), &status) != 0) {
      earlier_ = errno == ENOENT ? Earlier::kNone : Earlier::kUnknown;
      return;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string backup = TemporaryNameBeside(target_, "/");
      int slot = AddTemporaryFile(backup);
      if (slot < 0) return;
      if (::link(target_.c_str(), backup.c_str()) == 0) {
        backup_ = std::move(backup);
        backup_slot_ = slot;
        earlier_ = Earlier::kLinked;
        return;
      }
      const int failure = errno;
      ForgetTemporaryFile(slot);
      if (failure != EEXIST) return;  // no links here: the commit goes on without
    }
  }
  void DropBackup() {
    if (!backup_.empty()) ::unlink(backup_.c_str());
    backup_.clear();
    ForgetTemporaryFile(backup_slot_);
    backup_slot_ = -1;
  }
  Earlier earlier_ = Earlier::kUnknown;
  std::string backup_;
  int backup_slot_ = -1;
};

// The descriptor a name of the process's own descriptors stands for (/dev/stdout,
// /dev/stderr, /dev/stdin, /dev/fd/N, /proc/self/fd/N and /proc/PID/fd/N of this process),
// or -1. Such a name is the descriptor itself, written in place whatever file it is open on:
// opened again by its name, a file redirected with >> would be written from its start.
int OwnDescriptorName(std::string_view path) {
  if (path == "/dev/stdin") return 0;
  if (path == "/dev/stdout") return 1;
  if (path == "/dev/stderr") return 2;
  std::string_view number;
  if (path.starts_with("/dev/fd/")) {
    number = path.substr(8);
  } else if (path.starts_with("/proc/")) {
    std::string_view rest = path.substr(6);
    size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return -1;
    std::string_view process = rest.substr(0, slash);
    if (process != "self" && process != std::to_string(getpid())) return -1;
    rest.remove_prefix(slash);
    if (!rest.starts_with("/fd/")) return -1;
    number = rest.substr(4);
  } else {
    return -1;
  }
  int fd = -1;
  auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), fd);
  return ec == std::errc() && end == number.data() + number.size() && fd >= 0 ? fd : -1;
}

// Where `path` leads: the name its symbolic links end at (which may not exist yet, for a
// link whose target is to be made), or one of the process's own descriptors.
struct Destination {
  std::string name;
  int descriptor = -1;
};

Destination FollowLinks(const std::string& path) {
  Destination to{path};
  for (int hop = 0; hop < 40; ++hop) {  // the system's own limit; a loop fails on opening
    if ((to.descriptor = OwnDescriptorName(to.name)) >= 0) return to;
    struct stat status {};
    if (::lstat(to.name.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return to;
    char target[PATH_MAX];
    ssize_t n = ::readlink(to.name.c_str(), target, sizeof target);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof target) return to;
    std::string_view link(target, static_cast<size_t>(n));
    if (link.front() == '/') {
      to.name = link;
    } else {  // relative to the folder the link is in
      size_t slash = to.name.rfind('/');
      to.name = (slash == std::string::npos ? "" : to.name.substr(0, slash + 1)) + std::string(link);
    }
  }
  return to;
}

FileIdentity IdentityOf(const struct stat& status) {
  FileIdentity identity;
  identity.kind = S_ISREG(status.st_mode)   ? FileIdentity::Kind::kRegular
                  : S_ISDIR(status.st_mode) ? FileIdentity::Kind::kFolder
                  : S_ISCHR(status.st_mode) ? FileIdentity::Kind::kDevice
                                            : FileIdentity::Kind::kSpecial;
  identity.key = std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
  return identity;
}

FileIdentity DescriptorIdentity(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return {};
  FileIdentity identity = IdentityOf(status);
  identity.terminal = ::isatty(fd) == 1;
  return identity;
}

// The full name of a file not there yet: its folder's real name and its own; empty when the
// folder cannot be found.
std::string FullName(const std::string& name) {
  size_t slash = name.rfind('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : name.substr(0, slash);
  char* real = ::realpath(folder.c_str(), nullptr);
  if (real == nullptr) return "";
  std::string full = real;
  free(real);
  if (full.back() != '/') full += '/';
  return full + (slash == std::string::npos ? name : name.substr(slash + 1));
}

// A file replaced keeps what it was: its owner where the system lets this process give it
// (root, or the owner in one of the file's group), its permissions.
void KeepOwnerAndMode(int fd, const struct stat& status) {
  bool owner_kept = ::fchown(fd, status.st_uid, status.st_gid) == 0;
  // The set-user and set-group bits only with the owner they were meant for.
  ::fchmod(fd, status.st_mode & (owner_kept ? 07777 : 0777));
}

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
    if (path == "-") return StandardOutput();
    if (path.empty() || path.back() == '/') {
      *error = kFolderError;
      return nullptr;
    }
    Destination to = FollowLinks(path);
    if (to.descriptor >= 0) return NewStreamOutput(to.descriptor, path, false);
    struct stat status {};
    const bool exists = ::stat(to.name.c_str(), &status) == 0;
    if (exists && S_ISDIR(status.st_mode)) {
      *error = kFolderError;
      return nullptr;
    }
    if (exists && !S_ISREG(status.st_mode)) {
      // A device, a FIFO (this waits for its reader), a socket (which cannot be opened).
      int fd = ::open(to.name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
      if (fd < 0) {
        *error = strerror(errno);
        return nullptr;
      }
      return NewStreamOutput(fd, path, true);
    }
    return CreateBeside(path, to.name, exists ? &status : nullptr, error);
  }

  std::unique_ptr<OutputFile> StandardOutput() override {
    return NewStreamOutput(1, "standard output", false);
  }

  FileIdentity Identify(const std::string& path) override {
    if (!path.empty() && path.back() == '/') return {FileIdentity::Kind::kFolder, ""};
    Destination to = FollowLinks(path);
    if (to.descriptor >= 0) return DescriptorIdentity(to.descriptor);
    struct stat status {};
    if (::stat(to.name.c_str(), &status) == 0) return IdentityOf(status);
    return {FileIdentity::Kind::kNone, errno == ENOENT ? FullName(to.name) : ""};
  }

  FileIdentity IdentifyStandardInput() override { return DescriptorIdentity(0); }
  FileIdentity IdentifyStandardOutput() override { return DescriptorIdentity(1); }

 private:
  // The output of a regular file or a new name: a new temporary file of its own beside
  // `target` (never one that is there already), with the permissions of the file it
  // replaces (`replaced`), or those the umask leaves.
  static std::unique_ptr<OutputFile> CreateBeside(const std::string& path, const std::string& target,
                                                  const struct stat* replaced, std::string* error) {
    const mode_t mode = replaced ? (replaced->st_mode & 0777) : 0666;
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string temporary = TemporaryNameBeside(target, "/");
      // Known to the signal handlers before it exists, so that it never outlives the run.
      int slot = AddTemporaryFile(temporary);
      if (slot < 0) {
        *error = "too many output files at once";
        return nullptr;
      }
      int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
      if (fd >= 0) {
        if (replaced) KeepOwnerAndMode(fd, *replaced);
        return std::make_unique<PosixOutputFile>(fd, path, target, std::move(temporary), slot);
      }
      const int failure = errno;
      ForgetTemporaryFile(slot);
      if (failure != EEXIST) {
        *error = strerror(failure);
        return nullptr;
      }
    }
    *error = strerror(EEXIST);
    return nullptr;
  }
};

}  // namespace

std::unique_ptr<FileSystem> NewPosixFileSystem() { return std::make_unique<PosixFileSystem>(); }

}  // namespace orifice
