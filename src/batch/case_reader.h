// Case files in: CSV (RFC 4180, a header row naming the columns) or JSON (an array of objects,
// or JSON Lines), UTF-8 with or without BOM or CP932, read record by record.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "batch/file_formats.h"
#include "platform/encoding_bytes.h"
#include "platform/input_file.h"
#include "records/case_record.h"

namespace orifice {


struct CaseReaderOptions {
  CaseFormat format = CaseFormat::kCsv;
  // kDetect: told from the bytes (batch/byte_source.h): a UTF-8 BOM; else, decided on the
  // first window that is not all ASCII, UTF-8 when it holds more well-formed multi-byte
  // sequences than broken ones, CP932 when every byte of it is part of a CP932 character.
  TextEncoding encoding = TextEncoding::kDetect;
  // CSV: the character between cells; 0 to tell it from the header line (below).
  char delimiter = 0;
  // CSV: numbers written with a decimal comma ("2,5"), which needs a delimiter other than
  // the comma. (The JSON reader does not take it: JSON numbers have decimal points.)
  bool decimal_comma = false;
  // CSV: the file line of the header (from 1; the lines above it, a title row, are skipped
  // whatever they hold); 0 for the first line with cells.
  size_t header_line = 0;
};

class CaseReader {
 public:
  virtual ~CaseReader() = default;
  enum class Status { kRecord, kError, kEnd };
  // The next record of the file, in file order: kRecord fills *record, kError fills *error
  // (a record that cannot be used; the next call goes on with the record after it), kEnd
  // when the file is done. Every record of the file gets exactly one kRecord or kError.
  virtual Status Next(CaseRecord* record, CaseError* error) = 0;

  // The headings of the file's columns that the program does not use, in file order (UTF-8,
  // as written): every record's `extra` holds their cells. Empty for JSON, whose keys are
  // all the program's.
  virtual std::span<const std::string> ColumnsNotUsed() const { return {}; }

  // The unit the header gives a column of the program's, or null when the header does not
  // have it (or the file has no header: JSON, whose keys may differ from record to record).
  virtual const ColumnUnit* HeaderUnit([[maybe_unused]] ColumnId id) const { return nullptr; }
};

// The note on the columns not used, for standard error: "columns not used: remarks, P&ID,
// d_pipe_mm (likely a misspelling of 'd_pipe')", each heading as written and a likely
// misspelling of one of the program's columns named (records/case_columns.h); empty for none.
std::string ColumnsNotUsedNote(std::span<const std::string> headings);

// A CSV file is read with the delimiter `options.delimiter`, or else the one its first line
// names as a spreadsheet writes it (`sep=;`), or else the one its header line shows: the
// only one of comma, semicolon and tab outside quotes (a header of one column: the comma); a
// header with more than one of them is refused (give the delimiter).
//
// Opens a reader on `input` (which must outlive it), read in pieces as the records are asked
// for, so that memory stays flat however long the file is. A file that cannot be used at all
// (unreadable, empty, UTF-16, its first window neither UTF-8 nor CP932, a header that cannot
// be used: an unknown, duplicated or missing column, a unit its column does not know) gives
// null and *error, before any record is read. A later window in neither encoding ends the
// reading with that error, after the records before its line.
//
// A cell whose bytes do not fit the file's encoding is its record's error, naming the column:
// column 'fluid' holds bytes that are not UTF-8: ""  (or: are not CP932)
std::unique_ptr<CaseReader> OpenCaseReader(InputFile& input, const CaseReaderOptions& options,
                                           CaseError* error);

}  // namespace orifice
