#include "batch/batch_run.h"

#include <memory>

#include "records/size_record.h"
#include "console/record_device.h"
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
  // The line end a printer gets at the end of a run; then the file is complete.
  OutputFile& End() {
    device_.EndLine();
    utf8_.Finish();
    return *file_;
  }

 private:
  std::unique_ptr<OutputFile> file_;
  Utf8Sink utf8_;
  RecordDevice device_;
};

// Writes out `file` and puts it in place; a failure is reported, and the run fails.
bool Complete(OutputFile& file, ByteSink& errors) {
  std::string error;
  if (file.Finish(&error) && file.Commit(&error)) return true;
  Report(errors, "orifice batch: " + file.name() + ": " + error);
  return false;
}

}  // namespace

int RunBatch(const BatchOptions& options, FileSystem& files, ByteSink& errors,
             SizedCaseOutput* extra) {
  const bool from_standard_input = options.input == "-";
  const std::string input_name = from_standard_input ? "standard input" : options.input;

  std::string error;
  std::unique_ptr<InputFile> input =
      from_standard_input ? files.StandardInput() : files.OpenInput(options.input, &error);
  if (!input) {
    Report(errors, "orifice batch: " + options.input + ": cannot be opened: " + error);
    return kBatchMisuse;
  }

  CaseReaderOptions reader_options;
  reader_options.format = options.input_format.value_or(
      CaseFormatFromFileName(options.input).value_or(CaseFormat::kCsv));
  reader_options.encoding = options.input_encoding;
  CaseError open_error;
  std::unique_ptr<CaseReader> reader = OpenCaseReader(*input, reader_options, &open_error);
  if (!reader) {
    Report(errors, input_name + ":" + std::to_string(open_error.line) + ": " + open_error.message);
    return kBatchMisuse;
  }

  const ResultFormat format = options.output_format.value_or(
      ResultFormatFromFileName(options.output).value_or(ResultFormat::kCsv));
  // What the results are written in, for a console that shows them as characters.
  const TextEncoding results_text =
      format == ResultFormat::kCsv && options.csv_encoding == CsvEncoding::kCp932
          ? TextEncoding::kCp932
          : TextEncoding::kUtf8;
  std::unique_ptr<OutputFile> results = options.output.empty()
                                            ? files.StandardTextOutput(results_text)
                                            : files.CreateOutput(options.output, &error);
  if (!results) {
    Report(errors, "orifice batch: " + options.output + ": " + error);
    return kBatchMisuse;
  }
  std::unique_ptr<SheetsFile> sheets;
  if (!options.sheets.empty()) {
    std::unique_ptr<OutputFile> sheets_file = files.CreateOutput(options.sheets, &error);
    if (!sheets_file) {
      Report(errors, "orifice batch: " + options.sheets + ": " + error);
      return kBatchMisuse;
    }
    sheets = std::make_unique<SheetsFile>(std::move(sheets_file), options.sheets_encoding);
  }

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
      UnreadRecordResult(record_error, &unread);
      writer->Write(unread);
      continue;
    }
    SizeRecord(&result);
    writer->Write(result);
    if (!result.ok || result.no_solution) {
      // A bore that cannot be rated, or numbers that are no solution: the record fails as a
      // bad cell would.
      failed = true;
      Report(errors, input_name + ":" + std::to_string(result.line) + ": " + result.error);
    }
    if (result.ok) {
      // A case without a solution still gets its sheet, as the printer would, and its page,
      // which says so.
      if (sheets) sheets->Write(result.sized);
      if (extra && !extra->Add(result, &error)) {
        Report(errors, input_name + ":" + std::to_string(result.line) + ": " + error);
        extra = nullptr;
        written = false;
      }
    }
  }
  writer->End();

  // Every case is in every output before any is put in place; an output that cannot be
  // written out in full is a failed run, and its name keeps what it held before.
  if (!Complete(*results, errors)) written = false;
  if (sheets && !Complete(sheets->End(), errors)) written = false;
  if (extra && !(extra->Finish(&error) && extra->Commit(&error))) {
    Report(errors, "orifice batch: " + error);
    written = false;
  }
  return failed || !written ? kBatchSomeFailed : kBatchAllSized;
}

}  // namespace orifice
