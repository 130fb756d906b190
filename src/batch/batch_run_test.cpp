#include "batch/batch_run.h"

#include <algorithm>
#include <map>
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

// An index as a spreadsheet exports it, read with the options given: the columns not used
// are named once on standard error, their cells follow every result, a failed record's too.
TEST_F(BatchRunTest, AnIndexLaidOutAsGivenKeepsItsColumnsNotUsed) {
  files_.files["index.csv"] =
      "Flow meters; unit 2\n"
      "tag;remarks;taps;q_max;q_avg;rho;rho_ref;t;p;viscosity;pipe_material;d_pipe;plate_material;dp;d_pipe_mm\n"
      "FT-101;spare;1;100,1;80,3;998,2;999,1;-30,5;5,2;1,002;1;102,3;6;2500;102\n"
      "FT-102;bad;3;40;30;998,2;999,1;20;5,2;1,002;1;52.7;6;5000;52\n";
  options_.sheets.clear();
  options_.delimiter = ';';
  options_.decimal_comma = true;
  options_.header_line = 2;
  EXPECT_EQ(Run(), kBatchSomeFailed);
  EXPECT_EQ(errors_.bytes,
            "index.csv: columns not used: remarks, d_pipe_mm (likely a misspelling of 'd_pipe')\n"
            "index.csv:4: column 'd_pipe': \"52.7\" is not a number\n");
  const std::string results = files_.Contents("results.csv");
  EXPECT_NE(results.find(",warnings,remarks,d_pipe_mm\r\n3,ok,,FT-101,"), std::string::npos) << results;
  EXPECT_NE(results.find(",spare,102\r\n4,error,"), std::string::npos) << results;
  EXPECT_TRUE(results.ends_with(",bad,52\r\n")) << results;

  // Without the options the same file cannot be read, and nothing is written.
  options_ = BatchOptions{};
  options_.input = "index.csv";
  options_.output = "results.csv";
  files_.files["results.csv"] = "EARLIER RESULTS";
  EXPECT_EQ(Run(), kBatchMisuse);
  EXPECT_EQ(errors_.bytes,
            "index.csv:1: the header: line 1 names none of the program's columns (a title above "
            "the header? give --header-line)\n");
  EXPECT_EQ(files_.Contents("results.csv"), "EARLIER RESULTS");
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
  for (const std::string output : {"results.csv", "results.json", "results.jsonl", "sheets.prn"}) {
    if (output.starts_with("results")) {
      files_.files.erase(options_.output);
      options_.output = output;
    }
    ASSERT_EQ(Run(), kBatchAllSized) << errors_.bytes;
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
      std::vector<std::string> paths = {"index.csv", options_.output, "sheets.prn"};
      std::sort(paths.begin(), paths.end());
      ASSERT_EQ(files_.Paths(), paths) << output << " at " << at;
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
  // All or nothing: whichever output fails, neither takes its name (a rename that fails
  // after the results took theirs puts the earlier results back).
  for (const std::string output : {"results.csv", "sheets.prn"}) {
    for (const Case& c : cases) {
      SetUp();
      files_.faults[output] = c.faults;
      EXPECT_EQ(Run(), kBatchSomeFailed);
      EXPECT_EQ(errors_.bytes, "orifice batch: " + output + ": " + c.reason + "\n");
      EXPECT_EQ(files_.Contents("results.csv"), "EARLIER RESULTS") << output;
      EXPECT_EQ(files_.Contents("sheets.prn"), "EARLIER SHEETS") << output;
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
  EXPECT_EQ(errors_.bytes, "index.csv:1: the file cannot be read: Input/output error\n");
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
                                        ": the file cannot be read from here on: "
                                        "Input/output error"))
      << errors_.bytes;
  const std::string results = files_.Contents("results.csv");
  EXPECT_NE(results.find("\r\n" + std::to_string(line - 1) + ",ok,"), std::string::npos);
  EXPECT_EQ(results.find("\r\n" + std::to_string(line + 1) + ","), std::string::npos);
  EXPECT_EQ(files_.Paths(), Before());
}

// Two files of the run that are one are refused before anything is read or made: the case
// file named again as an output (or through a link), one name for two outputs.
TEST_F(BatchRunTest, TwoFilesOfTheRunThatAreOneAreRefused) {
  files_.links["link.csv"] = "index.csv";
  files_.links["alias.prn"] = "sheets.prn";
  files_.faults["index.csv"].read_fails_at = 0;  // so a run that read it would say so
  const struct {
    std::string output, sheets, message;
  } cases[] = {
      {"index.csv", "sheets.prn", "index.csv: is also the case file"},
      {"results.csv", "index.csv", "index.csv: is also the case file"},
      {"link.csv", "sheets.prn", "link.csv: is also the case file (index.csv)"},
      {"./index.csv", "", "./index.csv: is also the case file (index.csv)"},
      {"results.csv", "results.csv", "results.csv: is also the results file"},
      {"alias.prn", "sheets.prn", "sheets.prn: is also the results file (alias.prn)"},
      {"new.csv", "./new.csv", "./new.csv: is also the results file (new.csv)"},
  };
  for (const auto& c : cases) {
    options_.output = c.output;
    options_.sheets = c.sheets;
    EXPECT_EQ(Run(), kBatchMisuse) << c.message;
    EXPECT_EQ(errors_.bytes, "orifice batch: " + c.message + "\n");
    EXPECT_EQ(files_.Contents("index.csv"), kCaseFile);
    EXPECT_EQ(files_.Contents("results.csv"), "EARLIER RESULTS");
    EXPECT_EQ(files_.Contents("sheets.prn"), "EARLIER SHEETS");
    EXPECT_EQ(files_.Paths(), Before());
  }
  // Standard output twice: the results (no -o) and the sheets as "-".
  options_.output.clear();
  options_.sheets = "-";
  EXPECT_EQ(Run(), kBatchMisuse);
  EXPECT_EQ(errors_.bytes, "orifice batch: standard output: is also the results file\n");
  EXPECT_EQ(files_.standard_output, "");
}

TEST_F(BatchRunTest, AnOutputThatIsAFolderIsRefusedBeforeAnythingIsRead) {
  files_.folders.insert("out");
  files_.faults["index.csv"].read_fails_at = 0;
  for (const std::string folder : {"out", "out/", "./out"}) {
    options_.sheets = folder;
    EXPECT_EQ(Run(), kBatchMisuse);
    EXPECT_EQ(errors_.bytes, "orifice batch: " + folder + ": is a folder, not a file name\n");
    EXPECT_EQ(files_.Paths(), Before());
  }
}

// A device or a FIFO is written in place, as it goes: never replaced by a file, no temporary
// file beside it. A character device (a terminal, a null device) may take two outputs.
TEST_F(BatchRunTest, DevicesAndFifosAreWrittenInPlace) {
  ASSERT_EQ(Run(), kBatchAllSized) << errors_.bytes;
  const std::string results = files_.Contents("results.csv");
  const std::string sheets = files_.Contents("sheets.prn");
  files_.devices["dev/null"];
  files_.fifos["pipe"];
  options_.output = "dev/null";
  options_.sheets = "pipe";
  ASSERT_EQ(Run(), kBatchAllSized) << errors_.bytes;
  EXPECT_EQ(files_.devices["dev/null"], results);
  EXPECT_EQ(files_.fifos["pipe"], sheets);
  options_.sheets = "dev/null";
  files_.devices["dev/null"].clear();
  ASSERT_EQ(Run(), kBatchAllSized) << errors_.bytes;
  EXPECT_EQ(files_.devices["dev/null"].size(), results.size() + sheets.size());
  EXPECT_EQ(files_.Paths(), Before());
  // A FIFO twice is one reader getting both: refused.
  options_.output = "pipe";
  options_.sheets = "pipe";
  EXPECT_EQ(Run(), kBatchMisuse);
  EXPECT_EQ(errors_.bytes, "orifice batch: pipe: is also the results file\n");
}

// A write to a device that fails part way ends the run: what went out is out, and the files
// of the run keep their earlier bytes.
TEST_F(BatchRunTest, ADeviceThatFailsPartWay) {
  files_.devices["lp0"];
  options_.sheets = "lp0";
  for (size_t at : {size_t{0}, size_t{1}, size_t{3000}}) {
    files_.devices["lp0"].clear();
    files_.faults["lp0"].write_fails_at = at;
    EXPECT_EQ(Run(), kBatchSomeFailed);
    EXPECT_EQ(errors_.bytes, "orifice batch: lp0: No space left on device\n");
    EXPECT_EQ(files_.devices["lp0"].size(), at);
    EXPECT_EQ(files_.Contents("results.csv"), "EARLIER RESULTS");
    EXPECT_EQ(files_.Paths(), Before());
  }
}

TEST_F(BatchRunTest, ALinkIsFollowedAndStays) {
  files_.links["latest.csv"] = "runs/results.csv";
  files_.files["runs/results.csv"] = "EARLIER";
  options_.output = "latest.csv";
  ASSERT_EQ(Run(), kBatchAllSized) << errors_.bytes;
  EXPECT_TRUE(files_.Contents("runs/results.csv").starts_with("\xEF\xBB\xBFline,status,"));
  EXPECT_EQ(files_.links["latest.csv"], "runs/results.csv");
  EXPECT_FALSE(files_.files.contains("latest.csv"));
}

// Another output of the run (the PDF of the program, say): the case tags, one a line, to a
// file of the same file system.
class TagsOutput : public SizedCaseOutput {
 public:
  TagsOutput(FileSystem& files, std::string path, ByteSink* notes = nullptr)
      : files_(files), path_(std::move(path)), notes_(notes) {}
  RunFile File() const override { return {"the tags file", path_, true}; }
  bool Open(std::string* error) override {
    file_ = files_.CreateOutput(path_, error);
    if (!file_) *error = path_ + ": " + *error;
    return file_ != nullptr;
  }
  // Made with a sink for notes, a note on every case, as the PDF notes a text cut.
  void SetMessages(ByteSink* messages) override {
    if (notes_) notes_ = messages;
  }
  bool Add(const CaseResult& result, std::string* error) override {
    ++added;
    if (notes_) notes_->Append("noted " + result.record.tag + "\n");
    file_->Append(result.record.tag + "\n");
    return Check(file_->WriteError(), error);
  }
  bool ReaderGone() const override { return file_->ReaderGone(); }
  bool Finish(std::string* error) override { return file_->Finish(error) || Check(*error, error); }
  bool Commit(std::string* error) override { return file_->Commit(error) || Check(*error, error); }
  bool Revert(std::string* error) override { return file_->Revert(error) || Check(*error, error); }
  int added = 0;

 private:
  bool Check(const std::string& why, std::string* error) {
    if (why.empty()) return true;
    *error = path_ + ": " + why;
    return false;
  }
  FileSystem& files_;
  std::string path_;
  ByteSink* notes_;
  std::unique_ptr<OutputFile> file_;
};

// All or nothing across three outputs: a write at any byte of any of them, a sync, a close
// or a rename that fails leaves every file of the run as it was, and nothing else.
TEST_F(BatchRunTest, AllOrNothingAcrossTheOutputsOfARun) {
  files_.files["tags.txt"] = "EARLIER TAGS";
  auto run = [&] {
    errors_.bytes.clear();
    TagsOutput tags(files_, "tags.txt");
    return RunBatch(options_, files_, errors_, &tags);
  };
  ASSERT_EQ(run(), kBatchAllSized) << errors_.bytes;
  EXPECT_EQ(files_.Contents("tags.txt"), "FT-101\nFT-102\n");
  const std::vector<std::string> paths = {"index.csv", "results.csv", "sheets.prn", "tags.txt"};
  const std::map<std::string, std::string> earlier = {
      {"results.csv", "EARLIER RESULTS"}, {"sheets.prn", "EARLIER SHEETS"}, {"tags.txt", "EARLIER TAGS"}};
  std::map<std::string, size_t> sizes;
  for (const auto& [name, bytes] : earlier) sizes[name] = files_.Contents(name).size();
  std::vector<std::pair<std::string, FakeFileSystem::Faults>> faults;
  for (const auto& [name, size] : sizes) {
    for (size_t at = 0; at < size; ++at) faults.push_back({name, {.write_fails_at = at}});
    faults.push_back({name, {.sync_fails = true}});
    faults.push_back({name, {.close_fails = true}});
    faults.push_back({name, {.rename_fails = true}});
  }
  for (const auto& [name, fault] : faults) {
    for (const auto& [file, bytes] : earlier) files_.files[file] = bytes;
    files_.faults.clear();
    files_.faults[name] = fault;
    const std::string where = name + (fault.write_fails_at ? " at " + std::to_string(*fault.write_fails_at) : "");
    ASSERT_EQ(run(), kBatchSomeFailed) << where;
    ASSERT_TRUE(errors_.bytes.starts_with("orifice batch: " + name + ": ")) << where << ": " << errors_.bytes;
    ASSERT_EQ(std::count(errors_.bytes.begin(), errors_.bytes.end(), '\n'), 1) << errors_.bytes;
    for (const auto& [file, bytes] : earlier) ASSERT_EQ(files_.Contents(file), bytes) << where;
    ASSERT_EQ(files_.Paths(), paths) << where;
  }
}

// Standard output whose reader goes away (a closed pipe) ends the run at once and quietly:
// no message, status 1, the files of the run as they were.
TEST_F(BatchRunTest, AReaderThatGoesAwayEndsTheRunQuietly) {
  std::string long_file = kCaseFile;
  while (long_file.size() < 500000) long_file += kCaseFile.substr(kCaseFile.find('\n') + 1);
  files_.files["index.csv"] = long_file;
  const size_t records = std::count(long_file.begin(), long_file.end(), '\n') - 1;
  options_.output.clear();
  files_.faults[FakeFileSystem::kStandardOutput] = {.write_fails_at = 100, .reader_gone = true};
  files_.files["tags.txt"] = "EARLIER TAGS";
  {
    TagsOutput tags(files_, "tags.txt");
    EXPECT_EQ(RunBatch(options_, files_, errors_, &tags), kBatchSomeFailed);
    // It ended with the first block of results that could not go out, not at the end.
    EXPECT_LT(tags.added, 1000) << "of " << records;
  }
  EXPECT_EQ(errors_.bytes, "");
  EXPECT_EQ(files_.standard_output.size(), 100u);
  EXPECT_EQ(files_.Contents("sheets.prn"), "EARLIER SHEETS");
  EXPECT_EQ(files_.Contents("tags.txt"), "EARLIER TAGS");
  EXPECT_EQ(files_.Paths(), (std::vector<std::string>{"index.csv", "results.csv", "sheets.prn", "tags.txt"}));
  // A disk that fills up ends the run at once too, with its message.
  files_.faults.clear();
  options_.output = "results.csv";
  files_.faults["results.csv"].write_fails_at = 100;
  TagsOutput again(files_, "tags.txt");
  errors_.bytes.clear();
  EXPECT_EQ(RunBatch(options_, files_, errors_, &again), kBatchSomeFailed);
  EXPECT_EQ(errors_.bytes, "orifice batch: results.csv: No space left on device\n");
  EXPECT_LT(again.added, 1000);
}

// A clock that goes on by `step` seconds each time it is read.
SecondsClock Ticking(double step) {
  return [t = 1000.0, step]() mutable { return t += step; };
}

// What a terminal shows after `bytes`: a carriage return takes the cursor back to the start
// of its line, where the next characters overwrite those there.
std::vector<std::string> Screen(const std::string& bytes) {
  std::vector<std::string> lines(1);
  size_t column = 0;
  for (char c : bytes) {
    if (c == '\n') {
      lines.emplace_back();
      column = 0;
    } else if (c == '\r') {
      column = 0;
    } else {
      std::string& line = lines.back();
      if (column < line.size()) line[column] = c; else line.push_back(c);
      ++column;
    }
  }
  for (std::string& line : lines) line.erase(line.find_last_not_of(' ') + 1);
  return lines;
}

// Cases sized, rated, failed, with no solution and with warnings, counted into the summary.
const std::string kMixedFile =
    "tag,taps,q_max,q_avg,rho,rho_ref,t,p,viscosity,pipe_material,d_pipe,plate_material,dp,d20\n"
    "OK,1,50,37.5,992.2,1000,40,3,0.656,1,102.3,6,2500,\n"
    "BAD,1,50,37.5,992.2,1000,40,3,0.656,1,102.3,6,x,\n"
    "RATED,1,,37.5,992.2,1000,40,3,0.656,1,102.3,6,2500,60\n"
    "VC,4,120,90,998.2,1000,20,5,1.002,1,52.7,6,7350,\n"
    "WIDE,3,50,37.5,992.2,1000,40,3,0.656,1,102.3,6,,500\n"
    "LOWRE,1,20,15,998.2,1000,20,5,300,1,52.7,6,2500,\n";

TEST_F(BatchRunTest, TheSummaryIsCountedAndTimedByTheRunsClock) {
  files_.files["index.csv"] = kMixedFile;
  options_.summary = true;
  EXPECT_EQ(RunBatch(options_, files_, errors_, nullptr, Ticking(0.25)), kBatchSomeFailed);
  const std::vector<std::string> lines = Screen(errors_.bytes);
  ASSERT_EQ(lines.size(), 5u) << errors_.bytes;
  EXPECT_TRUE(lines[0].starts_with("index.csv:3: column 'dp': ")) << lines[0];
  EXPECT_TRUE(lines[1].starts_with("index.csv:5: the results are no solution")) << lines[1];
  EXPECT_TRUE(lines[2].starts_with("index.csv:6: the bore d20 = 500 mm")) << lines[2];
  // The clock read at the start and at the end: 0.25 s.
  EXPECT_EQ(lines[3], "6 cases: 2 sized, 1 rated, 2 failed (lines 3, 6), 1 with no solution (line 5); "
                      "1 with warnings; 0.25 s");
  EXPECT_EQ(lines[4], "");
  // Without the summary (the program's --quiet), the messages alone; a run that cannot start
  // has none.
  options_.summary = false;
  const std::string messages = errors_.bytes.substr(0, errors_.bytes.find("6 cases"));
  EXPECT_EQ(Run(), kBatchSomeFailed);
  EXPECT_EQ(errors_.bytes, messages);
  options_.summary = true;
  options_.input = "missing.csv";
  EXPECT_EQ(Run(), kBatchMisuse);
  EXPECT_EQ(errors_.bytes, "orifice batch: missing.csv: cannot be opened: No such file or directory\n");
}

TEST_F(BatchRunTest, AtMostMaxErrorsMessagesTheRestCounted) {
  std::string bad = "tag,taps,q_max,q_avg,rho,rho_ref,t,p,viscosity,pipe_material,d_pipe,plate_material,dp\n";
  for (int i = 0; i < 250; ++i) bad += "B" + std::to_string(i) + ",1,50,37.5,992.2,1000,40,3,0.656,1,102.3,6,x\n";
  files_.files["index.csv"] = bad;
  options_.summary = true;
  const struct {
    uint64_t max_errors;
    size_t shown;
    std::string last;
  } cases[] = {
      {100, 100, "orifice batch: 150 more errors not shown (--max-errors 100); every one is in the results"},
      {249, 249, "orifice batch: 1 more error not shown (--max-errors 249); every one is in the results"},
      {250, 250, "index.csv:251: column 'dp': \"x\" is not a number"},
      {0, 250, "index.csv:251: column 'dp': \"x\" is not a number"},
      {1, 1, "orifice batch: 249 more errors not shown (--max-errors 1); every one is in the results"},
  };
  for (const auto& c : cases) {
    options_.max_errors = c.max_errors;
    errors_.bytes.clear();
    EXPECT_EQ(RunBatch(options_, files_, errors_, nullptr, Ticking(0.5)), kBatchSomeFailed);
    std::vector<std::string> lines = Screen(errors_.bytes);
    ASSERT_EQ(lines.back(), "");
    ASSERT_EQ(lines[lines.size() - 2], "250 cases: 0 sized, 250 failed (lines 2, 3, 4, 5, 6, ...); 0.50 s");
    lines.resize(lines.size() - 2);
    EXPECT_EQ(lines.back(), c.last) << c.max_errors;
    const size_t messages = std::count_if(lines.begin(), lines.end(),
                                          [](const std::string& l) { return l.starts_with("index.csv:"); });
    EXPECT_EQ(messages, c.shown) << c.max_errors;
    EXPECT_EQ(lines[0], "index.csv:2: column 'dp': \"x\" is not a number");
    // The results hold every error whatever was shown.
    const std::string results = files_.Contents("results.csv");
    EXPECT_EQ(std::count(results.begin(), results.end(), '\n'), 251) << c.max_errors;
  }
}

TEST_F(BatchRunTest, TheProgressIsDrawnBetweenMessagesAndErasedBeforeTheSummary) {
  // Three seconds a case, so that the bar is drawn after every case (the run's clock is read
  // at the start, after each case and at the end).
  std::string file = kMixedFile;
  for (int i = 0; i < 5; ++i) file += kMixedFile.substr(kMixedFile.find('\n') + 1);
  files_.files["index.csv"] = file;
  options_.summary = true;
  options_.progress = true;
  EXPECT_EQ(RunBatch(options_, files_, errors_, nullptr, Ticking(3)), kBatchSomeFailed);
  EXPECT_NE(errors_.bytes.find("\r[####################] 100%  36 cases  0 cases/s  0 s left"),
            std::string::npos) << errors_.bytes;
  EXPECT_NE(errors_.bytes.find("%  1 cases"), std::string::npos) << errors_.bytes;
  // What the terminal shows at the end: the messages and the summary, nothing of the bar.
  const std::vector<std::string> screen = Screen(errors_.bytes);
  ASSERT_EQ(screen.size(), 6u * 3 + 2) << errors_.bytes;
  for (size_t i = 0; i + 2 < screen.size(); ++i) EXPECT_TRUE(screen[i].starts_with("index.csv:")) << screen[i];
  EXPECT_EQ(screen[screen.size() - 2], "36 cases: 12 sized, 6 rated, 12 failed (lines 3, 6, 9, 12, 15, ...), 6 "
                                       "with no solution (lines 5, 11, 17, 23, 29, ...); 6 with warnings; 1 min 51 s");
  // The notes of another output of the run blank the line too.
  errors_.bytes.clear();
  files_.files["tags.txt"] = "";
  {
    TagsOutput tags(files_, "tags.txt", &errors_);
    EXPECT_EQ(RunBatch(options_, files_, errors_, &tags, Ticking(3)), kBatchSomeFailed);
    EXPECT_NE(errors_.bytes.find("cases/s"), std::string::npos) << errors_.bytes;
    const std::vector<std::string> lines = Screen(errors_.bytes);
    ASSERT_EQ(lines.size(), 6u * 3 + 6u * 4 + 2) << errors_.bytes;
    for (size_t i = 0; i + 2 < lines.size(); ++i) {
      EXPECT_TRUE(lines[i].starts_with("index.csv:") || lines[i].starts_with("noted ")) << lines[i];
    }
  }
  files_.files.erase("tags.txt");
  // Without a terminal: not one carriage return.
  options_.progress = false;
  errors_.bytes.clear();
  EXPECT_EQ(RunBatch(options_, files_, errors_, nullptr, Ticking(3)), kBatchSomeFailed);
  EXPECT_EQ(errors_.bytes.find('\r'), std::string::npos) << errors_.bytes;
}

}  // namespace
}  // namespace orifice
