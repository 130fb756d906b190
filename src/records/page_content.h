// What a page of a sheets PDF says, as data: the printed lines of a calculation sheet and the
// blocks around it, every text and number already written. A front end fills one of these
// per sheet (from a sized case, or from a printer file's page) and another shows it: the PDF
// writer (pdf/pdf_writer.h) only decides where each block stands and draws it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/case_result.h"
#include "records/transmitter_table.h"

namespace orifice {

// A stamp beside the TAG of the title block: what holds for the case as a whole. UTF-8.
struct Stamp {
  std::string japanese;  // "適用範囲外"
  std::string english;   // "OUT OF RANGE"
};

// The stamp of a case outside the range of its equation (any warning of the calculator's
// range check), and that of a case whose numbers are no solution of it (CaseResult's
// no_solution: records/size_record.h).
Stamp OutOfRangeStamp();
Stamp NoSolutionStamp();

// The title block of a page, as project datasheets have it: who made the sheet for what, and
// which page of the document it is. UTF-8 texts; an empty text is an empty box. `date` is ISO
// 8601 (YYYY-MM-DD) or empty.
struct TitleBlock {
  std::string client;  // client or plant
  std::string project;
  std::string document_title;
  std::string document_number;
  std::string revision;
  std::string date;
  std::string prepared_by;
  std::string checked_by;
  std::string approved_by;
  std::string tag;          // the TAG number of the measuring point
  std::string service;      // what flows: the fluid
  std::string calculation;  // what the sheet computes: "絞り径計算: bore sized"
  // The page's number in the document and the document's pages: "3 / 120", or "3" when the
  // count is 0 (not known); an empty box when the number is 0 too.
  int page = 0;
  int pages = 0;
  std::optional<Stamp> stamp;
};

// The room of a text of the title block, in columns: a character as wide as its Shift-JIS
// form (one column, or two for a full-width character; one that Shift-JIS lacks counts two).
// The PDF draws each box to hold that many at its value's size (pdf/page_drawing.h).
inline constexpr size_t kClientColumns = 34;
inline constexpr size_t kProjectColumns = 34;
inline constexpr size_t kDocumentTitleColumns = 34;
inline constexpr size_t kDocumentNumberColumns = 22;
inline constexpr size_t kRevisionColumns = 5;
inline constexpr size_t kDateColumns = 10;
inline constexpr size_t kSignatureColumns = 15;  // prepared, checked and approved by
inline constexpr size_t kPageColumns = 11;       // "99999 / 99999"
inline constexpr size_t kTagColumns = 24;
inline constexpr size_t kServiceColumns = 30;
inline constexpr size_t kCalculationColumns = 34;

// The columns `utf8` takes, as above.
size_t TextColumns(std::string_view utf8);

// A text of the title block that was longer than its box: the box shows its first columns
// and "…".
struct TextCut {
  std::string field;  // "client", "tag": the case file's column, or the box's name
  std::string text;   // the whole text
  size_t columns;     // TextColumns(text)
  size_t room;        // the box's room
};

// A small table of labelled rows (the comparison of two editions of the standard, say): a
// heading, the column titles on one or two lines and the rows, all UTF-8 cells. Every row has
// as many cells as `columns` (and `subcolumns`, when not empty); the first column is the
// label, the others are values, set flush right. A table without rows says only `statement`.
struct ComparisonTable {
  std::string heading;
  std::vector<std::string> columns;
  std::vector<std::string> subcolumns;  // a second line of titles: years, units
  std::vector<std::vector<std::string>> rows;
  std::string statement;  // instead of the rows: why there is nothing to compare
};

// The table a transmitter is set by and its curve: flow, differential pressure and outputs
// at 0 to 100 % of the maximum flow, and the differential pressure against the flow on the
// square law, up to the calibrated range.
struct TransmitterBlock {
  struct Row {
    double percent;  // of the maximum flow
    double dp;       // in the unit of the curve's axis
    std::vector<std::string> cells;  // as many as `titles`, set flush right
  };
  // A mark on an axis of the curve, at a value of the axis.
  struct Tick {
    double at;
    std::string label;
  };
  // A flow marked on the curve (the normal and the maximum flow).
  struct Mark {
    double percent;  // of the maximum flow
    std::string label;
  };
  std::string heading;
  std::string range;  // the calibrated range in words
  std::vector<std::string> titles, units;  // the column titles, two lines
  std::vector<Row> rows;
  // A column the table may go without where its column of the page is too narrow for all
  // (the mmH2O beside the case's unit, which the range states too); none when empty.
  std::optional<size_t> spare_column;
  std::string dp_axis, flow_axis;  // the titles of the curve's axes
  double dp_full_scale = 1;  // the top of the differential pressure axis (the range), above 0
  double dp_max = 0;         // the differential pressure at 100 % of the flow, axis unit
  std::vector<Tick> dp_ticks, flow_ticks;  // from the origin up and across
  std::vector<Mark> marks;
};

struct PageContent {
  // The sheet as printed: one Shift-JIS string per printed line, from the top of the page;
  // a line's column is its byte offset (a full-width character takes two). An empty string
  // is an empty line. See records/printed_lines.h for getting them from printer bytes.
  std::vector<std::string> lines;
  TitleBlock title_block;
  // A line above the sheet saying what it computes (UTF-8); empty for none.
  std::string sheet_heading;
  // Optional blocks, shown only when present: the case's warnings in words (UTF-8, one line
  // each), a comparison table, the transmitter table with its curve, and footnotes (notes
  // that are not warnings, what the blocks' abbreviations mean).
  std::vector<std::string> warnings;
  std::optional<ComparisonTable> comparison;
  std::optional<TransmitterBlock> transmitter;
  std::vector<std::string> footnotes;
  // The texts of the title block cut to their boxes (not drawn: for the front end to report).
  std::vector<TextCut> cuts;
};

// Cuts every text of *block longer than its room (above) to the room, ending it with "…", and
// appends to *cuts what was cut, in the order of the boxes; a tab becomes a blank first. `tag` and `service` are named so;
// the others by the case file's column ("client", "title", "document", "prepared_by", ...).
void FitTitleBlock(TitleBlock* block, std::vector<TextCut>* cuts);

// The transmitter block of `table`, its differential pressures in table.dp_unit: for each
// row the flow in percent and in the flow unit (to four significant digits of the maximum,
// at most three decimals), the differential pressure in percent of the range (one decimal)
// and in the unit (to four significant digits of the range), in mmH2O beside it when
// `mmH2O_factor` (mmH2O in one unit) is not 1 (the spare column), and the output of a
// square-root and of a linear transmitter (mA, two decimals). The curve's axis runs to
// the range, with marks at round steps (1, 2 or 5 times a power of ten, four to eight of
// them); `normal_percent` (the normal flow in percent of the maximum) is marked on it with
// the maximum flow when it lies between 0 and 100.
TransmitterBlock MakeTransmitterBlock(const TransmitterTable& table, double mmH2O_factor,
                                      double normal_percent, std::string range_words);

// The page of one sized or rated (ok) result, a result of no solution too:
// - its printed sheet, and above it what the sheet computes: 絞り径計算 (bore sized) or
//   定格計算 (bore given, flow solved / DP solved), in the title block too;
// - the title block from the record's columns, each empty one from `defaults`; TAG and
//   service from the record's tag and fluid; page and pages from `defaults`; the stamp
//   NO SOLUTION when the numbers are no solution of the case, else OUT OF RANGE when the
//   calculator's range check warns; every text fitted to its box;
// - the warnings in words (without their ids), in the list's order;
// - the comparison of ISO 5167-1:1991 (the calculator's Stolz equation) with ISO 5167-2:2003
//   (the solved quantity, C, beta, both uncertainties, both pressure losses, with the
//   differences in percent), an uncertainty only where its equation's range holds; for vena
//   contracta taps only the statement that the 2003 standard does not cover them;
// - the transmitter table from 0 to 100 % of the maximum flow, its differential pressure in
//   the unit of the case file's dp column, on the range of the dp_range column or the next
//   standard range (StandardRange) at or above the maximum flow's;
// - footnotes: the calculator's own sizing of a rated plate's solved flow where it differs
//   from the bore given, what the uncertainty of the flow covers, the abbreviations.
PageContent CasePageContent(const CaseResult& result, const TitleBlock& defaults);

}  // namespace orifice
