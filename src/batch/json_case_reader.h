// Case files in JSON: an array of objects, a sequence of objects (one per line: JSON Lines),
// each object one case whose keys are the column names of the CSV header ("dp", "dp [kPa]").
// A value is a number (read from its text as written, never through a double), a string
// holding the number, code, name or text, or null (blank); a missing key is blank.
#pragma once

#include <memory>

#include "batch/byte_source.h"
#include "batch/case_reader.h"
#include "records/case_record_builder.h"

namespace orifice {

enum class JsonLayout {
  kDocument,  // an array of objects, or objects one after another (JSON Lines as well)
  kLines,     // JSON Lines: one object per line
};

// Opens a JSON reader on `source` (started), converted from CP932 to UTF-8 first when the
// source's encoding is CP932 (a UTF-8 BOM is skipped). Null and *error for a file that is
// empty or (kDocument) starts with neither "[" nor "{".
//
// A record's line is that of its opening brace (kLines: its line). An element that is not an
// object, an unknown or repeated key, or a value that is neither a number, a string nor null
// is that record's error. Malformed JSON in a document stops the reading: the record at hand
// gets the error and Next then returns kEnd. In JSON Lines a line that does not parse is that
// record's error and reading goes on with the next line; lines of blanks are skipped.
// A record longer than 1 MiB is an error (in a document it stops the reading).
std::unique_ptr<CaseReader> OpenJsonCaseReader(std::unique_ptr<ByteSource> source,
                                               JsonLayout layout, CaseError* error);

}  // namespace orifice
