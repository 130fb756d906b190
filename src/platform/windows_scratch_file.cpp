/*
 * Makes an empty file under a fresh name in the system's folder for temporary files, copies its
 * bytes to a sink on request, and deletes it with the object. The name goes on the list of
 * temporary files before the file is made, and leaves it only after the file is deleted or could
 * not be made. The object holds the path twice: in UTF-8 for the wide functions used here, and in
 * the ANSI code page for fopen.
 */
#include "platform/scratch_file.h"

#include <windows.h>

#include <vector>

#include "platform/temporary_files.h"
#include "platform/temporary_name.h"
#include "platform/windows_error_words.h"
#include "platform/windows_text.h"

namespace orifice {
namespace {

// `wide` in the ANSI code page, which the C runtime's fopen takes; false when a character of
// it has no place there.
bool AnsiFromWide(const std::wstring& wide, std::string* ansi) {
  if (wide.empty()) return false;
  BOOL defaulted = FALSE;
  // Without WC_NO_BEST_FIT_CHARS a character with no place in the code page could silently become
  // a similar one, and the result would name another file. This first call measures the length and
  // reports a character that had to be replaced.
  int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                              nullptr, 0, nullptr, &defaulted);
  if (n <= 0 || defaulted) return false;
  ansi->assign(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()), ansi->data(), n,
                      nullptr, &defaulted);
  return !defaulted;
}

}  // namespace

std::unique_ptr<ScratchFile> ScratchFile::Create(std::string_view stem, std::string* error) {
  wchar_t buffer[MAX_PATH + 2];
  // On success the length leaves out the terminating zero; when the buffer is too small it is the
  // size needed. A value above MAX_PATH + 1 thus means nothing usable was written.
  DWORD length = GetTempPathW(MAX_PATH + 2, buffer);
  if (length == 0 || length > MAX_PATH + 1) {
    *error = "the folder for temporary files (TMP, TEMP) cannot be found";
    return nullptr;
  }
  std::wstring wide_folder(buffer, length);
  // Three characters are kept so that "C:\" stays a root: "C:" alone would mean the current folder
  // of that drive.
  while (wide_folder.size() > 3 && (wide_folder.back() == L'\\' || wide_folder.back() == L'/')) {
    wide_folder.pop_back();
  }
  const std::string folder = Utf8FromWide(wide_folder);
  std::string ansi_folder;
  if (!AnsiFromWide(wide_folder, &ansi_folder)) {
    *error = folder + ": the workbook cannot be built in this folder for temporary files (its name "
                      "has a character outside the system's code page); set TMP to another folder";
    return nullptr;
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string path = TemporaryNameBeside(folder + "\\" + std::string(stem), "\\/");
    // Known to the console handler before it exists, so that it never outlives the run.
    int slot = AddTemporaryFile(path);
    if (slot < 0) {
      *error = "too many temporary files at once";
      return nullptr;
    }
    const std::wstring wide = WideFromUtf8(path);
    // CREATE_NEW fails when the name exists, so a file of someone else is never taken over or
    // emptied.
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_TEMPORARY, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      CloseHandle(file);
      std::string ansi_path;
      if (!AnsiFromWide(wide, &ansi_path)) ansi_path.clear();  // not reached: the folder's is
      return std::unique_ptr<ScratchFile>(new ScratchFile(ansi_folder, ansi_path, path, slot));
    }
    // Read before the next call, which could change the thread's last error.
    const DWORD why = GetLastError();
    ForgetTemporaryFile(slot);
    if (why == ERROR_FILE_EXISTS || why == ERROR_ALREADY_EXISTS) continue;  // drawn before
    *error = folder + ": a temporary file cannot be made there: " + WindowsErrorWords(why);
    return nullptr;
  }
  *error = folder + ": a temporary file cannot be made there: every name tried is taken";
  return nullptr;
}

ScratchFile::~ScratchFile() {
  DeleteFileW(WideFromUtf8(own_path_).c_str());
  ForgetTemporaryFile(slot_);
}

bool ScratchFile::CopyTo(ByteSink* sink, std::string* error) const {
  // Sharing for reading only makes the open fail while another handle can still write, so a writer
  // must have closed the file first.
  HANDLE file = CreateFileW(WideFromUtf8(own_path_).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    *error = WindowsErrorWords(GetLastError());
    return false;
  }
  std::vector<char> block(1 << 16);
  while (true) {
    DWORD got = 0;
    if (!ReadFile(file, block.data(), static_cast<DWORD>(block.size()), &got, nullptr)) {
      *error = WindowsErrorWords(GetLastError());
      CloseHandle(file);
      return false;
    }
    if (got == 0) break;
    // The sink may already hold earlier blocks when a later read fails.
    sink->Append(std::string_view(block.data(), got));
  }
  CloseHandle(file);
  return true;
}

}  // namespace orifice
