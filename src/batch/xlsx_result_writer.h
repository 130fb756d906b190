// The results as a workbook (.xlsx, written with libxlsxwriter): a sheet of the results, with
// the columns of the results CSV (records/result_columns.h) under the same header, frozen, and
// after them the case file's columns not used (ResultWriter::SetColumnsNotUsed) as texts; a
// sheet of the warnings, one a row; a sheet of the run. A number is a number cell holding the
// double the CSV's text of it denotes, a text a text cell (never a formula, whatever it begins
// with), an empty CSV cell no cell. Only in a build with libxlsxwriter (ORIFICE_XLSX).
#pragma once

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "batch/result_writer.h"

namespace orifice {

// What the sheet of the run says of it.
struct WorkbookRun {
  std::string case_file;               // its name, or "standard input"
  std::vector<std::string> arguments;  // the command's arguments as given
  std::time_t started = 0;             // when the run began
};

// The most rows a sheet holds, its header included, and the most characters of a cell: a
// text longer is cut there (the CSV and JSON results hold it whole).
inline constexpr size_t kWorkbookRows = 1048576;
inline constexpr size_t kWorkbookCellCharacters = 32767;

// A writer that builds the workbook in a temporary file of its own (platform/scratch_file.h)
// and, at End, sends the file's bytes to `sink` (which must outlive it). A failure (no
// temporary file, more results or warnings than a sheet has rows, the library's own) is
// kept in Error(): the caller ends the run then.
std::unique_ptr<ResultWriter> NewXlsxResultWriter(const WorkbookRun& run, ByteSink* sink);

}  // namespace orifice
