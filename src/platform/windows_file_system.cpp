#include "platform/windows_file_system.h"

#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <string.h>
#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/descriptor_files.h"
#include "platform/device_names.h"
#include "platform/output_buffer.h"
#include "platform/temporary_files.h"
#include "platform/temporary_name.h"
#include "platform/windows_console.h"
#include "platform/windows_error_words.h"
#include "platform/windows_text.h"

namespace orifice {
namespace {

// The separators of a Windows path: either slash, and the colon after a drive letter.
constexpr char kSeparators[] = "/\\:";
constexpr char kFolderError[] = "is a folder, not a file name";

// The name of a file as the system's wide functions take it. Every name this file system is
// given is UTF-8 (the program takes its arguments as Unicode), and every name it hands to the
// system goes through here: no code page stands between, whatever the locale.
std::wstring WideName(const std::string& path) { return WideFromUtf8(path); }

// The words of a failed call's error for `path`, an existing folder told as such.
std::string OpenErrorWords(const std::wstring& path, DWORD code) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  if (code == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return "is a folder, not a file";
  }
  return WindowsErrorWords(code);
}

// Why a finished output could not replace `name`. Windows says only "access denied" when the
// name is held open by another program without leave to delete it (as a spreadsheet holds
// the file it shows): asking for that leave tells a held file from a read-only one.
std::string ReplaceErrorWords(const std::wstring& name, DWORD code) {
  if (code != ERROR_ACCESS_DENIED) return WindowsErrorWords(code);
  DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return kFolderError;
  }
  HANDLE held = CreateFileW(name.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (held == INVALID_HANDLE_VALUE) return WindowsErrorWords(GetLastError());
  CloseHandle(held);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    return "the file is read-only";
  }
  return WindowsErrorWords(code);
}

// A descriptor of the C runtime on `handle`, which it then owns; -1 (the handle closed) when
// none is left.
int Descriptor(HANDLE handle, int flags) {
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
  if (fd < 0) CloseHandle(handle);
  return fd;
}

// rename() fails where the name exists; MoveFileEx replaces it in one step, and returns only
// once the move is on the disk.
bool MoveOver(const std::string& from, const std::string& to) {
  return MoveFileExW(WideName(from).c_str(), WideName(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

// An open handle on `path` that reads nothing, only what the file is.
HANDLE OpenForInformation(const std::string& path) {
  return CreateFileW(WideName(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// ERROR_SUCCESS when `path` is not there or may be deleted (replaced) now; else why not: the
// sharing violation of a file another program holds open without leave to delete it.
DWORD HeldOpen(const std::string& path) {
  HANDLE handle = CreateFileW(WideName(path).c_str(), DELETE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle != INVALID_HANDLE_VALUE) {
    CloseHandle(handle);
    return ERROR_SUCCESS;
  }
  const DWORD code = GetLastError();
  return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ? ERROR_SUCCESS : code;
}

// A named output: written to its temporary file, moved over its target by Commit.
class WindowsOutputFile : public OutputFile {
 public:
  WindowsOutputFile(int fd, std::string name, std::string target, std::string temporary, int slot)
      : fd_(fd), buffer_(fd), name_(std::move(name)), target_(std::move(target)),
        temporary_(std::move(temporary)), slot_(slot) {}
  ~WindowsOutputFile() override {
    if (fd_ >= 0) ::_close(fd_);
    if (!committed_) DeleteFileW(WideName(temporary_).c_str());
    if (!backup_.empty()) DeleteFileW(WideName(backup_).c_str());
    ForgetTemporaryFile(slot_);
    ForgetTemporaryFile(backup_slot_);
  }

  void Append(std::string_view bytes) override { buffer_.Append(bytes); }

  std::string WriteError() const override {
    return buffer_.error_number() == 0 ? "" : WindowsErrnoWords(buffer_.error_number());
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
      *error = WindowsErrnoWords(failure);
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
    // A file another program holds open without leave to delete it (a spreadsheet showing
    // it) cannot be replaced, and a second name of it could not be removed again: refused
    // before anything is done.
    if (DWORD held = HeldOpen(target_); held != ERROR_SUCCESS) {
      *error = ReplaceErrorWords(WideName(target_), held);
      return false;
    }
    KeepEarlierFile();
    if (!MoveOver(temporary_, target_)) {
      *error = ReplaceErrorWords(WideName(target_), GetLastError());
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
    if (!backup_.empty()) {
      if (!MoveOver(backup_, target_)) {
        *error = ReplaceErrorWords(WideName(target_), GetLastError());
        return false;
      }
      backup_.clear();
      ForgetTemporaryFile(backup_slot_);
      backup_slot_ = -1;
      return true;
    }
    if (earlier_ == Earlier::kNone) {
      if (!DeleteFileW(WideName(target_).c_str())) {
        *error = WindowsErrorWords(GetLastError());
        return false;
      }
      return true;
    }
    *error = "the earlier file could not be kept";
    return false;
  }

  const std::string& name() const override { return name_; }

 private:
  // What the target held when it was replaced, for Revert: a second link to the earlier
  // file under a hidden name beside it (removed with the output), or that there was none.
  enum class Earlier { kUnknown, kNone, kLinked };
  void KeepEarlierFile() {
    if (GetFileAttributesW(WideName(target_).c_str()) == INVALID_FILE_ATTRIBUTES) {
      DWORD why = GetLastError();
      earlier_ = why == ERROR_FILE_NOT_FOUND || why == ERROR_PATH_NOT_FOUND ? Earlier::kNone
                                                                            : Earlier::kUnknown;
      return;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string backup = TemporaryNameBeside(target_, kSeparators);
      int slot = AddTemporaryFile(backup);
      if (slot < 0) return;
      if (CreateHardLinkW(WideName(backup).c_str(), WideName(target_).c_str(), nullptr)) {
        backup_ = std::move(backup);
        backup_slot_ = slot;
        earlier_ = Earlier::kLinked;
        return;
      }
      const DWORD why = GetLastError();
      ForgetTemporaryFile(slot);
      if (why != ERROR_ALREADY_EXISTS && why != ERROR_FILE_EXISTS) return;
    }
  }
  void DropBackup() {
    if (!backup_.empty()) DeleteFileW(WideName(backup_).c_str());
    backup_.clear();
    ForgetTemporaryFile(backup_slot_);
    backup_slot_ = -1;
  }

  int fd_;  // -1 once closed
  OutputBuffer buffer_;
  std::string name_;       // as given
  std::string target_;     // the file it replaces: the name, a link followed
  std::string temporary_;
  int slot_;               // in the table of temporary files; -1 once committed
  bool complete_ = false;   // finished, every byte on the disk
  bool committed_ = false;  // moved over the target
  bool reverted_ = false;   // the earlier file put back
  Earlier earlier_ = Earlier::kUnknown;
  std::string backup_;
  int backup_slot_ = -1;
};

std::string Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// What an open handle is: its kind by the system's file type, and for a file on a disk its
// volume and index.
FileIdentity HandleIdentity(HANDLE handle) {
  FileIdentity identity;
  switch (GetFileType(handle)) {
    case FILE_TYPE_CHAR: {
      identity.kind = FileIdentity::Kind::kDevice;
      DWORD mode = 0;
      identity.terminal = GetConsoleMode(handle, &mode) != 0;  // a console, not NUL
      return identity;
    }
    case FILE_TYPE_PIPE:
      identity.kind = FileIdentity::Kind::kSpecial;
      return identity;
    case FILE_TYPE_DISK:
      break;
    default:
      return identity;
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(handle, &info)) return identity;
  identity.kind = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? FileIdentity::Kind::kFolder
                                                                      : FileIdentity::Kind::kRegular;
  identity.key = std::to_string(info.dwVolumeSerialNumber) + ":" +
                 std::to_string((uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow);
  return identity;
}

// The name of the file a link leads to ("\\?\C:\..."), or `path` itself when it is no link
// or the system cannot tell.
std::string LinkTarget(const std::string& path) {
  HANDLE handle = OpenForInformation(path);
  if (handle == INVALID_HANDLE_VALUE) return path;
  std::wstring name(32768, L'\0');
  DWORD n = GetFinalPathNameByHandleW(handle, name.data(), static_cast<DWORD>(name.size()),
                                      FILE_NAME_NORMALIZED);
  CloseHandle(handle);
  return n == 0 || n >= name.size() ? path : Utf8FromWide(std::wstring_view(name.data(), n));
}

class WindowsFileSystem : public FileSystem {
 public:
  std::unique_ptr<InputFile> OpenInput(const std::string& path, std::string* error) override {
    // Read while others read and write it: a case file a spreadsheet holds open is read too.
    const std::wstring name = WideName(path);
    HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      *error = OpenErrorWords(name, GetLastError());
      return nullptr;
    }
    int fd = Descriptor(handle, _O_RDONLY);
    if (fd < 0) {
      *error = strerror(errno);
      return nullptr;
    }
    return NewDescriptorInput(fd, true);
  }

  // Standard input and output are in binary mode already (UseBinaryStandardStreams).
  std::unique_ptr<InputFile> StandardInput() override { return NewDescriptorInput(0, false); }

  std::unique_ptr<OutputFile> CreateOutput(const std::string& path, std::string* error) override {
    if (path == "-") return StandardOutput();
    if (path.empty() || path.find_last_of(kSeparators) == path.size() - 1) {
      *error = kFolderError;
      return nullptr;
    }
    if (IsWindowsDeviceName(path)) {  // NUL, CON, PRN, LPT1...: the device itself
      // Appended to, as the calculator's printer is: a device that is a file underneath (a
      // printer port redirected) keeps what it held.
      HANDLE handle = CreateFileW(WideName(path).c_str(), FILE_APPEND_DATA,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
      if (handle == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        // A Windows that reads "nul.csv" as a file's name has no such file yet: it is made.
        if (code != ERROR_FILE_NOT_FOUND) {
          *error = WindowsErrorWords(code);
          return nullptr;
        }
      } else if (GetFileType(handle) == FILE_TYPE_DISK) {
        CloseHandle(handle);  // a file of that name, replaced as any other
      } else {
        int fd = Descriptor(handle, _O_WRONLY);
        if (fd < 0) {
          *error = strerror(errno);
          return nullptr;
        }
        return NewStreamOutput(fd, path, true);
      }
    }
    std::string target = path;
    DWORD attributes = GetFileAttributesW(WideName(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
      if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        *error = kFolderError;
        return nullptr;
      }
      // A symbolic link: the file it leads to is replaced, the link stays.
      if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) target = LinkTarget(path);
    }
    DWORD code = ERROR_FILE_EXISTS;
    for (int attempt = 0; attempt < 100 && code == ERROR_FILE_EXISTS; ++attempt) {
      std::string temporary = TemporaryNameBeside(target, kSeparators);
      // Known to the console control handler before it exists, so that it never outlives
      // the run.
      int slot = AddTemporaryFile(temporary);
      if (slot < 0) {
        *error = "too many output files at once";
        return nullptr;
      }
      // A new file of its own, never one that is there already, which the handler may remove
      // while it is written (Windows then removes it once it is closed).
      HANDLE handle = CreateFileW(WideName(temporary).c_str(), GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
      if (handle == INVALID_HANDLE_VALUE) {
        code = GetLastError();
        ForgetTemporaryFile(slot);
        continue;
      }
      int fd = Descriptor(handle, _O_WRONLY);
      if (fd < 0) {
        DeleteFileW(WideName(temporary).c_str());
        ForgetTemporaryFile(slot);
        *error = strerror(errno);
        return nullptr;
      }
      return std::make_unique<WindowsOutputFile>(fd, path, target, std::move(temporary), slot);
    }
    *error = WindowsErrorWords(code);
    return nullptr;
  }

  std::unique_ptr<OutputFile> StandardOutput() override {
    return NewStreamOutput(1, "standard output", false);
  }

  std::unique_ptr<OutputFile> StandardTextOutput(TextEncoding text) override {
    if (IsConsoleStream(1)) return NewConsoleOutput(1, text, "standard output");
    return StandardOutput();
  }

  FileIdentity Identify(const std::string& path) override {
    if (!path.empty() && path.find_last_of(kSeparators) == path.size() - 1) {
      return {FileIdentity::Kind::kFolder, ""};
    }
    // A device (NUL, CON, PRN...) opens as one: its type says so.
    HANDLE handle = OpenForInformation(path);
    if (handle != INVALID_HANDLE_VALUE) {
      FileIdentity identity = HandleIdentity(handle);
      CloseHandle(handle);
      return identity;
    }
    // Not there yet: its full name, as Windows compares names (ASCII case ignored).
    if (GetLastError() != ERROR_FILE_NOT_FOUND) return {};
    std::wstring full(32768, L'\0');
    DWORD n = GetFullPathNameW(WideName(path).c_str(), static_cast<DWORD>(full.size()), full.data(),
                               nullptr);
    if (n == 0 || n >= full.size()) return {};
    return {FileIdentity::Kind::kNone, Upper(Utf8FromWide(std::wstring_view(full.data(), n)))};
  }

  // (Wine gives no identity of the standard handles it was handed by Linux: then none is
  // known, and nothing is refused for them.)
  FileIdentity IdentifyStandardInput() override {
    return HandleIdentity(GetStdHandle(STD_INPUT_HANDLE));
  }
  FileIdentity IdentifyStandardOutput() override {
    return HandleIdentity(GetStdHandle(STD_OUTPUT_HANDLE));
  }
};

}  // namespace

std::unique_ptr<FileSystem> NewWindowsFileSystem() { return std::make_unique<WindowsFileSystem>(); }

}  // namespace orifice
