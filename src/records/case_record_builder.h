// One record of a case file, as cells by column, made into a CaseRecord: the part that CSV
// and JSON share. Every value is read strictly (records/cell_values.h) and held against the
// acceptance rules of the dialogs (case/acceptance.h).
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "records/case_columns.h"
#include "records/case_record.h"

namespace orifice {

// The encoding of the cells' bytes: UTF-8, CP932, or UTF-8 converted from a CP932 file (JSON
// is converted before it is parsed), whose bytes that were no CP932 characters the reader
// marked `not_text`.
enum class CellEncoding { kUtf8, kCp932, kUtf8FromCp932 };

struct RecordCell {
  bool present = false;               // the column is in the header, the key in the object
  const ColumnUnit* unit = nullptr;   // its unit; null for the column's own unit
  std::string_view text;              // the cell's bytes (the reader's, valid while it builds
                                      // the record); empty (or blanks) for a blank cell
  bool not_text = false;              // the value held bytes that are not text of the file's
                                      // encoding (JSON: replaced before it was parsed)
};
using RecordCells = std::array<RecordCell, kColumnCount>;

inline RecordCell& CellOf(RecordCells& cells, ColumnId id) { return cells[static_cast<size_t>(id)]; }

// How the cells' values are written, where a file may differ.
struct CellOptions {
  bool decimal_comma = false;  // numbers with a decimal comma: "2,5" (--decimal-comma)
};

// Builds *record from `cells`, the record beginning on file line `line`: true, or false with
// *error (its line and the first fault found, naming the column and the text, and the texts
// that identify the record as far as they can be read). A column that is not present is
// blank throughout.
bool BuildCaseRecord(const RecordCells& cells, CellEncoding encoding, size_t line,
                     CaseRecord* record, CaseError* error, const CellOptions& options = {});

// The texts that identify a record that cannot be used for another reason (a JSON object
// with an unknown key), each that can be read, into *error.
void KeepRecordIdentity(const RecordCells& cells, CellEncoding encoding, CaseError* error);

}  // namespace orifice
