#include "batch/batch_run.h"

#include <fstream>
#include <memory>

#include "records/size_record.h"
#include "console/record_device.h"
#include "platform/output_file.h"
#include "platform/utf8_sink.h"
#include "report/sheet_page.h"

namespace orifice {
namespace {

void Report(ByteSink& errors, std::string_view text) {
  errors.Append(text);
  errors.Append("\n");
}

// The sheets file: the calculation sheet of every sized case, one after another as a printer
// receives them, in Shift-JIS or converted to UTF-8.
class SheetsFile {
 public:
  SheetsFile(std::unique_ptr<OutputFile> file, SheetEncoding encoding)
      : file_(std::move(file)), utf8_(file_.get()),
        device_(encoding == SheetEncoding::kUtf8 ? static_cast<ByteSink*>(&utf8_) : file_.get()) {}
  void Write(const OrificeCase& c) { WriteSheetPage(device_, c); }
  // The line end a printer gets at the end of a run, then the file renamed into place.
  bool Commit(std::string* error) {
    device_.EndLine();
    utf8_.Finish();
    return file_->Commit(error);
  }

 private:
  std::unique_ptr<OutputFile> file_;
  Utf8Sink utf8_;
  RecordDevice device_;
};

}  // namespace

int RunBatch(const BatchOptions& options, std::istream& standard_input, ByteSink& errors,
             SizedCaseOutput* extra) {
  const bool from_standard_input = options.input == "-";
  const std::string input_name = from_standard_input ? "standard input" : options.input;

  std::ifstream file;
  if (!from_standard_input) {
    file.open(options.input, std::ios::binary);
    if (!file) {
      Report(errors, "orifice batch: " + options.input + ": cannot be opened");
      return kBatchMisuse;
    }
  }
  std::istream& input = from_standard_input ? standard_input : file;

  CaseReaderOptions reader_options;
  reader_options.format = options.input_format.value_or(
      CaseFormatFromFileName(options.input).value_or(CaseFormat::kCsv));
  reader_options.encoding = options.input_encoding;
  CaseError open_error;
  std::unique_ptr<CaseReader> reader = OpenCaseReader(input, reader_options, &open_error);
  if (!reader) {
    Report(errors, input_name + ":" + std::to_string(open_error.line) + ": " + open_error.message);
    return kBatchMisuse;
  }

  std::string error;
  std::unique_ptr<OutputFile> results =
      options.output.empty() ? OutputFile::StandardOutput() : OutputFile::Create(options.output, &error);
  if (!results) {
    Report(errors, "orifice batch: " + error);
    return kBatchMisuse;
  }
  std::unique_ptr<SheetsFile> sheets;
  if (!options.sheets.empty()) {
    std::unique_ptr<OutputFile> sheets_file = OutputFile::Create(options.sheets, &error);
    if (!sheets_file) {
      Report(errors, "orifice batch: " + error);
      return kBatchMisuse;
    }
    sheets = std::make_unique<SheetsFile>(std::move(sheets_file), options.sheets_encoding);
  }

  const ResultFormat format = options.output_format.value_or(
      ResultFormatFromFileName(options.output).value_or(ResultFormat::kCsv));
  std::unique_ptr<ResultWriter> writer = NewResultWriter(format, options.csv_encoding, results.get());
  writer->Begin();
  bool failed = false;
  bool written = true;
  // One result for every record, read into and sized in place: its strings and lists keep
  // their storage from one record to the next.
  CaseResult result;
  CaseError record_error;
  while (true) {
    CaseReader::Status status = reader->Next(&result.record, &record_error);
    if (status == CaseReader::Status::kEnd) break;
    if (status == CaseReader::Status::kError) {
      failed = true;
      Report(errors, input_name + ":" + std::to_string(record_error.line) + ": " + record_error.message);
      CaseResult unread;
      unread.line = record_error.line;
      unread.error = record_error.message;
      writer->Write(unread);
      continue;
    }
    SizeRecord(&result);
    writer->Write(result);
    if (!result.ok) {
      // A bore that cannot be rated: the record fails as a bad cell would.
      failed = true;
      Report(errors, input_name + ":" + std::to_string(result.line) + ": " + result.error);
    } else {
      if (sheets) sheets->Write(result.sized);
      if (extra && !extra->Add(result, &error)) {
        Report(errors, input_name + ":" + std::to_string(result.line) + ": " + error);
        extra = nullptr;
        written = false;
      }
    }
  }
  writer->End();

  // Every file is complete before any is put in place; a file that cannot be finished is a
  // failed run, and its name keeps what it held before.
  if (!results->Commit(&error)) {
    Report(errors, "orifice batch: " + error);
    written = false;
  }
  if (sheets && !sheets->Commit(&error)) {
    Report(errors, "orifice batch: " + error);
    written = false;
  }
  if (extra && !extra->Finish(&error)) {
    Report(errors, "orifice batch: " + error);
    written = false;
  }
  return failed || !written ? kBatchSomeFailed : kBatchAllSized;
}

}  // namespace orifice
