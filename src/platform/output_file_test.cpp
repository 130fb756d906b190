#include "platform/output_file.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace orifice {
namespace {

class OutputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("orifice-output-" + std::to_string(std::random_device()()));
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    folder_ = folder.generic_string();
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(folder_ + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string folder_;
};

TEST_F(OutputFileTest, TheNameGetsTheBytesOnlyWhenCommitted) {
  std::ofstream(folder_ + "/results.csv") << "EARLIER";
  std::string error;
  auto file = OutputFile::Create(folder_ + "/results.csv", &error);
  ASSERT_NE(file, nullptr) << error;
  file->Append("new ");
  file->Append(std::string(100000, 'x'));  // past the buffer: some bytes are on disk already
  EXPECT_EQ(Read("results.csv"), "EARLIER");
  EXPECT_EQ(Names().size(), 2u);  // the file and the one being written beside it
  ASSERT_TRUE(file->Commit(&error)) << error;
  EXPECT_EQ(Read("results.csv"), "new " + std::string(100000, 'x'));
  EXPECT_EQ(Names(), std::vector<std::string>{"results.csv"});
}

TEST_F(OutputFileTest, AFileNotCommittedLeavesNothingBehind) {
  std::ofstream(folder_ + "/results.csv") << "EARLIER";
  {
    std::string error;
    auto file = OutputFile::Create(folder_ + "/results.csv", &error);
    ASSERT_NE(file, nullptr) << error;
    file->Append(std::string(200000, 'x'));
  }
  EXPECT_EQ(Names(), std::vector<std::string>{"results.csv"});
  EXPECT_EQ(Read("results.csv"), "EARLIER");
}

TEST_F(OutputFileTest, FailuresAreReportedWithThePath) {
  std::string error;
  EXPECT_EQ(OutputFile::Create(folder_ + "/no/such/folder/r.csv", &error), nullptr);
  EXPECT_EQ(error, folder_ + "/no/such/folder/r.csv: No such file or directory");
  EXPECT_EQ(OutputFile::Create(folder_ + "/", &error), nullptr);
#ifndef _WIN32  // Windows removes no folder that holds an open file
  // A file in a folder that goes away before the rename: the commit fails and says so.
  ASSERT_TRUE(std::filesystem::create_directory(folder_ + "/gone"));
  auto file = OutputFile::Create(folder_ + "/gone/r.csv", &error);
  ASSERT_NE(file, nullptr);
  file->Append("x");
  std::filesystem::remove_all(folder_ + "/gone");
  EXPECT_FALSE(file->Commit(&error));
  EXPECT_NE(error.find("gone/r.csv: "), std::string::npos) << error;
#endif
}

#ifndef _WIN32
// A finished file is as readable as any new file: 0666 less the umask, never private as
// mkstemp would leave it.
TEST_F(OutputFileTest, TheFileGetsTheUsualPermissions) {
  for (mode_t mask : {mode_t{022}, mode_t{027}, mode_t{077}}) {
    mode_t before = umask(mask);
    std::string error;
    auto file = OutputFile::Create(folder_ + "/results.csv", &error);
    umask(before);
    ASSERT_NE(file, nullptr) << error;
    file->Append("x");
    ASSERT_TRUE(file->Commit(&error)) << error;
    struct stat status {};
    ASSERT_EQ(stat((folder_ + "/results.csv").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask) << std::oct << mask;
  }
}

// Temporary names are drawn at random: many files being written in one folder at once each
// get their own, and all of them are the right file in the end.
TEST_F(OutputFileTest, ManyFilesAtOnceInOneFolder) {
  std::vector<std::unique_ptr<OutputFile>> files;
  std::string error;
  for (int i = 0; i < 200; ++i) {
    files.push_back(OutputFile::Create(folder_ + "/r" + std::to_string(i), &error));
    ASSERT_NE(files.back(), nullptr) << error;
    files.back()->Append(std::to_string(i));
  }
  EXPECT_EQ(Names().size(), 200u);
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(files[i]->Commit(&error)) << error;
  for (int i = 0; i < 200; ++i) EXPECT_EQ(Read("r" + std::to_string(i)), std::to_string(i));
}
#endif

}  // namespace
}  // namespace orifice
