#include "batch/batch_run.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fake_file_system.h"

namespace orifice {
namespace {

const std::string kCaseFile =
    "tag,serial,fluid,taps,q_max,q_avg,rho,rho_ref,t,p,viscosity,pipe_material,d_pipe,plate_material,dp\n"
    "FT-101,J-1,WATER,1,100.1,80.3,998.2,999.1,-30.5,5.2,1.002,1,102.3,6,2500\n"
    "FT-102,J-2,WATER,3,40,30,998.2,999.1,20,5.2,1.002,1,52.7,6,5000\n";

// A run on an in-memory file system holding the case file and earlier outputs.
class BatchRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    files_.files["index.csv"] = kCaseFile;
    files_.files["results.csv"] = "EARLIER RESULTS";
    files_.files["sheets.prn"] = "EARLIER SHEETS";
    options_.input = "index.csv";
    options_.output = "results.csv";
    options_.sheets = "sheets.prn";
  }
  void TearDown() override { EXPECT_EQ(files_.misuses, std::vector<std::string>{}); }

  int Run() {
    errors_.bytes.clear();
    return RunBatch(options_, files_, errors_);
  }
  // The paths there were before the run: the run leaves nothing else.
  static std::vector<std::string> Before() { return {"index.csv", "results.csv", "sheets.prn"}; }

  FakeFileSystem files_;
  BatchOptions options_;
  MemorySink errors_;
};

TEST_F(BatchRunTest, EveryOutputTakesItsNameWhenComplete) {
  ASSERT_EQ(Run(), kBatchAllSized) << errors_.bytes;
  EXPECT_EQ(errors_.bytes, "");
  EXPECT_EQ(files_.Paths(), Before());
  const std::string results = files_.Contents("results.csv");
  EXPECT_TRUE(results.starts_with("\xEF\xBB\xBFline,status,error,")) << results;
  EXPECT_NE(results.find("\r\n3,ok,"), std::string::npos) << results;
  EXPECT_NE(files_.Contents("sheets.prn").find("FT-102"), std::string::npos);
  EXPECT_EQ(files_.standard_output, "");
}

TEST_F(BatchRunTest, StandardInputAndStandardOutput) {
  ASSERT_EQ(Run(), kBatchAllSized) << errors_.bytes;
  const std::string results = files_.Contents("results.csv");
  files_.standard_input = kCaseFile;
  files_.read_piece_bytes = 5;  // a pipe, a few bytes at a time
  options_.input = "-";
  options_.output.clear();
  options_.sheets.clear();
  ASSERT_EQ(Run(), kBatchAllSized) << errors_.bytes;
  EXPECT_EQ(files_.standard_output, results);
  EXPECT_EQ(files_.Contents("results.csv"), results) << "the same file, not written again";
}

// A console shows the results as characters: it is told what the bytes are in.
TEST_F(BatchRunTest, StandardOutputIsToldTheEncodingOfTheResults) {
  options_.output.clear();
  struct Case {
    std::optional<ResultFormat> format;
    CsvEncoding csv_encoding;
    TextEncoding text;
  } cases[] = {
      {std::nullopt, CsvEncoding::kUtf8WithBom, TextEncoding::kUtf8},
      {std::nullopt, CsvEncoding::kCp932, TextEncoding::kCp932},
      {ResultFormat::kJson, CsvEncoding::kCp932, TextEncoding::kUtf8},  // JSON is UTF-8
      {ResultFormat::kJsonLines, CsvEncoding::kUtf8WithBom, TextEncoding::kUtf8},
  };
  for (const Case& c : cases) {
    options_.output_format = c.format;
    options_.csv_encoding = c.csv_encoding;
    files_.standard_output_encoding.reset();
    ASSERT_EQ(Run(), kBatchAllSized) << errors_.bytes;
    EXPECT_EQ(files_.standard_output_encoding, c.text);
  }
}

// The write that fails may be at any byte of an output, the first to the last: the run fails
// and says why, the earlier file keeps every byte it had, and no temporary file is left.
TEST_F(BatchRunTest, AWriteThatFailsAtAnyByteLeavesTheEarlierFile) {
  ASSERT_EQ(Run(), kBatchAllSized) << errors_.bytes;
  for (const std::string output : {"results.csv", "sheets.prn"}) {
    const size_t size = files_.Contents(output).size();
    ASSERT_GT(size, 1000u);
    const std::string earlier = "EARLIER " + output;
    for (size_t at = 0; at < size; ++at) {
      files_.files[output] = earlier;
      files_.faults[output].write_fails_at = at;
      ASSERT_EQ(Run(), kBatchSomeFailed) << output << " at " << at;
      ASSERT_EQ(errors_.bytes, "orifice batch: " + output + ": No space left on device\n")
          << output << " at " << at;
      ASSERT_EQ(files_.Contents(output), earlier) << output << " at " << at;
      ASSERT_EQ(files_.Paths(), Before()) << output << " at " << at;
    }
    // Room for every byte: the file is written.
    files_.faults[output].write_fails_at = size;
    ASSERT_EQ(Run(), kBatchAllSized) << errors_.bytes;
    EXPECT_EQ(files_.Contents(output).size(), size);
    files_.faults.erase(output);
  }
}

TEST_F(BatchRunTest, ASyncACloseOrARenameThatFailsLeavesTheEarlierFile) {
  struct Case {
    FakeFileSystem::Faults faults;
    std::string reason;
  };
  const Case cases[] = {
      {{.sync_fails = true}, "Input/output error"},
      {{.close_fails = true}, "Input/output error"},
      {{.rename_fails = true}, "Permission denied"},
  };
  for (const std::string output : {"results.csv", "sheets.prn"}) {
    for (const Case& c : cases) {
      SetUp();
      files_.faults[output] = c.faults;
      EXPECT_EQ(Run(), kBatchSomeFailed);
      EXPECT_EQ(errors_.bytes, "orifice batch: " + output + ": " + c.reason + "\n");
      EXPECT_EQ(files_.Contents("results.csv").starts_with("EARLIER"), output == "results.csv");
      EXPECT_EQ(files_.Contents("sheets.prn").starts_with("EARLIER"), output == "sheets.prn");
      EXPECT_EQ(files_.Paths(), Before());
      files_.faults.clear();
    }
  }
}

TEST_F(BatchRunTest, StandardOutputThatFails) {
  options_.output.clear();
  options_.sheets.clear();
  files_.faults[FakeFileSystem::kStandardOutput].write_fails_at = 100;
  EXPECT_EQ(Run(), kBatchSomeFailed);
  EXPECT_EQ(errors_.bytes, "orifice batch: standard output: No space left on device\n");
  EXPECT_EQ(files_.standard_output.size(), 100u);
  EXPECT_EQ(files_.Paths(), Before());
}

// An output that cannot be created stops the run before any case is read; nothing changes.
TEST_F(BatchRunTest, AnOutputThatCannotBeCreated) {
  for (const std::string output : {"results.csv", "sheets.prn"}) {
    files_.faults[output].create_fails = true;
    EXPECT_EQ(Run(), kBatchMisuse);
    EXPECT_EQ(errors_.bytes, "orifice batch: " + output + ": Permission denied\n");
    EXPECT_EQ(files_.Contents("results.csv"), "EARLIER RESULTS");
    EXPECT_EQ(files_.Contents("sheets.prn"), "EARLIER SHEETS");
    EXPECT_EQ(files_.Paths(), Before());
    files_.faults.clear();
  }
  options_.output = "results/";
  EXPECT_EQ(Run(), kBatchMisuse);
  EXPECT_EQ(errors_.bytes, "orifice batch: results/: is a folder, not a file name\n");
  EXPECT_EQ(files_.Paths(), Before());
}

TEST_F(BatchRunTest, ACaseFileThatCannotBeRead) {
  options_.input = "missing.csv";
  EXPECT_EQ(Run(), kBatchMisuse);
  EXPECT_EQ(errors_.bytes, "orifice batch: missing.csv: cannot be opened: No such file or directory\n");
  EXPECT_EQ(files_.Paths(), Before());

  options_.input = "index.csv";
  files_.faults["index.csv"].read_fails_at = 0;
  EXPECT_EQ(Run(), kBatchMisuse);
  EXPECT_EQ(errors_.bytes, "index.csv:1: the file cannot be read\n");
  EXPECT_EQ(files_.Contents("results.csv"), "EARLIER RESULTS");
  EXPECT_EQ(files_.Paths(), Before());

  // Part way through a long file, past the part read first: the cases before the failure
  // are sized, and the failure is a failed record of the run.
  std::string long_file = kCaseFile;
  while (long_file.size() < 200000) long_file += kCaseFile.substr(kCaseFile.find('\n') + 1);
  files_.files["index.csv"] = long_file;
  const size_t fails_at = 150000;
  files_.faults["index.csv"].read_fails_at = fails_at;
  const size_t line = std::count(long_file.begin(), long_file.begin() + fails_at, '\n') + 1;
  EXPECT_EQ(Run(), kBatchSomeFailed);
  EXPECT_TRUE(errors_.bytes.starts_with("index.csv:" + std::to_string(line) +
                                        ": the file cannot be read"))
      << errors_.bytes;
  const std::string results = files_.Contents("results.csv");
  EXPECT_NE(results.find("\r\n" + std::to_string(line - 1) + ",ok,"), std::string::npos);
  EXPECT_EQ(results.find("\r\n" + std::to_string(line + 1) + ","), std::string::npos);
  EXPECT_EQ(files_.Paths(), Before());
}

}  // namespace
}  // namespace orifice
