#include "batch/batch_run.h"

#include <array>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "batch/progress_bar.h"
#include "records/size_record.h"
#if ORIFICE_XLSX
#include "batch/xlsx_result_writer.h"
#endif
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
  OutputFile& file() { return *file_; }

 private:
  std::unique_ptr<OutputFile> file_;
  Utf8Sink utf8_;
  RecordDevice device_;
};

// The outputs of a run, completed together: each is one of the run's files or its extra.
class Outputs {
 public:
  Outputs(OutputFile* results, SheetsFile* sheets, SizedCaseOutput* extra, ByteSink& errors)
      : results_(results), sheets_(sheets), extra_(extra), errors_(errors) {}

  // True when a write of an output has failed (reported, unless the reader of standard
  // output went away): the run ends.
  bool WriteFailed() {
    for (OutputFile* file : {results_, sheets_ ? &sheets_->file() : nullptr}) {
      if (file == nullptr || file->WriteError().empty()) continue;
      if (!file->ReaderGone()) Report(errors_, "orifice batch: " + file->name() + ": " + file->WriteError());
      return true;
    }
    return false;
  }

  // Every output written out in full and on its disk, then every one put in place; when one
  // cannot be, those put in place before it are put back. False when any step failed
  // (reported).
  bool Complete() {
    std::string error;
    if (!results_->Finish(&error)) return Fail(*results_, error);
    if (sheets_ && !sheets_->End().Finish(&error)) return Fail(sheets_->file(), error);
    if (extra_ && !extra_->Finish(&error)) return Fail(error, extra_->ReaderGone());
    // The commits in the same order; one that fails puts back those before it, last first.
    struct Step {
      std::string name;  // empty for the extra output, whose messages name it
      std::function<bool(std::string*)> commit, revert;
    };
    std::vector<Step> steps;
    for (OutputFile* file : {results_, sheets_ ? &sheets_->file() : nullptr}) {
      if (file == nullptr) continue;
      steps.push_back({file->name(), [file](std::string* e) { return file->Commit(e); },
                       [file](std::string* e) { return file->Revert(e); }});
    }
    if (extra_) {
      steps.push_back({"", [this](std::string* e) { return extra_->Commit(e); },
                       [this](std::string* e) { return extra_->Revert(e); }});
    }
    for (size_t i = 0; i < steps.size(); ++i) {
      if (steps[i].commit(&error)) continue;
      Fail(steps[i].name.empty() ? error : steps[i].name + ": " + error, false);
      for (size_t k = i; k-- > 0;) {
        if (!steps[k].revert(&error)) {
          Fail((steps[k].name.empty() ? error : steps[k].name + ": " + error) +
                   "; the new file stays in its place",
               false);
        }
      }
      return false;
    }
    return true;
  }

 private:
  bool Fail(OutputFile& file, const std::string& error) {
    return Fail(file.name() + ": " + error, file.ReaderGone());
  }
  bool Fail(const std::string& message, bool quietly) {
    if (!quietly) Report(errors_, "orifice batch: " + message);
    return false;
  }

  OutputFile* results_;
  SheetsFile* sheets_;
  SizedCaseOutput* extra_;
  ByteSink& errors_;
};

// Why results as a workbook cannot go to `output` ("NAME: why"), or empty: a terminal shows
// no workbook (a pipe or a redirected standard output takes one), and a build without
// libxlsxwriter makes none.
std::string WorkbookProblem(const std::string& output, FileSystem& files) {
  const bool standard_output = output.empty() || output == "-";
  const std::string name = standard_output ? "standard output" : output;
#if ORIFICE_XLSX
  const FileIdentity identity = standard_output ? files.IdentifyStandardOutput() : files.Identify(output);
  if (!identity.terminal) return "";
  return name + ": a workbook is not written to a terminal; nothing was sized.\n"
                "Give its file name (-o results.xlsx), or send standard output to a file or a pipe.";
#else
  (void)files;
  return name + ": this program writes no workbook (.xlsx); nothing was sized.\n"
                "Write the results as CSV (-o results.csv): a spreadsheet opens it as it is and\n"
                "saves it as a workbook.";
#endif
}

// The writer of the results in `format`.
std::unique_ptr<ResultWriter> NewWriter(ResultFormat format, const BatchOptions& options,
                                        const std::string& input_name,
                                        const std::array<const ColumnUnit*, kColumnCount>& input_units,
                                        ByteSink* sink) {
#if ORIFICE_XLSX
  if (format == ResultFormat::kXlsx) {
    WorkbookRun run;
    run.case_file = input_name;
    run.arguments = options.arguments;
    run.started = std::time(nullptr);
    return NewXlsxResultWriter(run, sink);
  }
#else
  (void)input_name;
#endif
  return NewResultWriter(format, options.csv_encoding, sink, input_units);
}

// The case file, counting the bytes read from it (the progress of the run).
class CountedInput : public InputFile {
 public:
  explicit CountedInput(InputFile& input) : input_(input) {}
  ReadStatus Read(std::span<char> buffer, size_t* got, std::string* error) override {
    ReadStatus status = input_.Read(buffer, got, error);
    if (status == ReadStatus::kBytes) bytes_ += *got;
    return status;
  }
  std::optional<uint64_t> Size() const override { return input_.Size(); }
  uint64_t bytes() const { return bytes_; }

 private:
  InputFile& input_;
  uint64_t bytes_ = 0;
};

// Standard error while the cases are sized: a message blanks the progress line first, and
// the messages of records stop after `max_errors` (0: none do) and are counted from there.
class RunErrors : public ByteSink {
 public:
  RunErrors(ByteSink& errors, ProgressBar* bar, uint64_t max_errors)
      : errors_(errors), bar_(bar), max_errors_(max_errors) {}
  void Append(std::string_view bytes) override {
    if (bar_) bar_->Erase();
    errors_.Append(bytes);
  }
  void Record(std::string_view message) {
    if (max_errors_ != 0 && shown_ == max_errors_) {
      ++not_shown_;
      return;
    }
    ++shown_;
    Report(*this, message);
  }
  // After the run: how many were not shown, if any.
  void End() {
    if (not_shown_) Report(*this, "orifice batch: " + ErrorsNotShownLine(not_shown_, max_errors_));
  }

 private:
  ByteSink& errors_;
  ProgressBar* bar_;
  uint64_t max_errors_;
  uint64_t shown_ = 0, not_shown_ = 0;
};

}  // namespace

CaseReaderOptions BatchReaderOptions(const BatchOptions& options) {
  CaseReaderOptions reader;
  reader.format = options.input_format.value_or(
      CaseFormatFromFileName(options.input).value_or(CaseFormat::kCsv));
  reader.encoding = options.input_encoding;
  reader.delimiter = options.delimiter;
  reader.decimal_comma = options.decimal_comma;
  reader.header_line = options.header_line;
  return reader;
}

int RunBatch(const BatchOptions& options, FileSystem& files, ByteSink& errors,
             SizedCaseOutput* extra, SecondsClock clock) {
  const SecondsClock now = clock ? std::move(clock) : SteadySeconds();
  const double start = now();
  const bool from_standard_input = options.input == "-";
  const std::string input_name = from_standard_input ? "standard input" : options.input;

  const ResultFormat format = options.output_format.value_or(
      ResultFormatFromFileName(options.output).value_or(ResultFormat::kCsv));
  if (format == ResultFormat::kXlsx) {
    if (std::string problem = WorkbookProblem(options.output, files); !problem.empty()) {
      Report(errors, "orifice batch: " + problem);
      return kBatchMisuse;
    }
  }

  // The files of the run, looked at before any of them is read or written.
  std::vector<RunFile> run_files = {{"the case file", options.input, false},
                                    {"the results file", options.output, true}};
  if (!options.sheets.empty()) run_files.push_back({"the sheets file", options.sheets, true});
  if (extra) run_files.push_back(extra->File());
  if (std::string problem = CheckRunFiles(files, run_files); !problem.empty()) {
    Report(errors, "orifice batch: " + problem);
    return kBatchMisuse;
  }

  std::string error;
  std::unique_ptr<InputFile> input =
      from_standard_input ? files.StandardInput() : files.OpenInput(options.input, &error);
  if (!input) {
    Report(errors, "orifice batch: " + options.input + ": cannot be opened: " + error);
    return kBatchMisuse;
  }

  CaseError open_error;
  CountedInput counted(*input);
  std::unique_ptr<CaseReader> reader = OpenCaseReader(counted, BatchReaderOptions(options), &open_error);
  if (!reader) {
    Report(errors, input_name + ":" + std::to_string(open_error.line) + ": " + open_error.message);
    return kBatchMisuse;
  }

  std::array<const ColumnUnit*, kColumnCount> input_units{};
  if (options.input_units) {
    // A JSON key or a workbook's column has one meaning, in the calculator's unit: values in
    // other units under it would be misread.
    if (format != ResultFormat::kCsv) {
      Report(errors, "orifice batch: --units input takes CSV results only: JSON and workbook "
                     "results keep the calculator's units");
      return kBatchMisuse;
    }
    for (const CaseColumn& column : CaseColumns()) {
      input_units[static_cast<size_t>(column.id)] = reader->HeaderUnit(column.id);
    }
  }
  // What the results are written in, for a console that shows them as characters.
  const TextEncoding results_text =
      format == ResultFormat::kCsv && options.csv_encoding == CsvEncoding::kCp932
          ? TextEncoding::kCp932
          : TextEncoding::kUtf8;
  // A workbook's bytes go out as they are, never converted for a console.
  std::unique_ptr<OutputFile> results = !options.output.empty() ? files.CreateOutput(options.output, &error)
                                        : format == ResultFormat::kXlsx ? files.StandardOutput()
                                                                        : files.StandardTextOutput(results_text);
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
  if (extra && !extra->Open(&error)) {
    Report(errors, "orifice batch: " + error);
    return kBatchMisuse;
  }
  std::optional<ProgressBar> bar;
  if (options.progress) bar.emplace(errors, start, input->Size());
  RunErrors run_errors(errors, bar ? &*bar : nullptr, options.max_errors);
  // The extra output's messages (the PDF's notes) through the run's too. However the run
  // ends (a reader of standard output gone, quietly), no line is left drawn.
  if (extra) extra->SetMessages(&run_errors);
  struct AtEnd {
    std::optional<ProgressBar>& bar;
    SizedCaseOutput* extra;
    ByteSink& errors;
    ~AtEnd() {
      if (bar) bar->Erase();
      if (extra) extra->SetMessages(&errors);
    }
  } at_end{bar, extra, errors};
  Outputs outputs(results.get(), sheets.get(), extra, run_errors);

  // Said once, once the run can start, before any case: the columns carried through unread, a likely misspelling
  // of one of the program's named.
  if (const std::string note = ColumnsNotUsedNote(reader->ColumnsNotUsed()); !note.empty()) {
    Report(errors, input_name + ": " + note);
  }
  std::unique_ptr<ResultWriter> writer =
      NewWriter(format, options, input_name, input_units, results.get());
  writer->SetColumnsNotUsed(reader->ColumnsNotUsed());
  writer->Begin();
  if (!writer->Error().empty()) {
    Report(errors, "orifice batch: " + results->name() + ": " + writer->Error());
    return kBatchMisuse;
  }
  bool failed = false;
  BatchCounts counts;
  // One result for every record, read into and sized in place: its strings and lists keep
  // their storage from one record to the next.
  CaseResult result;
  CaseError record_error;
  while (true) {
    // A write that failed ends the run: nothing of it will be put in place.
    if (outputs.WriteFailed()) return kBatchSomeFailed;
    if (!writer->Error().empty()) {
      Report(run_errors, "orifice batch: " + results->name() + ": " + writer->Error());
      return kBatchSomeFailed;
    }
    CaseReader::Status status = reader->Next(&result.record, &record_error);
    if (status == CaseReader::Status::kEnd) break;
    if (status == CaseReader::Status::kError) {
      failed = true;
      run_errors.Record(input_name + ":" + std::to_string(record_error.line) + ": " + record_error.message);
      CaseResult unread;
      UnreadRecordResult(record_error, &unread);
      writer->Write(unread);
      counts.Count(unread);
      if (bar) bar->Update(now(), counts.cases, counted.bytes());
      continue;
    }
    SizeRecord(&result);
    writer->Write(result);
    if (!result.ok || result.no_solution) {
      // A bore that cannot be rated, or numbers that are no solution: the record fails as a
      // bad cell would.
      failed = true;
      run_errors.Record(input_name + ":" + std::to_string(result.line) + ": " + result.error);
    }
    counts.Count(result);
    if (result.ok) {
      // A case without a solution still gets its sheet, as the printer would, and its page,
      // which says so.
      if (sheets) sheets->Write(result.sized);
      if (extra && !extra->Add(result, &error)) {
        if (!extra->ReaderGone()) Report(run_errors, "orifice batch: " + error);
        return kBatchSomeFailed;
      }
    }
    if (bar) bar->Update(now(), counts.cases, counted.bytes());
  }
  writer->End();
  if (!writer->Error().empty()) {
    Report(run_errors, "orifice batch: " + results->name() + ": " + writer->Error());
    return kBatchSomeFailed;
  }
  if (outputs.WriteFailed() || !outputs.Complete()) return kBatchSomeFailed;
  run_errors.End();
  if (options.summary) Report(run_errors, BatchSummaryLine(counts, now() - start));
  return failed ? kBatchSomeFailed : kBatchAllSized;
}

}  // namespace orifice
