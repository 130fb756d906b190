// Results out, one per record in input order, streamed: CSV (a header row, then a row a
// record), JSON (one array of objects) or JSON Lines (an object a line), with the columns of
// records/result_columns.h. Numbers are the shortest decimal that reads back to the same float
// (or double); a value that is not finite, or not a result of the case (the tap distances of
// corner and flange taps), is an empty CSV cell or JSON null.
#pragma once

#include <memory>
#include <string_view>

#include "batch/file_formats.h"
#include "records/case_result.h"
#include "platform/byte_sink.h"

namespace orifice {

// What a results CSV is written in: UTF-8 with a byte order mark (the default; spreadsheet
// programs then open it correctly on a double click) or CP932, the Japanese Windows encoding.
enum class CsvEncoding { kUtf8WithBom, kCp932 };

class ResultWriter {
 public:
  virtual ~ResultWriter() = default;
  // The header, or the opening bracket.
  virtual void Begin() = 0;
  // The record's row or object. A writer may hold the bytes back to send them in large
  // blocks: the sink has them all only after End.
  virtual void Write(const CaseResult& result) = 0;
  // The closing bracket of a JSON array; nothing for the others. Then every byte held back.
  virtual void End() = 0;
};

// A writer sending its bytes to `sink` (which must outlive it).
std::unique_ptr<ResultWriter> NewResultWriter(ResultFormat format, CsvEncoding csv_encoding,
                                              ByteSink* sink);

}  // namespace orifice
