#include "batch/result_writer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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
  return r;
}

// The warnings cell is quoted only when its text needs it, as any cell.
TEST(ResultWriterTest, TheWarningsCellIsQuotedOnlyWhenItNeedsIt) {
  const CaseInputWarning plain{"text_cut", "tag", "tag is cut to 20 bytes"};
  const CaseInputWarning with_quote{"text_cut", "tag", "tag \"A\" is cut"};
  const CaseInputWarning with_comma{"a", "", "b, c"};
  const RangeWarning beta{RangeTest::kW4Beta, 0.93f, 0.2f, 0.75f};
  const std::string beta_words =
      "W4: the diameter ratio BETA = 0.93 is outside 0.2 to 0.75, the range of the "
      "discharge-coefficient equation (D and D/2, flange taps)";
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
    // The same ASCII bytes in CP932.
    EXPECT_EQ(CsvRows({r}, CsvEncoding::kCp932), row);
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
  };
  for (const Case& c : cases) {
    CaseResult r = SizedResult();
    r.record.tag = c.tag;
    EXPECT_TRUE(CsvRows({r}).starts_with("2,ok,," + c.cell + ",,,0,m3/h,0,")) << c.tag;
  }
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

}  // namespace
}  // namespace orifice
