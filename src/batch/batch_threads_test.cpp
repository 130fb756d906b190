// The batch's library from several threads at once: a web front end sizes requests in
// parallel, so reading a case file, sizing its records and writing every output must share no
// mutable state. Eight threads each read, size and write the same generated index while the
// others do; every byte must be what one thread alone writes.
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "batch/case_reader.h"
#include "batch/result_writer.h"
#include "console/record_device.h"
#include "fake_file_system.h"
#include "platform/byte_sink.h"
#include "platform/utf8_sink.h"
#include "records/page_content.h"
#include "records/size_record.h"
#include "report/sheet_page.h"

namespace orifice {
namespace {

// An index of every tap type, both flow units, other units, rated plates, Japanese texts (the
// CP932 results and the UTF-8 sheets convert them), texts too long for the sheet, bad cells.
std::string GeneratedIndex(int cases) {
  std::mt19937 random(20261221);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  // UTF-8, as the file holds them (the program's own literals are Shift-JIS).
  const char8_t* const fluids[] = {u8"WATER", u8"冷却水", u8"Aメタノール（工業用）",
                                   u8"純水・温水・冷水・蒸気ドレン", u8"ünïcode ☃", u8"Brine, 20 %"};
  const double pipes[] = {52.7, 77.9, 102.3, 151.0, 202.7, 254.5};
  std::string index =
      "tag,serial,fluid,taps,q_max [kl/h],q_avg [m3/h],rho,rho_ref,t,p [kPa],viscosity,"
      "pipe_material,plate_material,d_pipe,dp [kPa],d20,u_dp\n";
  char row[512];
  for (int i = 0; i < cases; ++i) {
    const double d = pipes[pick(6)];
    const double q = (0.5 + pick(250) / 100.0) * d * d / 100;
    const bool rated = i % 7 == 3;
    std::snprintf(row, sizeof row, "FT-%05d,J-%d,\"%s\",%d,%s,%.2f,%.1f,1000,%d,%.1f,%.3f,%d,%d,%.1f,%s,%s,%s\n",
                  i, i % 97, reinterpret_cast<const char*>(fluids[pick(6)]), i % 4 + 1,
                  rated && i % 2 ? "" : std::to_string(q).c_str(), q * 0.7, 800.0 + pick(200), pick(210) - 10,
                  50.0 + pick(200), 0.3 + pick(400) / 100.0, pick(9) + 1, pick(9) + 1, d,
                  rated && i % 2 == 0 ? "" : (i % 50 == 9 ? "2,5" : std::to_string(10 + pick(40)).c_str()),
                  rated ? std::to_string(d * 0.55).c_str() : "", i % 5 == 0 ? "0.5" : "");
    index += row;
  }
  return index;
}

// Everything the library makes of the index: the results in each format, the sheets in each
// encoding, the pages' content.
struct Outputs {
  std::string csv, csv_cp932, jsonl, sheets, sheets_utf8, pages;
};

Outputs SizeAndWrite(const std::string& index) {
  FakeFileSystem files;
  files.files["index.csv"] = index;
  std::string error;
  std::unique_ptr<InputFile> input = files.OpenInput("index.csv", &error);
  CaseError open_error;
  std::unique_ptr<CaseReader> reader = OpenCaseReader(*input, CaseReaderOptions{}, &open_error);
  Outputs out;
  if (!reader) {
    out.csv = open_error.message;
    return out;
  }
  MemorySink csv, csv_cp932, jsonl, sheets, sheets_utf8;
  std::unique_ptr<ResultWriter> writers[] = {
      NewResultWriter(ResultFormat::kCsv, CsvEncoding::kUtf8WithBom, &csv),
      NewResultWriter(ResultFormat::kCsv, CsvEncoding::kCp932, &csv_cp932),
      NewResultWriter(ResultFormat::kJsonLines, CsvEncoding::kUtf8WithBom, &jsonl)};
  Utf8Sink utf8(&sheets_utf8);
  RecordDevice printer(&sheets), utf8_printer(&utf8);
  for (auto& writer : writers) writer->Begin();
  CaseResult result;
  CaseError record_error;
  for (CaseReader::Status status; (status = reader->Next(&result.record, &record_error)) != CaseReader::Status::kEnd;) {
    if (status == CaseReader::Status::kError) {
      CaseResult unread;
      UnreadRecordResult(record_error, &unread);
      for (auto& writer : writers) writer->Write(unread);
      continue;
    }
    SizeRecord(&result);
    for (auto& writer : writers) writer->Write(result);
    if (!result.ok) continue;
    WriteSheetPage(printer, result.sized);
    WriteSheetPage(utf8_printer, result.sized);
    const PageContent page = CasePageContent(result, TitleBlock{});
    for (const std::string& line : page.lines) out.pages += line + "\n";
    for (const std::string& line : page.warnings) out.pages += line + "\n";
    for (const auto& cells : page.comparison->rows) {
      for (const std::string& cell : cells) out.pages += cell + "|";
    }
    if (page.transmitter) {
      for (const TransmitterBlock::Row& row : page.transmitter->rows) {
        for (const std::string& cell : row.cells) out.pages += cell + "|";
      }
    }
    for (const std::string& line : page.footnotes) out.pages += line + "\n";
  }
  for (auto& writer : writers) writer->End();
  utf8.Finish();
  out.csv = csv.bytes;
  out.csv_cp932 = csv_cp932.bytes;
  out.jsonl = jsonl.bytes;
  out.sheets = sheets.bytes;
  out.sheets_utf8 = sheets_utf8.bytes;
  return out;
}

// ctest runs each test in a process of its own: the threads also meet at the first use of
// every table the library builds once (the Shift-JIS mapping, the column names).
TEST(BatchThreadsTest, EightThreadsSizeAndWriteTheIndexAsOneThreadDoes) {
  const std::string index = GeneratedIndex(1500);
  constexpr int kThreads = 8;
  std::vector<Outputs> outputs(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] { outputs[t] = SizeAndWrite(index); });
  }
  for (std::thread& thread : threads) thread.join();
  const Outputs alone = SizeAndWrite(index);

  // The index holds what it should: errors, rated plates, conversions, warnings.
  EXPECT_NE(alone.csv.find(",error,"), std::string::npos);
  EXPECT_NE(alone.csv.find(",q_max,"), std::string::npos);
  EXPECT_NE(alone.csv.find("not_shift_jis"), std::string::npos);
  EXPECT_NE(alone.csv.find("W4: "), std::string::npos);
  EXPECT_NE(alone.csv_cp932, alone.csv);
  EXPECT_GT(alone.sheets.size(), 1000000u);
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_TRUE(outputs[t].csv == alone.csv) << "thread " << t;
    EXPECT_TRUE(outputs[t].csv_cp932 == alone.csv_cp932) << "thread " << t;
    EXPECT_TRUE(outputs[t].jsonl == alone.jsonl) << "thread " << t;
    EXPECT_TRUE(outputs[t].sheets == alone.sheets) << "thread " << t;
    EXPECT_TRUE(outputs[t].sheets_utf8 == alone.sheets_utf8) << "thread " << t;
    EXPECT_TRUE(outputs[t].pages == alone.pages) << "thread " << t;
  }
}

}  // namespace
}  // namespace orifice
