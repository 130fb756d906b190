#include "platform/windows_file_system.h"

#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <string.h>
#include <windows.h>

#include "platform/descriptor_files.h"
#include "platform/output_buffer.h"
#include "platform/temporary_name.h"
#include "platform/windows_console.h"
#include "platform/windows_error_words.h"
#include "platform/windows_text.h"

namespace orifice {
namespace {

// The separators of a Windows path: either slash, and the colon after a drive letter.
constexpr char kSeparators[] = "/\\:";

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
    return "is a folder, not a file name";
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

// A named output: written to its temporary file, moved over its name by Commit.
class WindowsOutputFile : public OutputFile {
 public:
  WindowsOutputFile(int fd, std::string name, std::string temporary)
      : fd_(fd), buffer_(fd), name_(std::move(name)), temporary_(std::move(temporary)) {}
  ~WindowsOutputFile() override {
    if (fd_ >= 0) ::_close(fd_);
    if (!committed_) DeleteFileW(WideName(temporary_).c_str());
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
    // rename() fails where the name exists; MoveFileEx replaces it in one step, and returns
    // only once the move is on the disk.
    const std::wstring name = WideName(name_);
    if (!MoveFileExW(WideName(temporary_).c_str(), name.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      *error = ReplaceErrorWords(name, GetLastError());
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
  HANDLE handle = CreateFileW(WideName(path).c_str(), 0,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  bool known = GetFileInformationByHandle(handle, info) != 0;
  CloseHandle(handle);
  return known;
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
    DWORD code = ERROR_FILE_EXISTS;
    for (int attempt = 0; attempt < 100 && code == ERROR_FILE_EXISTS; ++attempt) {
      std::string temporary = TemporaryNameBeside(path, kSeparators);
      if (temporary.empty()) {
        *error = "is a folder, not a file name";
        return nullptr;
      }
      // A new file of its own, never one that is there already.
      HANDLE handle = CreateFileW(WideName(temporary).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                  nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (handle == INVALID_HANDLE_VALUE) {
        code = GetLastError();
        continue;
      }
      int fd = Descriptor(handle, _O_WRONLY);
      if (fd < 0) {
        DeleteFileW(WideName(temporary).c_str());
        *error = strerror(errno);
        return nullptr;
      }
      return std::make_unique<WindowsOutputFile>(fd, path, std::move(temporary));
    }
    *error = WindowsErrorWords(code);
    return nullptr;
  }

  std::unique_ptr<OutputFile> StandardOutput() override {
    return NewStreamOutput(1, "standard output");
  }

  std::unique_ptr<OutputFile> StandardTextOutput(TextEncoding text) override {
    if (IsConsoleStream(1)) return NewConsoleOutput(1, text, "standard output");
    return StandardOutput();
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
