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
  // kDetect: a UTF-8 BOM, else UTF-8 when the first 64 KiB are valid UTF-8, else CP932.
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
// (unreadable, empty, a header that cannot be used: an unknown, duplicated or missing column,
// a unit its column does not know) gives null and *error, before any record is read.
std::unique_ptr<CaseReader> OpenCaseReader(InputFile& input, const CaseReaderOptions& options,
                                           CaseError* error);

}  // namespace orifice
