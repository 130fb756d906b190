// Case files in CSV (RFC 4180): a header row naming the columns, then one case per row.
#pragma once

#include <memory>

#include "batch/byte_source.h"
#include "batch/case_reader.h"
#include "records/case_record_builder.h"

namespace orifice {

// Opens a CSV reader on `source` (started), whose cells are decoded in the source's encoding
// as they are used (a UTF-8 BOM is skipped). Reads the header row; null and *error when it
// cannot be used.
//
// Records are the rows after the header; a row's line is the file line on which it begins
// (quoted line breaks make a row span lines; lines end in LF or CR LF). Lines without cells
// (empty or only blanks) are skipped, and so are rows of blank cells only (",,,,": an empty
// row of a spreadsheet). A row with quotes out of place, or one longer than
// 1 MiB, is that row's error, and reading goes on with the next line.
// The delimiter, the header's line and decimal commas as `options` says (batch/case_reader.h).
// Columns whose headings name none of the program's columns are columns not used, their
// cells carried in every record's `extra`.
std::unique_ptr<CaseReader> OpenCsvCaseReader(std::unique_ptr<ByteSource> source,
                                              const CaseReaderOptions& options, CaseError* error);

}  // namespace orifice
