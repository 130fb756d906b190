// The system's file system, the one this program is built for (POSIX or Windows), on a real
// folder of its own.
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include "platform/windows_file_system.h"
#else
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "platform/posix_file_system.h"
#endif

#include <gtest/gtest.h>

namespace orifice {
namespace {

namespace fs = std::filesystem;

std::unique_ptr<FileSystem> SystemFiles() {
#ifdef _WIN32
  return NewWindowsFileSystem();
#else
  return NewPosixFileSystem();
#endif
}

class FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::path folder = fs::temp_directory_path() /
                      ("orifice-files-" + std::to_string(std::random_device()()));
    ASSERT_TRUE(fs::create_directory(folder));
    folder_ = folder.generic_string();
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string Path(const std::string& name) const { return folder_ + "/" + name; }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }

  std::unique_ptr<FileSystem> files_ = SystemFiles();
  std::string folder_;
};

TEST_F(FileSystemTest, TheNameGetsTheBytesOnlyWhenCommitted) {
  Write("results.csv", "EARLIER");
  std::string error;
  auto file = files_->CreateOutput(Path("results.csv"), &error);
  ASSERT_NE(file, nullptr) << error;
  EXPECT_EQ(file->name(), Path("results.csv"));
  file->Append("new ");
  file->Append(std::string(100000, 'x'));  // a block past the buffer goes out at once
  file->Append("tail");                    // a small piece waits in the buffer
  // The file being written is beside the name, hidden, named after it.
  std::vector<std::string> names = Names();
  ASSERT_EQ(names.size(), 2u);
  const std::string temporary = names[0];
  EXPECT_EQ(names[1], "results.csv");
  EXPECT_TRUE(temporary.starts_with(".results.csv.tmp-")) << temporary;
  EXPECT_EQ(fs::file_size(Path(temporary)), 100004u);
  EXPECT_EQ(Read("results.csv"), "EARLIER");

  ASSERT_TRUE(file->Finish(&error)) << error;
  EXPECT_EQ(file->WriteError(), "");
  EXPECT_EQ(Read("results.csv"), "EARLIER") << "finished is not yet in place";
  EXPECT_EQ(Read(temporary), "new " + std::string(100000, 'x') + "tail");
  ASSERT_TRUE(file->Commit(&error)) << error;
  EXPECT_EQ(Read("results.csv"), "new " + std::string(100000, 'x') + "tail");
  EXPECT_EQ(Names(), std::vector<std::string>{"results.csv"});
  file.reset();
  EXPECT_EQ(Names(), std::vector<std::string>{"results.csv"});
}

TEST_F(FileSystemTest, AnOutputNotCommittedLeavesNothingBehind) {
  Write("results.csv", "EARLIER");
  for (bool finished : {false, true}) {
    std::string error;
    auto file = files_->CreateOutput(Path("results.csv"), &error);
    ASSERT_NE(file, nullptr) << error;
    file->Append(std::string(200000, 'x'));
    if (finished) {
      ASSERT_TRUE(file->Finish(&error)) << error;
    }
    file.reset();
    EXPECT_EQ(Names(), std::vector<std::string>{"results.csv"});
    EXPECT_EQ(Read("results.csv"), "EARLIER");
  }
}

TEST_F(FileSystemTest, AnOutputIsFinishedBeforeItIsCommitted) {
  std::string error;
  auto file = files_->CreateOutput(Path("r.csv"), &error);
  ASSERT_NE(file, nullptr) << error;
  EXPECT_FALSE(file->Commit(&error));
  ASSERT_TRUE(file->Finish(&error)) << error;
  EXPECT_FALSE(file->Finish(&error));
  ASSERT_TRUE(file->Commit(&error)) << error;
  EXPECT_FALSE(file->Commit(&error));
  EXPECT_EQ(Read("r.csv"), "");
}

// The reasons in each system's words: strerror's on a POSIX system, clear words on Windows
// (windows_error_words.h).
#ifdef _WIN32
constexpr char kNoFolder[] = "the folder does not exist";
constexpr char kNoFile[] = "there is no such file";
#else
constexpr char kNoFolder[] = "No such file or directory";
constexpr char kNoFile[] = "No such file or directory";
#endif

TEST_F(FileSystemTest, FailuresGiveTheReason) {
  std::string error;
  EXPECT_EQ(files_->CreateOutput(Path("no/such/folder/r.csv"), &error), nullptr);
  EXPECT_EQ(error, kNoFolder);
  EXPECT_EQ(files_->CreateOutput(folder_ + "/", &error), nullptr);
  EXPECT_EQ(error, "is a folder, not a file name");
  EXPECT_EQ(files_->OpenInput(Path("missing.csv"), &error), nullptr);
  EXPECT_EQ(error, kNoFile);
  EXPECT_TRUE(Names().empty());
#ifndef _WIN32  // Windows removes no folder that holds an open file
  // A file in a folder that goes away before the rename: the commit fails and says so.
  ASSERT_TRUE(fs::create_directory(Path("gone")));
  auto file = files_->CreateOutput(Path("gone/r.csv"), &error);
  ASSERT_NE(file, nullptr) << error;
  file->Append("x");
  ASSERT_TRUE(file->Finish(&error)) << error;
  fs::remove_all(Path("gone"));
  EXPECT_FALSE(file->Commit(&error));
  EXPECT_EQ(error, "No such file or directory");
#endif
}

TEST_F(FileSystemTest, AFileIsReadInPiecesToItsEnd) {
  std::string bytes;
  for (int i = 0; i < 30000; ++i) bytes += std::to_string(i) + "\r\n";  // CR LF as it is
  Write("index.csv", bytes);
  std::string error;
  auto file = files_->OpenInput(Path("index.csv"), &error);
  ASSERT_NE(file, nullptr) << error;
  char piece[1000];
  size_t got = 0;
  ASSERT_EQ(file->Read(piece, &got, &error), ReadStatus::kBytes);
  EXPECT_EQ(std::string(piece, got), bytes.substr(0, got));
  std::string rest;
  ASSERT_TRUE(ReadToEnd(*file, &rest, &error)) << error;
  EXPECT_EQ(bytes.substr(0, got) + rest, bytes);
  EXPECT_EQ(file->Read(piece, &got, &error), ReadStatus::kEnd);
  EXPECT_EQ(file->Read(piece, &got, &error), ReadStatus::kEnd) << "the end stays";
}

TEST_F(FileSystemTest, SameFileKnowsAFileByAnyName) {
  Write("a", "1");
  Write("b", "1");
  EXPECT_TRUE(files_->SameFile(Path("a"), Path("a")));
  EXPECT_TRUE(files_->SameFile(Path("a"), folder_ + "/./a"));
  EXPECT_FALSE(files_->SameFile(Path("a"), Path("b")));
  EXPECT_FALSE(files_->SameFile(Path("a"), Path("missing")));
  EXPECT_FALSE(files_->SameFile(Path("missing"), Path("missing")));
#ifndef _WIN32
  fs::create_symlink(Path("a"), Path("link"));
  EXPECT_TRUE(files_->SameFile(Path("link"), Path("a")));
#endif
}

// Temporary names are drawn at random: many files being written in one folder at once each
// get their own, and all of them are the right file in the end.
TEST_F(FileSystemTest, ManyOutputsAtOnceInOneFolder) {
  std::vector<std::unique_ptr<OutputFile>> outputs;
  std::string error;
  for (int i = 0; i < 200; ++i) {
    outputs.push_back(files_->CreateOutput(Path("r" + std::to_string(i)), &error));
    ASSERT_NE(outputs.back(), nullptr) << error;
    outputs.back()->Append(std::to_string(i));
  }
  EXPECT_EQ(Names().size(), 200u);
  for (auto& output : outputs) ASSERT_TRUE(output->Finish(&error) && output->Commit(&error)) << error;
  for (int i = 0; i < 200; ++i) EXPECT_EQ(Read("r" + std::to_string(i)), std::to_string(i));
}

#ifndef _WIN32
// A finished file is as readable as any new file: 0666 less the umask, never private as
// mkstemp would leave it.
TEST_F(FileSystemTest, ANewFileHasThePermissionsTheUmaskLeaves) {
  for (mode_t mask : {mode_t{022}, mode_t{027}, mode_t{077}}) {
    const mode_t before = umask(mask);
    std::string error;
    auto file = files_->CreateOutput(Path("r.csv"), &error);
    umask(before);
    ASSERT_NE(file, nullptr) << error;
    file->Append("x");
    ASSERT_TRUE(file->Finish(&error) && file->Commit(&error)) << error;
    struct stat status {};
    ASSERT_EQ(stat(Path("r.csv").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask) << std::oct << mask;
  }
}

TEST_F(FileSystemTest, AFolderCannotBeReadAsAFile) {
  std::string error;
  auto file = files_->OpenInput(folder_, &error);
  ASSERT_NE(file, nullptr) << error;
  std::string bytes;
  EXPECT_FALSE(ReadToEnd(*file, &bytes, &error));
  EXPECT_EQ(error, "Is a directory");
  char piece[10];
  size_t got = 0;
  EXPECT_EQ(file->Read(piece, &got, &error), ReadStatus::kError) << "the failure stays";
}

TEST_F(FileSystemTest, AFullDiskFailsTheFinishAndLeavesTheOldFile) {
  Write("results.csv", "EARLIER");
  // Files of this process may not grow beyond 100 kB: a disk that fills up part way.
  signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit limit = saved;
  limit.rlim_cur = 100000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  std::string error;
  auto file = files_->CreateOutput(Path("results.csv"), &error);
  ASSERT_NE(file, nullptr) << error;
  for (int i = 0; i < 5000; ++i) file->Append("a row of results, one of many\r\n");
  const std::string write_error = file->WriteError();
  const bool finished = file->Finish(&error);
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(write_error, "File too large") << "a write past the limit failed on the way";
  EXPECT_FALSE(finished);
  EXPECT_EQ(error, "File too large");
  EXPECT_FALSE(file->Commit(&error));
  file.reset();
  EXPECT_EQ(Read("results.csv"), "EARLIER");
  EXPECT_EQ(Names(), std::vector<std::string>{"results.csv"});
}
#endif

}  // namespace
}  // namespace orifice
