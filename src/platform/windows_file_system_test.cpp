// The Windows file system on a real folder (under Wine in the tests): Japanese names whatever
// the ANSI code page, and the reasons of failures in words, a file held open by another
// program included. (file_system_test.cpp holds what both systems do alike.)
#include "platform/windows_file_system.h"

#include <errno.h>
#include <string.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/windows_error_words.h"
#include "platform/windows_text.h"

namespace orifice {
namespace {

namespace fs = std::filesystem;

constexpr char kHeld[] =
    "the file is open in another program (a spreadsheet?); close it there and try again";

class WindowsFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::u8string name = u8"orifice-計装-";
    for (char digit : std::to_string(std::random_device()())) name.push_back(static_cast<char8_t>(digit));
    folder_ = fs::temp_directory_path() / name;
    ASSERT_TRUE(fs::create_directory(folder_));
  }
  void TearDown() override {
    for (const auto& entry : fs::directory_iterator(folder_)) {
      SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    fs::remove_all(folder_);
  }
  // The UTF-8 path of `name` in the folder, as the program passes names on.
  std::string Path(std::u8string_view name) const {
    std::u8string path = (folder_ / name).u8string();
    return {reinterpret_cast<const char*>(path.data()), path.size()};
  }
  // The names in the folder, as Windows has them.
  std::vector<std::wstring> Names() const {
    std::vector<std::wstring> names;
    for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().wstring());
    std::sort(names.begin(), names.end());
    return names;
  }
  bool Make(const std::string& path, std::string_view bytes, std::string* error) {
    auto file = files_->CreateOutput(path, error);
    if (!file) return false;
    file->Append(bytes);
    return file->Finish(error) && file->Commit(error);
  }
  std::string Read(const std::string& path) {
    std::string error, bytes;
    auto file = files_->OpenInput(path, &error);
    EXPECT_NE(file, nullptr) << error;
    if (file) {
      char piece[65536];
      size_t got = 0;
      ReadStatus status;
      while ((status = file->Read(piece, &got, &error)) == ReadStatus::kBytes) bytes.append(piece, got);
      EXPECT_EQ(status, ReadStatus::kEnd) << error;
    }
    return bytes;
  }

  std::unique_ptr<FileSystem> files_ = NewWindowsFileSystem();
  fs::path folder_;
};

// The ANSI code page of the tests is not Japanese (an English Windows, as Wine's default
// locale has it): a Japanese name through the narrow functions would be "??.csv".
TEST_F(WindowsFileSystemTest, JapaneseNamesWhateverTheCodePage) {
  std::string error;
  ASSERT_TRUE(Make(Path(u8"計装.csv"), "tag\r\n", &error)) << error;
  ASSERT_TRUE(Make(Path(u8"結果 ν─ｱ.csv"), "results", &error)) << error;
  EXPECT_EQ(Names(), (std::vector<std::wstring>{L"結果 ν─ｱ.csv", L"計装.csv"}));
  EXPECT_EQ(Read(Path(u8"計装.csv")), "tag\r\n");
  EXPECT_EQ(files_->Identify(Path(u8"計装.csv")).kind, FileIdentity::Kind::kRegular);
  EXPECT_NE(files_->Identify(Path(u8"計装.csv")).key, "");
  EXPECT_EQ(files_->Identify(Path(u8"計装.csv")).key, files_->Identify(Path(u8"計装.csv")).key);
  EXPECT_NE(files_->Identify(Path(u8"計装.csv")).key, files_->Identify(Path(u8"結果 ν─ｱ.csv")).key);
  EXPECT_NE(files_->Identify(Path(u8"無い.csv")).key, "") << "a name not there yet, by its full name";
  // Replaced in place, under its own name.
  ASSERT_TRUE(Make(Path(u8"計装.csv"), "again", &error)) << error;
  EXPECT_EQ(Read(Path(u8"計装.csv")), "again");
  EXPECT_EQ(Names().size(), 2u);
  if (GetACP() != 932 && GetACP() != CP_UTF8) {
    EXPECT_EQ(GetFileAttributesA(Path(u8"計装.csv").c_str()), INVALID_FILE_ATTRIBUTES)
        << "the narrow functions do not find the file: the test shows what it should";
  }
}

// A spreadsheet holds the file it shows open, letting others read it but not write or
// delete it: the results cannot take its name, and the message says why; the case file is
// read all the same.
TEST_F(WindowsFileSystemTest, AFileHeldOpenByAnotherProgramIsNamedAsSuch) {
  std::string error;
  const std::string results = Path(u8"結果.csv");
  ASSERT_TRUE(Make(results, "EARLIER", &error)) << error;
  HANDLE held = CreateFileW(WideFromUtf8(results).c_str(), GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(Read(results), "EARLIER");
  auto file = files_->CreateOutput(results, &error);
  ASSERT_NE(file, nullptr) << error;
  file->Append("NEW");
  ASSERT_TRUE(file->Finish(&error)) << error;
  EXPECT_FALSE(file->Commit(&error));
  EXPECT_EQ(error, kHeld);
  file.reset();
  CloseHandle(held);
  EXPECT_EQ(Read(results), "EARLIER");
  EXPECT_EQ(Names(), std::vector<std::wstring>{L"結果.csv"}) << "no temporary file is left";
}

// Windows refuses to replace a read-only file with "access denied", as it refuses a held one.
TEST_F(WindowsFileSystemTest, AReadOnlyFileIsNamedAsSuch) {
  std::string error;
  ASSERT_TRUE(Make(Path(u8"読取専用.csv"), "EARLIER", &error)) << error;
  ASSERT_TRUE(SetFileAttributesW(WideFromUtf8(Path(u8"読取専用.csv")).c_str(), FILE_ATTRIBUTE_READONLY));
  if (Make(Path(u8"読取専用.csv"), "NEW", &error)) {
    GTEST_SKIP() << "this system (Wine) replaces a read-only file";
  }
  EXPECT_EQ(error, "the file is read-only");
  EXPECT_EQ(Read(Path(u8"読取専用.csv")), "EARLIER");
}

TEST_F(WindowsFileSystemTest, FailuresInWordsThatSayWhy) {
  std::string error;
  ASSERT_TRUE(fs::create_directory(folder_ / u8"フォルダ"));
  EXPECT_FALSE(Make(Path(u8"フォルダ"), "NEW", &error));
  EXPECT_EQ(error, "is a folder, not a file name");
  EXPECT_EQ(files_->OpenInput(Path(u8"フォルダ"), &error), nullptr);
  EXPECT_EQ(error, "is a folder, not a file");

  EXPECT_EQ(files_->OpenInput(Path(u8"無い.csv"), &error), nullptr);
  EXPECT_EQ(error, "there is no such file");
  EXPECT_EQ(files_->OpenInput(Path(u8"無い/計装.csv"), &error), nullptr);
  EXPECT_EQ(error, "the folder does not exist");
  EXPECT_EQ(files_->CreateOutput(Path(u8"無い/結果.csv"), &error), nullptr);
  EXPECT_EQ(error, "the folder does not exist");
  EXPECT_EQ(Names(), std::vector<std::wstring>{L"フォルダ"});
}

TEST(WindowsErrorWordsTest, TheCodesThatMatterHaveWordsTheOthersTheSystemsText) {
  struct Case {
    unsigned long code;
    std::string words;
  } cases[] = {
      {ERROR_SHARING_VIOLATION, kHeld},
      {ERROR_LOCK_VIOLATION, kHeld},
      {ERROR_ACCESS_DENIED, "access is denied (no permission for the file or its folder)"},
      {ERROR_FILE_NOT_FOUND, "there is no such file"},
      {ERROR_PATH_NOT_FOUND, "the folder does not exist"},
      {ERROR_BAD_NETPATH, "the folder does not exist"},
      {ERROR_DISK_FULL, "the disk is full"},
      {ERROR_HANDLE_DISK_FULL, "the disk is full"},
      {ERROR_WRITE_PROTECT, "the disk is write-protected"},
      {ERROR_INVALID_NAME, "not a valid file name"},
  };
  for (const Case& c : cases) EXPECT_EQ(WindowsErrorWords(c.code), c.words) << c.code;
  const std::string other = WindowsErrorWords(ERROR_NOT_SUPPORTED);
  EXPECT_TRUE(other.ends_with("(Windows error 50)")) << other;
  EXPECT_GT(other.size(), std::string("(Windows error 50)").size()) << "the system's text first";
  EXPECT_EQ(WindowsErrnoWords(ENOSPC), "the disk is full");
  EXPECT_EQ(WindowsErrnoWords(EIO), strerror(EIO));
}

}  // namespace
}  // namespace orifice
