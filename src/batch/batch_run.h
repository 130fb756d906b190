// The batch front end: every case of a case file sized, one result per record in input order,
// and the calculation sheets the printer would get. No dialog.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "batch/batch_summary.h"
#include "batch/case_reader.h"
#include "batch/result_writer.h"
#include "platform/byte_sink.h"
#include "platform/file_system.h"
#include "platform/run_files.h"

namespace orifice {

enum class SheetEncoding { kShiftJis, kUtf8 };

struct BatchOptions {
  std::string input = "-";               // a path, or "-" for standard input
  std::optional<CaseFormat> input_format;  // none: from the file name, else CSV
  TextEncoding input_encoding = TextEncoding::kDetect;
  // CSV: the delimiter (0: told from the file), decimal commas, the header's line (0: the
  // first line with cells); batch/case_reader.h.
  char delimiter = 0;
  bool decimal_comma = false;
  size_t header_line = 0;
  std::string output;                    // results file; empty or "-": standard output
  std::optional<ResultFormat> output_format;  // none: from the file name, else CSV
  CsvEncoding csv_encoding = CsvEncoding::kUtf8WithBom;
  std::string sheets;                    // calculation sheets file; empty: none
  SheetEncoding sheets_encoding = SheetEncoding::kShiftJis;
  std::vector<std::string> arguments;    // the command's arguments as given, for a workbook's sheet of the run
  // Standard error besides the messages (the program: both unless --quiet; the progress only
  // when standard error is a terminal): the summary line at the end of a run that put its
  // outputs in place (batch_summary.h), and the progress of a long run (progress_bar.h).
  bool summary = false;
  bool progress = false;
  // The messages of records (a record that cannot be used, a case with no solution) shown on
  // standard error; those after are counted, and a line at the end says how many. 0: every
  // one. The results hold every one whatever this is.
  uint64_t max_errors = 100;
  // CSV results: each input quantity in the unit the case file's header gives its column
  // (as well as in the calculator's unit where that converts); JSON and workbook results
  // refuse it.
  bool input_units = false;
};

// The options of the case reader for the run's case file: its format (from the file name
// unless given, else CSV), encoding, delimiter, decimal commas and header line.
CaseReaderOptions BatchReaderOptions(const BatchOptions& options);

// Exit statuses: every case sized (warnings allowed); a record failed, or an output could
// not be written; the run could not start (an input that cannot be opened or used, an
// output that cannot be created, two files of the run that are one, an output that is a
// folder).
inline constexpr int kBatchAllSized = 0;
inline constexpr int kBatchSomeFailed = 1;
inline constexpr int kBatchMisuse = 2;

// Another output of the run fed with every sized case as it comes, in input order (the PDF
// sheets of the program's batch command, say). The batch knows nothing of what it makes.
class SizedCaseOutput {
 public:
  virtual ~SizedCaseOutput() = default;
  // The file it writes, checked with the run's other files before anything is read.
  virtual RunFile File() const = 0;
  // Opens the output, once the run's files are checked and its other outputs created, before
  // any case is sized. False with *error ("NAME: why"): the run cannot start.
  virtual bool Open(std::string* error) = 0;
  // Takes one sized (ok) result. False with *error ("NAME: why") when it cannot: the run
  // ends there, and no output of it is put in place.
  virtual bool Add(const CaseResult& result, std::string* error) = 0;
  // Where its messages go from the first case to the end of the run: the run's standard
  // error, which blanks the progress line before them (batch/progress_bar.h); the run's
  // `errors` itself again when the run ends. Nothing for an output that says nothing.
  virtual void SetMessages([[maybe_unused]] ByteSink* messages) {}
  // True when its output is standard output and the reader went away (OutputFile).
  virtual bool ReaderGone() const { return false; }
  // After the last case: completes the output and writes it out in full (OutputFile::Finish).
  // False with *error ("NAME: why") when it cannot; the run then fails.
  virtual bool Finish(std::string* error) = 0;
  // After a Finish that succeeded: puts the output in place (OutputFile::Commit), and puts
  // the earlier file back (OutputFile::Revert). False with *error ("NAME: why").
  virtual bool Commit(std::string* error) = 0;
  virtual bool Revert(std::string* error) = 0;
};

// Runs the batch on the files of `files`: the case file (standard input for "-"), the results
// (standard output unless options.output names a file; "-" is standard output too), the
// sheets. Record errors and problems go to `errors` as "FILE:LINE: message" lines.
//
// Nothing is read or created when two files of the run are one or an output is a folder,
// and nothing is computed when the input or an output cannot be used (kBatchMisuse). Every
// output is written by the rules of platform/file_system.h, all or nothing: every output is
// complete and on its disk before the first is put in place, and a failure of any (a write,
// a sync, a rename) leaves every name as it was. A write that fails ends the run at once
// ("orifice batch: NAME: why", kBatchSomeFailed); standard output whose reader went away ends
// it quietly (kBatchSomeFailed). `extra`, when given, gets every sized case too.
//
// Results as a workbook (ResultFormat::kXlsx) are refused before anything is read when they
// would go to a terminal, and in a build without libxlsxwriter (kBatchMisuse); a workbook
// that cannot be built ends the run as a failed write does.
//
// `clock` times the summary and the progress (none: the steady clock).
int RunBatch(const BatchOptions& options, FileSystem& files, ByteSink& errors,
             SizedCaseOutput* extra = nullptr, SecondsClock clock = {});

}  // namespace orifice
