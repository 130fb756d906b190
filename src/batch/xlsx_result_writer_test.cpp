#include "batch/xlsx_result_writer.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "batch/batch_run.h"
#include "fake_file_system.h"
#include "platform/scratch_file.h"
#include "platform/temporary_files.h"

namespace orifice {
namespace {

const std::string kCaseFile =
    "tag,serial,fluid,taps,q_max,q_avg,rho,rho_ref,t,p,viscosity,pipe_material,d_pipe,plate_material,dp\n"
    "FT-101,J-1,WATER,1,100.1,80.3,998.2,999.1,-30.5,5.2,1.002,1,102.3,6,2500\n"
    "FT-102,J-2,WATER,3,40,30,998.2,999.1,20,5.2,1.002,1,52.7,6,5000\n";

bool IsWorkbook(const std::string& bytes) {
  // A zip: its first local header, and the record that ends its central folder.
  return bytes.starts_with("PK\x03\x04") && bytes.size() > 22 &&
         bytes.compare(bytes.size() - 22, 4, "PK\x05\x06") == 0;
}

// A folder of the test's own as TMPDIR, where the workbooks are built; empty again after.
class XlsxRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/orifice-xlsx-test-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    folder_ = name;
    const char* before = getenv("TMPDIR");
    if (before != nullptr) tmpdir_before_ = before;
    setenv("TMPDIR", folder_.c_str(), 1);
    files_.files["index.csv"] = kCaseFile;
    files_.files["results.xlsx"] = "EARLIER RESULTS";
    options_.input = "index.csv";
    options_.output = "results.xlsx";
  }
  void TearDown() override {
    EXPECT_EQ(files_.misuses, std::vector<std::string>{});
    EXPECT_EQ(rmdir(folder_.c_str()), 0) << "a temporary file is left in " << folder_;
    if (tmpdir_before_) {
      setenv("TMPDIR", tmpdir_before_->c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
  }
  int Run() {
    errors_.bytes.clear();
    return RunBatch(options_, files_, errors_);
  }

  std::string folder_;
  std::optional<std::string> tmpdir_before_;
  FakeFileSystem files_;
  BatchOptions options_;
  MemorySink errors_;
};

// The workbook goes out through the output as any results do: beside its name and renamed,
// all or nothing; to standard output as it is.
TEST_F(XlsxRunTest, TheWorkbookGoesThroughTheOutput) {
  ASSERT_EQ(Run(), kBatchAllSized) << errors_.bytes;
  EXPECT_EQ(errors_.bytes, "");
  const std::string workbook = files_.Contents("results.xlsx");
  EXPECT_TRUE(IsWorkbook(workbook));
  EXPECT_EQ(files_.Paths(), (std::vector<std::string>{"index.csv", "results.xlsx"}));

  // A write that fails anywhere leaves the earlier file, and no temporary file anywhere.
  for (size_t at : {size_t{0}, size_t{1}, workbook.size() / 2, workbook.size() - 1}) {
    files_.files["results.xlsx"] = "EARLIER RESULTS";
    files_.faults["results.xlsx"].write_fails_at = at;
    ASSERT_EQ(Run(), kBatchSomeFailed) << at;
    EXPECT_EQ(errors_.bytes, "orifice batch: results.xlsx: No space left on device\n");
    EXPECT_EQ(files_.Contents("results.xlsx"), "EARLIER RESULTS");
    EXPECT_EQ(files_.Paths(), (std::vector<std::string>{"index.csv", "results.xlsx"}));
  }
  files_.faults.clear();

  // Standard output gets the bytes unconverted (no console text), by --output-format.
  options_.output.clear();
  options_.output_format = ResultFormat::kXlsx;
  ASSERT_EQ(Run(), kBatchAllSized) << errors_.bytes;
  EXPECT_TRUE(IsWorkbook(files_.standard_output));
  EXPECT_EQ(files_.standard_output_encoding, std::nullopt);
  EXPECT_EQ(TemporaryFileCount(), 0u);
}

// No temporary file can be made: the run does not start, and the earlier file stays.
TEST_F(XlsxRunTest, AWorkbookThatCannotBeBuiltStopsTheRun) {
  setenv("TMPDIR", (folder_ + "/missing").c_str(), 1);
  ASSERT_EQ(Run(), kBatchMisuse);
  EXPECT_EQ(errors_.bytes, "orifice batch: results.xlsx: " + folder_ +
                               "/missing: a temporary file cannot be made there: No such file or "
                               "directory\n");
  EXPECT_EQ(files_.Contents("results.xlsx"), "EARLIER RESULTS");
  EXPECT_EQ(files_.Paths(), (std::vector<std::string>{"index.csv", "results.xlsx"}));
}

TEST_F(XlsxRunTest, AScratchFileIsPrivateKnownToTheSignalsAndRemoved) {
  std::string error;
  const size_t known_before = TemporaryFileCount();
  std::string path;
  {
    std::unique_ptr<ScratchFile> scratch = ScratchFile::Create("orifice-results.xlsx", &error);
    ASSERT_NE(scratch, nullptr) << error;
    path = scratch->path();
    EXPECT_EQ(scratch->folder(), folder_);
    EXPECT_TRUE(path.starts_with(folder_ + "/.orifice-results.xlsx.tmp-")) << path;
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(TemporaryFileCount(), known_before + 1);
    // What the library left there, whole, in blocks.
    std::string bytes(200000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    fclose(f);
    MemorySink copy;
    ASSERT_TRUE(scratch->CopyTo(&copy, &error)) << error;
    EXPECT_EQ(copy.bytes, bytes);
  }
  EXPECT_NE(access(path.c_str(), F_OK), 0) << "left behind: " << path;
  EXPECT_EQ(TemporaryFileCount(), known_before);
}

}  // namespace
}  // namespace orifice
