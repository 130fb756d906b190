// What a page of a sheets PDF says, as data: the printed lines of a calculation sheet and the
// blocks around it, every text and number already written. A front end fills one of these
// per sheet (from a sized case, or from a printer file's page) and another shows it: the PDF
// writer (pdf/pdf_writer.h) only decides where each block stands and draws it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "records/case_result.h"
#include "records/transmitter_table.h"

namespace orifice {

// The title block of a page: who made the sheet for what. UTF-8 texts; an empty text is an
// empty box. `date` is ISO 8601 (YYYY-MM-DD) or empty.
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
// `columns`; the first column is the label, the others are values.
struct ComparisonTable {
  std::string heading;
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;
};

// The table a transmitter is set by and its curve: the differential pressure against the
// flow in percent of the maximum, on the square law.
struct TransmitterBlock {
  struct Row {
    double percent;  // of the maximum flow
    double dp;       // in the unit of the table
    std::string percent_text, flow_text, dp_text;
  };
  // A mark on an axis of the curve, at a value of the axis.
  struct Tick {
    double at;
    std::string label;
  };
  std::string heading;
  std::string percent_title, flow_title, dp_title;  // the column titles
  std::vector<Row> rows;
  std::string dp_axis, flow_axis;  // the titles of the curve's axes
  double dp_full_scale = 1;        // the top of the differential pressure axis, above 0
  std::vector<Tick> dp_ticks, flow_ticks;  // from the origin up and across
};

struct PageContent {
  // The sheet as printed: one Shift-JIS string per printed line, from the top of the page;
  // a line's column is its byte offset (a full-width character takes two). An empty string
  // is an empty line. See records/printed_lines.h for getting them from printer bytes.
  std::vector<std::string> lines;
  TitleBlock title_block;
  // What the page's results are when they are not what a sheet is taken for: "NO SOLUTION"
  // for numbers that are no solution of the case. The title block shows it in a box of its
  // own; empty for none.
  std::string stamp;
  // Optional blocks, shown only when present: the case's warnings in words (UTF-8, one line
  // each), a comparison table, the transmitter table with its curve.
  std::vector<std::string> warnings;
  std::optional<ComparisonTable> comparison;
  std::optional<TransmitterBlock> transmitter;
};

// The transmitter block of `table`: flows and differential pressures with two decimals, the
// axis of the differential pressure in quarters of its largest value.
TransmitterBlock MakeTransmitterBlock(const TransmitterTable& table);

// The page of one sized (ok) result: its printed sheet; the title block from the record's
// columns, each empty one from `defaults`, stamped "NO SOLUTION" when the numbers are none; the warnings as their lines, and the note that the
// flow's uncertainty is that of C alone when no other was given; the comparison with
// ISO 5167-2:2003 (the solved quantity, C, beta, both uncertainties and both pressure losses,
// with the differences in percent); the transmitter table from 0 to 100 % of the maximum flow.
PageContent CasePageContent(const CaseResult& result, const TitleBlock& defaults);

}  // namespace orifice
