// Fuzz target: a whole batch run on any case file, as `orifice batch` makes it: the reader,
// the sizing, one of the results writers (CSV in UTF-8 or CP932, JSON, JSON Lines) and the
// sheets, on the in-memory file system with earlier outputs in place.
//
// Input: one selector byte, then the case file.
//   bits 0-1: 0 CSV, 1 JSON, 2 JSON Lines, 3 CSV       bits 2-3: 0 detected encoding,
//   1 UTF-8, 2 CP932, 3 detected                        bits 4-5: results CSV UTF-8, CSV
//   CP932, JSON, JSON Lines                             bit 6: sheets in UTF-8
//   bit 7: the case file read a few bytes at a time, as from a pipe
// (bits 0-3 are those of the case reader target, whose seeds serve here too).
//
// Invariants: the run ends with 0, 1 or 2; a refused run (2) leaves every earlier output as
// it was, says why in one line, and leaves no file; otherwise the results are well-formed
// (JSON that parses, CSV whose rows all have the header's cells, UTF-8 where they are UTF-8)
// and hold one result per record of the file in order, the messages on standard error are
// exactly the error rows ("FILE:LINE: error"), a run with an error row ends with 1, there is
// one sheet per sized case (one without a solution gets its sheet too), and no temporary
// file is left.
#include <csv.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_run.h"
#include "batch/case_reader.h"
#include "fake_file_system.h"
#include "invariant.h"
#include "platform/encoding_bytes.h"
#include "platform/utf8_transcode.h"
#include "records/result_columns.h"

namespace {

using fuzz::Fail;
using fuzz::g_input;

struct Row {
  long line = 0;
  std::string status;
  std::string error;
};

// The rows of a results CSV (libcsv, strict); every row has the header's cells.
std::vector<Row> CsvRows(std::string_view bytes) {
  struct Parsed {
    std::vector<std::vector<std::string>> rows{{}};
  } parsed;
  csv_parser parser;
  csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI);
  auto on_cell = [](void* cell, size_t size, void* data) {
    static_cast<Parsed*>(data)->rows.back().emplace_back(static_cast<char*>(cell), size);
  };
  auto on_row = [](int, void* data) { static_cast<Parsed*>(data)->rows.emplace_back(); };
  if (csv_parse(&parser, bytes.data(), bytes.size(), on_cell, on_row, &parsed) != bytes.size() ||
      csv_fini(&parser, on_cell, on_row, &parsed) != 0) {
    csv_free(&parser);
    Fail("the results CSV does not parse");
  }
  csv_free(&parser);
  parsed.rows.pop_back();  // the one begun after the last row
  if (parsed.rows.empty()) Fail("the results CSV has no header");
  const std::vector<std::string>& header = parsed.rows.front();
  // The result columns, then those of the case file that the program does not use.
  const std::vector<std::string> names = orifice::ResultColumnHeadings();
  const size_t columns = header.size();
  if (columns < names.size()) Fail("the results CSV header has too few cells");
  for (size_t i = 0; i < names.size(); ++i) {
    if (header[i] != names[i]) Fail("the results CSV header does not name the result columns");
  }
  if (header[0] != "line" || header[1] != "status" || header[2] != "error") {
    Fail("the results CSV does not begin with line, status, error");
  }
  std::vector<Row> rows;
  for (size_t i = 1; i < parsed.rows.size(); ++i) {
    const std::vector<std::string>& cells = parsed.rows[i];
    if (cells.size() != columns) Fail("a results CSV row has the wrong number of cells");
    rows.push_back({std::strtol(cells[0].c_str(), nullptr, 10), cells[1], cells[2]});
  }
  return rows;
}

Row JsonRow(const nlohmann::json& object) {
  if (!object.is_object() || !object["line"].is_number_integer() || !object["status"].is_string()) {
    Fail("a JSON result without its line and status");
  }
  Row row{object["line"].get<long>(), object["status"].get<std::string>(), ""};
  if (object["error"].is_string()) row.error = object["error"].get<std::string>();
  return row;
}

std::vector<Row> JsonRows(const std::string& bytes, bool lines) {
  std::vector<Row> rows;
  if (!lines) {
    nlohmann::json array = nlohmann::json::parse(bytes, nullptr, false);
    if (array.is_discarded() || !array.is_array()) Fail("the results JSON does not parse");
    for (const auto& object : array) rows.push_back(JsonRow(object));
    return rows;
  }
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find('\n', at);
    if (end == std::string::npos) Fail("a JSON Lines result without its line end");
    nlohmann::json object = nlohmann::json::parse(bytes.substr(at, end - at), nullptr, false);
    if (object.is_discarded()) Fail("a JSON Lines result does not parse");
    rows.push_back(JsonRow(object));
    at = end + 1;
  }
  return rows;
}

// The records of the file as the reader alone gives them: their number.
size_t RecordsOf(std::string_view input, const orifice::CaseReaderOptions& options) {
  orifice::FakeFileSystem files;
  files.standard_input = std::string(input);
  std::unique_ptr<orifice::InputFile> stream = files.StandardInput();
  orifice::CaseError error;
  auto reader = orifice::OpenCaseReader(*stream, options, &error);
  if (!reader) Fail("the reader refuses a file the run took");
  orifice::CaseRecord record;
  size_t records = 0;
  while (reader->Next(&record, &error) != orifice::CaseReader::Status::kEnd) ++records;
  return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const unsigned selector = data[0];
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  g_input = input;
  using orifice::ResultFormat;
  static constexpr orifice::CaseFormat kFormats[] = {
      orifice::CaseFormat::kCsv, orifice::CaseFormat::kJson, orifice::CaseFormat::kJsonLines,
      orifice::CaseFormat::kCsv};
  static constexpr orifice::TextEncoding kEncodings[] = {
      orifice::TextEncoding::kDetect, orifice::TextEncoding::kUtf8, orifice::TextEncoding::kCp932,
      orifice::TextEncoding::kDetect};
  const unsigned results_kind = (selector >> 4) & 3;
  orifice::BatchOptions options;
  options.input = "index";
  options.input_format = kFormats[selector & 3];
  options.input_encoding = kEncodings[(selector >> 2) & 3];
  options.output = "results";
  options.output_format = results_kind == 2   ? ResultFormat::kJson
                          : results_kind == 3 ? ResultFormat::kJsonLines
                                              : ResultFormat::kCsv;
  options.csv_encoding = results_kind == 1 ? orifice::CsvEncoding::kCp932 : orifice::CsvEncoding::kUtf8WithBom;
  options.sheets = "sheets";
  options.sheets_encoding = (selector & 0x40) ? orifice::SheetEncoding::kUtf8 : orifice::SheetEncoding::kShiftJis;
  options.max_errors = 0;  // every record's message, to hold against its row

  orifice::FakeFileSystem files;
  files.files["index"] = std::string(input);
  files.files["results"] = "EARLIER RESULTS";
  files.files["sheets"] = "EARLIER SHEETS";
  if (selector & 0x80) files.read_piece_bytes = 7;
  orifice::MemorySink errors;
  const int status = orifice::RunBatch(options, files, errors);

  if (!files.misuses.empty()) Fail("an output used against its contract: " + files.misuses.front());
  if (files.Paths() != std::vector<std::string>{"index", "results", "sheets"}) {
    Fail("a file other than the run's is left");
  }
  if (status == orifice::kBatchMisuse) {
    if (files.Contents("results") != "EARLIER RESULTS" || files.Contents("sheets") != "EARLIER SHEETS") {
      Fail("a refused run changed an output");
    }
    if (errors.bytes.empty() || errors.bytes.back() != '\n' ||
        errors.bytes.find('\n') != errors.bytes.size() - 1) {
      Fail("a refused run does not say why in one line");
    }
    return 0;
  }
  if (status != orifice::kBatchAllSized && status != orifice::kBatchSomeFailed) Fail("an unknown exit status");

  const std::string results = files.Contents("results");
  std::vector<Row> rows;
  if (results_kind == 2 || results_kind == 3) {
    rows = JsonRows(results, results_kind == 3);
  } else {
    std::string_view csv = results;
    if (results_kind == 0) {
      if (!csv.starts_with(orifice::kUtf8Bom)) Fail("the UTF-8 results CSV has no byte order mark");
      if (!orifice::IsValidUtf8(csv)) Fail("the UTF-8 results CSV is not UTF-8");
      csv.remove_prefix(orifice::kUtf8Bom.size());
    }
    rows = CsvRows(csv);
  }

  orifice::CaseReaderOptions reader_options{*options.input_format, options.input_encoding};
  if (rows.size() != RecordsOf(input, reader_options)) Fail("not one result per record");
  std::vector<std::string> error_rows;
  size_t sized = 0;
  long last_line = 0;
  for (const Row& row : rows) {
    if (row.line < last_line) Fail("results not in file order");  // a JSON line may hold several
    last_line = row.line;
    if (!row.error.empty()) error_rows.push_back("index:" + std::to_string(row.line) + ": " + row.error);
    sized += row.status == "ok" || row.status == "no_solution";  // each gets its sheet
  }
  std::vector<std::string> messages;
  for (size_t at = 0; at < errors.bytes.size();) {
    size_t end = errors.bytes.find('\n', at);
    if (end == std::string::npos) Fail("a message without its line end");
    std::string message = errors.bytes.substr(at, end - at);
    at = end + 1;
    // The one note on the file's columns that the program does not use is no record's.
    if (messages.empty() && (message.starts_with("index: columns not used: ") ||
                             message.starts_with("index: column not used: "))) {
      continue;
    }
    messages.push_back(std::move(message));
  }
  if (messages.size() != error_rows.size()) Fail("not one message on standard error per error row");
  for (size_t i = 0; i < messages.size(); ++i) {
    if (!orifice::IsValidUtf8(messages[i])) Fail("a message that is not UTF-8: " + messages[i]);
    // A CP932 results file holds the message in CP932.
    const std::string expected = results_kind == 1 ? orifice::Utf8ToShiftJis(messages[i]) : messages[i];
    if (expected != error_rows[i]) Fail("a message of standard error is not its error row: " + messages[i]);
    const std::string where = error_rows[i].substr(0, error_rows[i].find(": ") + 2);
    if (!messages[i].starts_with(where)) Fail("a message of standard error names another line");
  }
  if (!error_rows.empty() && status != orifice::kBatchSomeFailed) Fail("a run with errors ended with 0");
  // Every sheet ends with its page eject (a text holding those very bytes would count too).
  if (input.find('\f') == std::string_view::npos) {
    const std::string sheets = files.Contents("sheets");
    size_t ejects = 0;
    for (size_t at = sheets.find("\f\b \r"); at != std::string::npos; at = sheets.find("\f\b \r", at + 1)) {
      ++ejects;
    }
    if (ejects != sized) Fail("not one sheet per sized case");
  }
  return 0;
}
