// One page of a sheets PDF, as data: the printed lines of a calculation sheet and the blocks
// around it. Every front end fills one of these per sheet and hands it to the PdfWriter
// (pdf/pdf_writer.h); the writer decides where each block stands on the page.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "records/transmitter_table.h"

namespace orifice {

// The title block of a page: who made the sheet for what. UTF-8 texts; an empty text draws
// an empty box. `date` is ISO 8601 (YYYY-MM-DD) or empty.
struct TitleBlock {
  std::string project;
  std::string document_number;
  std::string revision;
  std::string date;
  std::string prepared_by;
  std::string checked_by;
};

// A small table of labelled rows (the comparison with another edition of the standard, say):
// a heading, the column titles and the rows, all UTF-8 cells. Every row has as many cells as
// `columns`; the first column is the label, the others are right-aligned values.
struct ComparisonTable {
  std::string heading;
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;
};

struct SheetPage {
  // The sheet as printed: one Shift-JIS string per printed line, from the top of the page;
  // a line's column is its byte offset (a full-width character takes two). An empty string
  // is an empty line. See records/printed_lines.h for getting them from printer bytes.
  std::vector<std::string> lines;
  TitleBlock title_block;
  // Optional blocks, drawn only when present: the case's warnings in words (UTF-8, one
  // line each, wrapped to the block's width), a comparison table, the transmitter table with
  // its curve.
  std::vector<std::string> warnings;
  std::optional<ComparisonTable> comparison;
  std::optional<TransmitterTable> transmitter;
};

}  // namespace orifice
