/*
 * Turns Windows error codes and C runtime errno values into words for a message. Common codes get
 * fixed wording, and only the rest are looked up in the system; a full disk reads the same from
 * either function.
 */
#include "platform/windows_error_words.h"

#include <errno.h>
#include <string.h>
#include <windows.h>

#include "platform/windows_text.h"

namespace orifice {
namespace {

constexpr char kHeld[] =
    "the file is open in another program (a spreadsheet?); close it there and try again";
constexpr char kDiskFull[] = "the disk is full";
constexpr char kDenied[] = "access is denied (no permission for the file or its folder)";

// The system's text for `code`, in the language of Windows, without its line end.
std::string SystemText(DWORD code) {
  wchar_t* text = nullptr;
  // With ALLOCATE_BUFFER the system stores the address of its own buffer in text, hence the cast.
  // IGNORE_INSERTS leaves marks such as %1 as they are, since no arguments are passed for them.
  DWORD units = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring wide = units > 0 ? std::wstring(text, units) : std::wstring();
  // On failure text is still null, which LocalFree accepts.
  LocalFree(text);
  // Full stops go too, the Japanese one (U+3002) included, so that the number can follow: "Some
  // text.\r\n" becomes "Some text".
  while (!wide.empty() && (wide.back() == L'\r' || wide.back() == L'\n' || wide.back() == L' ' ||
                           wide.back() == L'.' || wide.back() == L'\x3002')) {
    wide.pop_back();
  }
  return Utf8FromWide(wide);
}

}  // namespace

std::string WindowsErrorWords(unsigned long code) {
  switch (code) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return kHeld;
    case ERROR_ACCESS_DENIED:
      return kDenied;
    case ERROR_FILE_NOT_FOUND:
      return "there is no such file";
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return "the folder does not exist";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return kDiskFull;
    case ERROR_WRITE_PROTECT:
      return "the disk is write-protected";
    case ERROR_NOT_READY:
      return "the drive is not ready";
    case ERROR_INVALID_NAME:
      return "not a valid file name";
    case ERROR_FILENAME_EXCED_RANGE:
      return "the name is too long";
    default: {
      std::string text = SystemText(code);
      std::string number = "Windows error " + std::to_string(code);
      // A code the system has no text for still gives its number, as "Windows error 12345".
      return text.empty() ? number : text + " (" + number + ")";
    }
  }
}

std::string WindowsErrnoWords(int error_number) {
  switch (error_number) {
    case ENOSPC:
      return kDiskFull;
    default:
      return strerror(error_number);
  }
}

}  // namespace orifice
