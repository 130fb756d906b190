// The batch front end: every case of a case file sized, one result per record in input order,
// and the calculation sheets the printer would get. No dialog.
#pragma once

#include <optional>
#include <string>

#include "batch/case_reader.h"
#include "batch/result_writer.h"
#include "platform/byte_sink.h"
#include "platform/file_system.h"

namespace orifice {

enum class SheetEncoding { kShiftJis, kUtf8 };

struct BatchOptions {
  std::string input = "-";               // a path, or "-" for standard input
  std::optional<CaseFormat> input_format;  // none: from the file name, else CSV
  TextEncoding input_encoding = TextEncoding::kDetect;
  std::string output;                    // results file; empty: standard output
  std::optional<ResultFormat> output_format;  // none: from the file name, else CSV
  CsvEncoding csv_encoding = CsvEncoding::kUtf8WithBom;
  std::string sheets;                    // calculation sheets file; empty: none
  SheetEncoding sheets_encoding = SheetEncoding::kShiftJis;
};

// Exit statuses: every case sized (warnings allowed); a record failed; the run could not
// start (an input that cannot be opened or used, an output that cannot be created).
inline constexpr int kBatchAllSized = 0;
inline constexpr int kBatchSomeFailed = 1;
inline constexpr int kBatchMisuse = 2;

// Another output of the run fed with every sized case as it comes, in input order (the PDF
// sheets of the program's batch command, say). The batch knows nothing of what it makes.
class SizedCaseOutput {
 public:
  virtual ~SizedCaseOutput() = default;
  // Takes one sized (ok) result. False with *error when it cannot: the run goes on without
  // this output and fails in the end.
  virtual bool Add(const CaseResult& result, std::string* error) = 0;
  // After the last case: completes the output and writes it out in full (OutputFile::Finish).
  // False with *error ("NAME: why") when it cannot; the run then fails.
  virtual bool Finish(std::string* error) = 0;
  // After a Finish that succeeded: puts the output in place (OutputFile::Commit). False with
  // *error ("NAME: why") when it cannot; the run then fails.
  virtual bool Commit(std::string* error) = 0;
};

// Runs the batch on the files of `files`: the case file (standard input for "-"), the results
// (standard output unless options.output names a file), the sheets. Record errors and
// problems go to `errors` as "FILE:LINE: message" lines; nothing is computed when the input
// or an output cannot be used (kBatchMisuse). Every output file is written beside its name and
// renamed when complete. `extra`, when given, gets every sized case too (it is already open).
int RunBatch(const BatchOptions& options, FileSystem& files, ByteSink& errors,
             SizedCaseOutput* extra = nullptr);

}  // namespace orifice
