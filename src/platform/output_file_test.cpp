#include "platform/output_file.h"

#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace orifice {
namespace {

class OutputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/orifice-output-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    folder_ = folder;
  }
  void TearDown() override {
    for (const std::string& name : Names()) unlink((folder_ + "/" + name).c_str());
    rmdir(folder_.c_str());
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    DIR* dir = opendir(folder_.c_str());
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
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
  // A file in a folder that goes away before the rename: the commit fails and says so.
  ASSERT_EQ(mkdir((folder_ + "/gone").c_str(), 0700), 0);
  auto file = OutputFile::Create(folder_ + "/gone/r.csv", &error);
  ASSERT_NE(file, nullptr);
  file->Append("x");
  for (const char* name : {"gone"}) {
    std::string sub = folder_ + "/" + name;
    DIR* dir = opendir(sub.c_str());
    while (dirent* entry = readdir(dir)) {
      std::string n = entry->d_name;
      if (n != "." && n != "..") unlink((sub + "/" + n).c_str());
    }
    closedir(dir);
    rmdir(sub.c_str());
  }
  EXPECT_FALSE(file->Commit(&error));
  EXPECT_NE(error.find("gone/r.csv: "), std::string::npos) << error;
}

}  // namespace
}  // namespace orifice
