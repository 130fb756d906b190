// The system's file system, the one this program is built for (POSIX or Windows), on a real
// folder of its own.
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include "platform/device_names.h"
#include "platform/windows_file_system.h"
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "platform/posix_file_system.h"
#endif

#include <gtest/gtest.h>

#include "platform/temporary_files.h"
#include "platform/temporary_name.h"

namespace orifice {
namespace {

namespace fs = std::filesystem;

// Appends the rest of `file` to *bytes; false with *error when it cannot be read to its end.
bool ReadToEnd(InputFile& file, std::string* bytes, std::string* error) {
  char piece[65536];
  while (true) {
    size_t got = 0;
    ReadStatus status = file.Read(piece, &got, error);
    if (status == ReadStatus::kEnd) return true;
    if (status == ReadStatus::kError) return false;
    bytes->append(piece, got);
  }
}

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
  // The system's own form of a UTF-8 name, as the program's names are.
  static fs::path Native(const std::string& path) {
    return fs::path(std::u8string(reinterpret_cast<const char8_t*>(path.data()), path.size()));
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      std::u8string name = entry.path().filename().u8string();
      names.emplace_back(reinterpret_cast<const char*>(name.data()), name.size());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(Native(Path(name)), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Native(Path(name)), std::ios::binary) << bytes;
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
  // The earlier file keeps a second, hidden name beside it while the output lasts, so that a
  // run can put it back (Revert).
  names = Names();
  ASSERT_EQ(names.size(), 2u);
  EXPECT_TRUE(names[0].starts_with(".results.csv.tmp-")) << names[0];
  EXPECT_EQ(Read(names[0]), "EARLIER");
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
  EXPECT_EQ(files_->CreateOutput(folder_, &error), nullptr);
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

TEST_F(FileSystemTest, IdentifyKnowsAFileByAnyName) {
  Write("a", "1");
  Write("b", "1");
  ASSERT_TRUE(fs::create_directory(Path("sub")));
  using Kind = FileIdentity::Kind;
  const FileIdentity a = files_->Identify(Path("a"));
  EXPECT_EQ(a.kind, Kind::kRegular);
  EXPECT_NE(a.key, "");
  EXPECT_EQ(files_->Identify(folder_ + "/./a").key, a.key);
  EXPECT_EQ(files_->Identify(Path("sub/../a")).key, a.key);
  EXPECT_NE(files_->Identify(Path("b")).key, a.key);
  EXPECT_EQ(files_->Identify(Path("sub")).kind, Kind::kFolder);
  EXPECT_EQ(files_->Identify(Path("sub/")).kind, Kind::kFolder);
  // A name not there yet is known by its full name: the same however it is written.
  const FileIdentity missing = files_->Identify(Path("missing"));
  EXPECT_EQ(missing.kind, Kind::kNone);
  EXPECT_NE(missing.key, "");
  EXPECT_EQ(files_->Identify(Path("sub/../missing")).key, missing.key);
  EXPECT_NE(files_->Identify(Path("other")).key, missing.key);
  EXPECT_EQ(files_->Identify(Path("no/such/folder/x")).key, "") << "cannot be told";
#ifndef _WIN32
  fs::create_symlink(Path("a"), Path("link"));
  EXPECT_EQ(files_->Identify(Path("link")).key, a.key);
  fs::create_symlink("missing", Path("dangling"));
  EXPECT_EQ(files_->Identify(Path("dangling")).key, missing.key);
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

// A name as long as the system takes: the temporary file's name, made from it, is cut to fit.
TEST_F(FileSystemTest, TheLongestNameTakesItsFile) {
  for (const std::string& name : {std::string(254, 'r'), std::string(255, 'r'),
                                  std::string(120, 'x') + reinterpret_cast<const char*>(
                                      u8"結果結果結果結果結果結果結果結果結果結果結果結果結果結果")}) {
    if (name.size() > kMaxFileNameBytes) continue;
#ifdef _WIN32
    // Windows takes such a name in a folder only within its 260 characters of a whole path,
    // the temporary file's (12 more) too.
    if (Path(name).size() + 12 >= 260) continue;
#endif
    Write(name, "EARLIER");
    std::string error;
    auto file = files_->CreateOutput(Path(name), &error);
    ASSERT_NE(file, nullptr) << name.size() << ": " << error;
    file->Append("new");
    ASSERT_TRUE(file->Finish(&error) && file->Commit(&error)) << error;
    file.reset();
    EXPECT_EQ(Read(name), "new");
    EXPECT_EQ(Names(), std::vector<std::string>{name});
    fs::remove(Native(Path(name)));
  }
}

// A run whose later output cannot be put in place puts the earlier ones back: the file that
// was there, or no file.
TEST_F(FileSystemTest, ARevertPutsBackWhatTheNameHeld) {
  Write("results.csv", "EARLIER");
  for (const std::string name : {"results.csv", "new.csv"}) {
    std::string error;
    auto file = files_->CreateOutput(Path(name), &error);
    ASSERT_NE(file, nullptr) << error;
    file->Append("NEW");
    ASSERT_TRUE(file->Finish(&error) && file->Commit(&error)) << error;
    EXPECT_EQ(Read(name), "NEW");
    ASSERT_TRUE(file->Revert(&error)) << error;
    EXPECT_FALSE(file->Revert(&error)) << "once";
    file.reset();
    EXPECT_EQ(Names(), std::vector<std::string>{"results.csv"}) << name;
    EXPECT_EQ(Read("results.csv"), "EARLIER");
  }
  // Not reverted: the earlier file's second name goes with the output.
  std::string error;
  auto file = files_->CreateOutput(Path("results.csv"), &error);
  ASSERT_NE(file, nullptr) << error;
  ASSERT_TRUE(file->Finish(&error) && file->Commit(&error)) << error;
  EXPECT_EQ(Names().size(), 2u) << "the earlier file kept until the output goes";
  file.reset();
  EXPECT_EQ(Names(), std::vector<std::string>{"results.csv"});
  EXPECT_EQ(Read("results.csv"), "");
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
    file.reset();
    fs::remove(Path("r.csv"));  // a new file each time: one replaced keeps its mode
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

// A file replaced keeps its permissions, and its owner where this process may give it.
TEST_F(FileSystemTest, AReplacedFileKeepsItsModeAndOwner) {
  for (mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0444}}) {
    Write("results.csv", "EARLIER");
    ASSERT_EQ(chmod(Path("results.csv").c_str(), mode), 0);
    const bool root = geteuid() == 0;
    if (root) {
      ASSERT_EQ(chown(Path("results.csv").c_str(), 1234, 5678), 0);
    }
    const mode_t before = umask(022);
    std::string error;
    auto file = files_->CreateOutput(Path("results.csv"), &error);
    umask(before);
    ASSERT_NE(file, nullptr) << error;
    file->Append("new");
    ASSERT_TRUE(file->Finish(&error) && file->Commit(&error)) << error;
    struct stat status {};
    ASSERT_EQ(stat(Path("results.csv").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, mode) << std::oct << mode;
    if (root) {
      EXPECT_EQ(status.st_uid, 1234u);
      EXPECT_EQ(status.st_gid, 5678u);
    }
    EXPECT_EQ(Read("results.csv"), "new");
    ASSERT_EQ(chmod(Path("results.csv").c_str(), 0644), 0);
  }
}

// A symbolic link is followed: the file it leads to is replaced (or made), the link stays.
TEST_F(FileSystemTest, ALinkIsFollowedAndStays) {
  ASSERT_TRUE(fs::create_directory(Path("data")));
  Write("data/results.csv", "EARLIER");
  fs::create_symlink("data/results.csv", Path("link.csv"));   // relative to its folder
  fs::create_symlink(Path("link.csv"), Path("second.csv"));   // a link to the link
  fs::create_symlink("data/new.csv", Path("dangling.csv"));   // to a file not there yet
  for (const std::string name : {"link.csv", "second.csv", "dangling.csv"}) {
    std::string error;
    auto file = files_->CreateOutput(Path(name), &error);
    ASSERT_NE(file, nullptr) << error;
    EXPECT_EQ(file->name(), Path(name));
    file->Append(name);
    ASSERT_TRUE(file->Finish(&error) && file->Commit(&error)) << error;
    EXPECT_TRUE(fs::is_symlink(Path(name))) << name;
  }
  EXPECT_EQ(Read("data/results.csv"), "second.csv");
  EXPECT_EQ(Read("data/new.csv"), "dangling.csv");
  EXPECT_EQ(Names(), (std::vector<std::string>{"dangling.csv", "data", "link.csv", "second.csv"}));
}

// A FIFO is written in place for its reader, never replaced by a file.
TEST_F(FileSystemTest, AFifoIsWrittenInPlace) {
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
  std::string got;
  std::thread reader([&] {
    std::ifstream in(Path("fifo"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    got = text.str();
  });
  std::string error;
  auto file = files_->CreateOutput(Path("fifo"), &error);
  ASSERT_NE(file, nullptr) << error;
  EXPECT_EQ(Names(), std::vector<std::string>{"fifo"}) << "no temporary file";
  file->Append(std::string(200000, 'x'));
  ASSERT_TRUE(file->Finish(&error) && file->Commit(&error)) << error;
  EXPECT_TRUE(file->Revert(&error)) << "nothing to put back";
  file.reset();
  reader.join();
  EXPECT_EQ(got, std::string(200000, 'x'));
  EXPECT_TRUE(fs::is_fifo(Path("fifo")));
  EXPECT_EQ(files_->Identify(Path("fifo")).kind, FileIdentity::Kind::kSpecial);
}

// Devices of this test's own (mknod: root only, skipped otherwise) with the numbers of the
// null device and the full device: written in place, and a device that is full fails.
TEST_F(FileSystemTest, ADeviceIsWrittenInPlace) {
  if (mknod(Path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
      mknod(Path("full").c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) {
    GTEST_SKIP() << "devices cannot be made here: " << strerror(errno);
  }
  std::string error;
  auto null = files_->CreateOutput(Path("null"), &error);
  ASSERT_NE(null, nullptr) << error;
  null->Append(std::string(100000, 'x'));
  EXPECT_TRUE(null->Finish(&error) && null->Commit(&error)) << error;
  auto full = files_->CreateOutput(Path("full"), &error);
  ASSERT_NE(full, nullptr) << error;
  full->Append(std::string(100000, 'x'));
  EXPECT_FALSE(full->Finish(&error));
  EXPECT_EQ(error, "No space left on device");
  null.reset();
  full.reset();
  EXPECT_EQ(Names(), (std::vector<std::string>{"full", "null"}));
  for (const char* name : {"null", "full"}) {
    struct stat status {};
    ASSERT_EQ(stat(Path(name).c_str(), &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode)) << name << " is still a device";
    EXPECT_EQ(files_->Identify(Path(name)).kind, FileIdentity::Kind::kDevice);
  }
}

// The names of the process's own standard output are standard output, written where it is
// open: a file redirected with >> is appended to, not replaced or written from its start.
TEST_F(FileSystemTest, TheNamesOfStandardOutputAreItself) {
  Write("out.txt", "EARLIER\n");
  fflush(stdout);
  const int saved = dup(1);
  ASSERT_GE(saved, 0);
  int fd = open(Path("out.txt").c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(dup2(fd, 1), 1);
  close(fd);
  const std::string out_key = files_->Identify(Path("out.txt")).key;
  bool all_written = true;
  std::string error;
  for (const std::string name : {"-", "/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
    all_written = all_written && files_->IdentifyStandardOutput().key == out_key &&
                  (name == "-" || files_->Identify(name).key == out_key);
    auto file = files_->CreateOutput(name, &error);
    all_written = all_written && file != nullptr;
    if (file == nullptr) break;
    file->Append(name + "\n");
    all_written = all_written && file->Finish(&error) && file->Commit(&error);
  }
  dup2(saved, 1);
  close(saved);
  EXPECT_TRUE(all_written) << error;
  EXPECT_EQ(Read("out.txt"), "EARLIER\n-\n/dev/stdout\n/dev/fd/1\n/proc/self/fd/1\n");
  EXPECT_EQ(Names(), std::vector<std::string>{"out.txt"});
}

// A real signal in the middle of writing: the process ends by that signal, and neither the
// file being written nor the earlier file's second name is left.
TEST_F(FileSystemTest, ASignalRemovesEveryTemporaryFile) {
  Write("results.csv", "EARLIER");
  Write("kept.csv", "EARLIER");
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    fflush(nullptr);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::string error;
      auto first = files_->CreateOutput(Path("results.csv"), &error);
      auto second = files_->CreateOutput(Path("new.csv"), &error);
      auto committed = files_->CreateOutput(Path("kept.csv"), &error);
      if (!first || !second || !committed) _exit(10);
      first->Append(std::string(300000, 'x'));
      committed->Append("NEW");
      // Committed, its earlier file kept under a second name until the run ends.
      if (!committed->Finish(&error) || !committed->Commit(&error)) _exit(11);
      raise(signal_number);
      _exit(12);  // not reached: the signal ends the process
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), signal_number);
    EXPECT_EQ(Names(), (std::vector<std::string>{"kept.csv", "results.csv"})) << signal_number;
    EXPECT_EQ(Read("results.csv"), "EARLIER");
    EXPECT_EQ(Read("kept.csv"), "NEW");
    Write("kept.csv", "EARLIER");
  }
  // A signal the process ignores (nohup) stays ignored: the run goes on.
  fflush(nullptr);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGHUP, SIG_IGN);
    std::string error;
    auto file = files_->CreateOutput(Path("results.csv"), &error);
    raise(SIGHUP);
    file->Append("AFTER");
    _exit(file->Finish(&error) && file->Commit(&error) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Read("results.csv"), "AFTER");
}
#endif

#ifdef _WIN32
// The device names of Windows, in any folder and with any extension, are the devices: written
// in place, no file made beside them.
TEST_F(FileSystemTest, WindowsDeviceNamesAreWrittenInPlace) {
  ASSERT_TRUE(fs::create_directory(Path("sub")));
  for (const std::string name : {"NUL", "nul", "nul.csv", "NUL.txt", "sub/NUL.prn", "sub\\nul"}) {
    ASSERT_TRUE(IsWindowsDeviceName(Path(name))) << name;
    std::string error;
    auto file = files_->CreateOutput(Path(name), &error);
    ASSERT_NE(file, nullptr) << name << ": " << error;
    file->Append(std::string(100000, 'x'));
    EXPECT_TRUE(file->Finish(&error) && file->Commit(&error)) << name << ": " << error;
    EXPECT_EQ(files_->Identify(Path(name)).kind, FileIdentity::Kind::kDevice) << name;
  }
  EXPECT_EQ(Names(), std::vector<std::string>{"sub"});
  EXPECT_TRUE(fs::is_empty(Path("sub")));
}
#endif

}  // namespace
}  // namespace orifice
