#include "batch/result_writer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "fake_file_system.h"
#include "platform/utf8_transcode.h"

namespace orifice {
namespace {

// The bytes a CSV writer makes of `results`, without the header.
std::string CsvRows(const std::vector<CaseResult>& results, CsvEncoding encoding = CsvEncoding::kUtf8WithBom) {
  MemorySink header;
  std::unique_ptr<ResultWriter> header_only = NewResultWriter(ResultFormat::kCsv, encoding, &header);
  header_only->Begin();
  header_only->End();
  MemorySink sink;
  std::unique_ptr<ResultWriter> writer = NewResultWriter(ResultFormat::kCsv, encoding, &sink);
  writer->Begin();
  for (const CaseResult& r : results) writer->Write(r);
  writer->End();
  return sink.bytes.substr(header.bytes.size());
}

CaseResult SizedResult() {
  CaseResult r;
  r.line = 2;
  r.ok = true;
  r.record.tag = "FT-1";
  r.sized.ITAP = kCornerTaps;
  r.sized.PipeMaterial = SS41P;
  r.sized.OrificeMaterial = SUS304;
  return r;
}

// The warnings cell is quoted only when its text needs it, as any cell.
TEST(ResultWriterTest, TheWarningsCellIsQuotedOnlyWhenItNeedsIt) {
  const CaseInputWarning plain{"text_cut", "tag", "tag is cut to 20 bytes"};
  const CaseInputWarning with_quote{"text_cut", "tag", "tag \"A\" is cut"};
  const CaseInputWarning with_comma{"a", "", "b, c"};
  const RangeWarning beta{RangeTest::kW4Beta, 0.93f, 0.2f, 0.75f};
  const std::string beta_words =
      "W4: diameter ratio BETA = 0.93000, above 0.75 (ISO 5167-1 range)";
  struct Case {
    std::vector<RangeWarning> range;
    std::vector<CaseInputWarning> input;
    std::string cell;
  };
  const Case cases[] = {
      {{}, {}, ""},
      {{}, {plain}, "text_cut: tag is cut to 20 bytes"},
      {{}, {plain, plain}, "text_cut: tag is cut to 20 bytes; text_cut: tag is cut to 20 bytes"},
      {{}, {with_quote}, "\"text_cut: tag \"\"A\"\" is cut\""},
      {{}, {with_comma}, "\"a: b, c\""},
      {{beta}, {}, "\"" + beta_words + "\""},
      {{beta}, {with_quote}, "\"" + beta_words + "; text_cut: tag \"\"A\"\" is cut\""},
  };
  for (const Case& c : cases) {
    CaseResult r = SizedResult();
    RangeWarnings range;
    for (const RangeWarning& w : c.range) range.Add(w);
    AddRangeWarnings(range, &r.warnings);
    for (const CaseInputWarning& w : c.input) {
      AddWarning(WarningSource::kInput, w.id, w.column, w.message, &r.warnings);
    }
    const std::string row = CsvRows({r});
    EXPECT_TRUE(row.ends_with(",not applicable," + c.cell + "\r\n")) << row;
    // The same bytes in CP932, but the tap name's.
    EXPECT_EQ(CsvRows({r}, CsvEncoding::kCp932), Utf8ToShiftJis(row));
  }
}

TEST(ResultWriterTest, TextCellsAreQuotedWithTheirQuotesDoubled) {
  struct Case {
    std::string tag;
    std::string cell;
  };
  const Case cases[] = {
      {"", ""},
      {"FT-1", "FT-1"},
      {"FT,1", "\"FT,1\""},
      {"\"FT\"", "\"\"\"FT\"\"\""},
      {"a\r\nb", "\"a\r\nb\""},
      {std::string(300, '"'), "\"" + std::string(600, '"') + "\""},
      // What a spreadsheet would run as a formula gets an apostrophe first, then is quoted
      // as any text.
      {"=HYPERLINK(\"http://x\")", "\"'=HYPERLINK(\"\"http://x\"\")\""},
      {"=1+1", "'=1+1"},
      {"+81-3", "'+81-3"},
      {"-30", "'-30"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\tFT-1", "'\tFT-1"},
      {"\r=1", "\"'\r=1\""},
      {"=A1,B1", "\"'=A1,B1\""},
      // Only the first character counts.
      {"FT=1", "FT=1"},
      {" =1", " =1"},
      {"'=1", "'=1"},
  };
  for (const Case& c : cases) {
    CaseResult r = SizedResult();
    r.record.tag = c.tag;
    EXPECT_TRUE(CsvRows({r}).starts_with("2,ok,," + c.cell + ",,,\xE3\x82\xB3\xEF\xBC\x8D\xE3\x83\x8A\xEF\xBC\x8D\xE3\x82\xBF\xE3\x83\x83\xE3\x83\x97,1,m3/h,0,")) << c.tag;
    // The same in CP932.
    EXPECT_TRUE(CsvRows({r}, CsvEncoding::kCp932).starts_with("2,ok,," + c.cell + ",")) << c.tag;
  }
  // Every text cell, the error and the warnings too; numbers and words never (a negative
  // number stays a number).
  CaseResult failed;
  failed.line = 3;
  failed.error = "-x";
  EXPECT_TRUE(CsvRows({failed}).starts_with("3,error,'-x,")) << CsvRows({failed});
  CaseResult sized = SizedResult();
  sized.record.fluid = "@x";
  sized.sized.T1 = -30.5f;
  AddWarning(WarningSource::kInput, "=id", "", "m", &sized.warnings);
  const std::string row = CsvRows({sized});
  EXPECT_TRUE(row.starts_with("2,ok,,FT-1,,'@x,")) << row;
  EXPECT_NE(row.find(",1,m3/h,0,0,0,0,-30.5,0,0,SS41P,1,SUS304,6,"), std::string::npos) << row;
  EXPECT_TRUE(row.ends_with(",'=id: m\r\n")) << row;
}

// JSON has no formulas: its texts are as they are.
TEST(ResultWriterTest, JsonTextsKeepTheirFirstCharacter) {
  CaseResult r = SizedResult();
  r.record.tag = "=1+1";
  MemorySink sink;
  std::unique_ptr<ResultWriter> writer = NewResultWriter(ResultFormat::kJsonLines, CsvEncoding::kUtf8WithBom, &sink);
  writer->Begin();
  writer->Write(r);
  writer->End();
  EXPECT_NE(sink.bytes.find(",\"tag\":\"=1+1\","), std::string::npos) << sink.bytes;
}

// Many rows of many lengths, failed ones among them: every byte arrives, in order, by End.
TEST(ResultWriterTest, RowsOverManyBlocksArriveWhole) {
  std::vector<CaseResult> results;
  std::string expected;
  for (size_t i = 0; i < 3000; ++i) {
    CaseResult r = SizedResult();
    r.line = i + 2;
    r.record.tag = std::string(i % 97, 'x');  // rows of many lengths
    if (i % 7 == 0) {
      r.ok = false;
      r.error = "column 'dp': \"2,500\" is not a number";
    }
    if (i % 5 == 0) AddWarning(WarningSource::kInput, "id", "", std::string(i, 'w'), &r.warnings);
    expected += CsvRows({r});
    results.push_back(r);
  }
  EXPECT_EQ(CsvRows(results), expected);
}

// The bytes of `results` written by a writer of `format` to `sink`.
void WriteAll(ResultFormat format, const std::vector<CaseResult>& results, ByteSink* sink) {
  std::unique_ptr<ResultWriter> writer = NewResultWriter(format, CsvEncoding::kUtf8WithBom, sink);
  writer->Begin();
  for (const CaseResult& r : results) writer->Write(r);
  writer->End();
}

// The blocks a writer holds back reach an output file whole by End: the file put in place
// holds every byte. A write that fails in any block (the first, one on a block's edge, the
// last) fails the file, whose name keeps what it held.
TEST(ResultWriterTest, AnOutputFileGetsEveryBlockOrKeepsItsOldBytes) {
  std::vector<CaseResult> results;
  for (size_t i = 0; i < 1000; ++i) {
    CaseResult r = SizedResult();
    r.line = i + 2;
    r.record.tag = std::string(i % 97, 'x');
    results.push_back(r);
  }
  for (ResultFormat format : {ResultFormat::kCsv, ResultFormat::kJson, ResultFormat::kJsonLines}) {
    MemorySink expected;
    WriteAll(format, results, &expected);
    const size_t size = expected.bytes.size();
    ASSERT_GT(size, 3u * 65536);
    for (std::optional<size_t> fails_at : std::vector<std::optional<size_t>>{
             std::nullopt, 0, 65535, 65536, 65537, size / 2, size - 1}) {
      FakeFileSystem files;
      files.files["results"] = "EARLIER";
      files.faults["results"].write_fails_at = fails_at;
      std::string error;
      std::unique_ptr<OutputFile> file = files.CreateOutput("results", &error);
      ASSERT_NE(file, nullptr) << error;
      WriteAll(format, results, file.get());
      const bool written = file->Finish(&error) && file->Commit(&error);
      file.reset();
      EXPECT_EQ(written, !fails_at) << error;
      EXPECT_EQ(files.Contents("results"), fails_at ? "EARLIER" : expected.bytes);
      EXPECT_EQ(files.Paths(), std::vector<std::string>{"results"});
    }
  }
}

// Plain ASCII texts are written as they are; every other text is as the JSON library dumps it.
TEST(ResultWriterTest, JsonTextsAreTheLibrarysDump) {
  for (std::string tag : {"", "FT-1 ~", "a\"b", "a\\b", "\x1F", "\x7F", "\t",
                          "\xE6\x97\xA5\xE6\x9C\xAC", "\xFF\x82\xA0"}) {
    CaseResult r = SizedResult();
    r.record.tag = tag;
    MemorySink sink;
    std::unique_ptr<ResultWriter> writer = NewResultWriter(ResultFormat::kJsonLines, CsvEncoding::kUtf8WithBom, &sink);
    writer->Begin();
    writer->Write(r);
    writer->End();
    const std::string dumped =
        nlohmann::json(tag).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    EXPECT_NE(sink.bytes.find(",\"tag\":" + dumped + ",\"serial\":\"\","), std::string::npos) << sink.bytes;
  }
}

// The bytes of `results` in `format`, the case file's columns not used `headings`.
std::string Written(ResultFormat format, const std::vector<CaseResult>& results,
                    const std::vector<std::string>& headings,
                    CsvEncoding encoding = CsvEncoding::kUtf8WithBom) {
  MemorySink sink;
  std::unique_ptr<ResultWriter> writer = NewResultWriter(format, encoding, &sink);
  writer->SetColumnsNotUsed(headings);
  writer->Begin();
  for (const CaseResult& r : results) writer->Write(r);
  writer->End();
  return sink.bytes;
}

// The columns not used follow the result columns under their headings, every cell as the file
// holds it: texts as the results' texts are written (quoted, a formula made text), numbers as
// they are; a row whose cells could not be told apart leaves them empty; and a file without
// such columns gives the very bytes it gave before.
TEST(ResultWriterTest, ColumnsNotUsedFollowTheResultColumnsInCsv) {
  const std::vector<std::string> headings = {"remarks", "P&ID", "line, no.", "=x", "\xE5\x82\x99\xE8\x80\x83", "level"};
  CaseResult sized = SizedResult();
  sized.record.extra = {"see \"A\"", "P-101", "L-1, L-2", "=HYPERLINK(1)", "\xE4\xBA\x88\xE5\x82\x99", "-2,5"};
  CaseResult unread;
  unread.line = 3;
  unread.error = "row has 3 cells; the header has 20";
  CaseResult negative = SizedResult();
  negative.record.extra = {"-30", "", "", "", "", "1.5e3"};

  const std::string bytes = Written(ResultFormat::kCsv, {sized, unread, negative}, headings);
  const std::string plain = Written(ResultFormat::kCsv, {sized, unread, negative}, {});
  const size_t header_end = bytes.find("\r\n");
  const size_t plain_header_end = plain.find("\r\n");
  EXPECT_EQ(bytes.substr(0, header_end),
            plain.substr(0, plain_header_end) +
                ",remarks,P&ID,\"line, no.\",'=x,\xE5\x82\x99\xE8\x80\x83,level");
  std::vector<std::string> rows, plain_rows;
  for (size_t at = header_end + 2; at < bytes.size(); at = bytes.find("\r\n", at) + 2) {
    rows.push_back(bytes.substr(at, bytes.find("\r\n", at) - at));
  }
  for (size_t at = plain_header_end + 2; at < plain.size(); at = plain.find("\r\n", at) + 2) {
    plain_rows.push_back(plain.substr(at, plain.find("\r\n", at) - at));
  }
  ASSERT_EQ(rows.size(), 3u);
  ASSERT_EQ(plain_rows.size(), 3u);
  EXPECT_EQ(rows[0], plain_rows[0] + ",\"see \"\"A\"\"\",P-101,\"L-1, L-2\",'=HYPERLINK(1),"
                                     "\xE4\xBA\x88\xE5\x82\x99,\"-2,5\"");
  EXPECT_EQ(rows[1], plain_rows[1] + ",,,,,,");
  EXPECT_EQ(rows[2], plain_rows[2] + ",-30,,,,,1.5e3");

  // CP932: the headings and the texts in the results' encoding.
  const std::string cp932 = Written(ResultFormat::kCsv, {sized}, headings, CsvEncoding::kCp932);
  EXPECT_NE(cp932.find(",'=x,\x94\xF5\x8D\x6C,level\r\n"), std::string::npos);
  EXPECT_TRUE(cp932.ends_with(",'=HYPERLINK(1),\x97\x5C\x94\xF5,\"-2,5\"\r\n"));
}

// JSON: the cells in one object after the results' keys, so that no heading can be taken for
// a result ("status" in a case file is no status); a heading given twice is counted.
TEST(ResultWriterTest, ColumnsNotUsedAreOneObjectInJson) {
  const std::vector<std::string> headings = {"remarks", "status", "remarks", "remarks (2)"};
  CaseResult sized = SizedResult();
  sized.record.extra = {"a", "spare", "=b", "c"};
  CaseResult unread;
  unread.line = 3;
  for (ResultFormat format : {ResultFormat::kJson, ResultFormat::kJsonLines}) {
    const std::string bytes = Written(format, {sized, unread}, headings);
    const nlohmann::json all = format == ResultFormat::kJson
                                   ? nlohmann::json::parse(bytes)
                                   : nlohmann::json::array({nlohmann::json::parse(bytes.substr(0, bytes.find('\n'))),
                                                            nlohmann::json::parse(bytes.substr(bytes.find('\n') + 1))});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]["status"], "ok");
    EXPECT_EQ(all[0]["columns_not_used"],
              nlohmann::json::parse(R"j({"remarks":"a","status":"spare","remarks (3)":"=b","remarks (2)":"c"})j"));
    EXPECT_EQ(all[1]["columns_not_used"],
              nlohmann::json::parse(R"j({"remarks":null,"status":null,"remarks (3)":null,"remarks (2)":null})j"));
    // The key comes last, and only for a file that has such columns.
    EXPECT_TRUE(bytes.find("\"warnings\":[],\"columns_not_used\":{\"remarks\":\"a\",") != std::string::npos) << bytes;
    EXPECT_EQ(Written(format, {sized, unread}, {}).find("columns_not_used"), std::string::npos);
  }
}

}  // namespace
}  // namespace orifice
