// Case files in: CSV (RFC 4180, a header row naming the columns) or JSON (an array of objects,
// or JSON Lines), UTF-8 with or without BOM or CP932, read record by record.
#pragma once

#include <memory>
#include <optional>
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
};

class CaseReader {
 public:
  virtual ~CaseReader() = default;
  enum class Status { kRecord, kError, kEnd };
  // The next record of the file, in file order: kRecord fills *record, kError fills *error
  // (a record that cannot be used; the next call goes on with the record after it), kEnd
  // when the file is done. Every record of the file gets exactly one kRecord or kError.
  virtual Status Next(CaseRecord* record, CaseError* error) = 0;
};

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
