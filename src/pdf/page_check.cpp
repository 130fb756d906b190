/*
 * Decides whether a page can be drawn and, if not, says which part is at fault. CheckSheetPage
 * goes from the sheet's lines through the title block, heading, warnings and footnotes to the two
 * tables and returns at the first fault, so a page with several reports the earliest in that
 * order. The sheet's lines are judged as raw bytes; the other texts go through IsOneLineText,
 * either directly or by way of CheckText, which also words the message. *error is written only
 * when the answer is false.
 */
#include "pdf/page_check.h"

#include <cmath>
#include <string_view>

#include "fields/number_text.h"
#include "records/printed_lines.h"
#include "pdf/printer_file.h"

namespace orifice {
namespace {

// UTF-8 that sets on one line: CheckUtf8Text, and no line end or page eject either.
bool IsOneLineText(std::string_view text) {
  // These five are searched for apart from CheckUtf8Text. An escape byte is not among them, so its
  // refusal rests on CheckUtf8Text alone.
  return CheckUtf8Text(text).ok && text.find_first_of("\b\t\n\f\r") == std::string_view::npos;
}

// `what` names the field and opens the message, so callers pass it as the reader should see it,
// counted from 1 where it has a number.
bool CheckText(std::string_view text, const std::string& what, std::string* error) {
  if (IsOneLineText(text)) return true;
  *error = what + " is not one line of UTF-8 text";
  return false;
}

}  // namespace

bool CheckSheetPage(const PageContent& page, std::string* error) {
  // A full form passes: 66 lines are accepted, 67 are not.
  if (page.lines.size() > kFormLength) {
    *error = "the sheet has " + std::to_string(page.lines.size()) + " lines, more than the " +
             std::to_string(kFormLength) + " of a page";
    return false;
  }
  for (size_t i = 0; i < page.lines.size(); ++i) {
    const std::string& line = page.lines[i];
    bool controls = false;
    // The cast matters where char is signed: a Shift-JIS lead byte such as 0x82 would be negative
    // there, and so count as a control byte.
    for (char ch : line) controls = controls || static_cast<unsigned char>(ch) < 0x20;
    // Bytes stand for columns here, since a two-byte Shift-JIS character is also two columns wide.
    // A line that is both too wide and holds a control byte is reported for the control byte.
    if (controls || line.size() > kMaxSheetColumns) {
      *error = "sheet line " + std::to_string(i + 1) +
               (controls ? " holds a control byte"
                         : " is wider than the " + std::to_string(kMaxSheetColumns) +
                               " columns of a page");
      return false;
    }
  }
  const TitleBlock& t = page.title_block;
  const struct {
    // References into `page`, not copies; the array must not outlive it.
    const std::string& text;
    const char* what;
  } boxes[] = {
      {t.client, "title block: client"},
      {t.project, "title block: project"},
      {t.document_title, "title block: document title"},
      {t.document_number, "title block: document number"},
      {t.revision, "title block: revision"},
      {t.date, "title block: date"},
      {t.prepared_by, "title block: prepared by"},
      {t.checked_by, "title block: checked by"},
      {t.approved_by, "title block: approved by"},
      {t.tag, "title block: TAG"},
      {t.service, "title block: service"},
      {t.calculation, "title block: calculation"},
  };
  for (const auto& box : boxes) {
    if (!CheckText(box.text, box.what, error)) return false;
  }
  // An undated page is allowed. The date has already passed the text check above, so quoting it in
  // the message cannot put broken UTF-8 or a line end there.
  if (!t.date.empty() && !IsIsoDate(t.date)) {
    *error = "title block: date '" + t.date + "' is not an ISO 8601 date (YYYY-MM-DD)";
    return false;
  }
  // A count of 0 means that the number of pages is not given: page 4 of 0 passes, and so does 0 of
  // 0, which prints nothing. Once there is a count, the page must lie within it, so 12 of 12
  // passes while 13 of 12 and 0 of 12 fail.
  if (t.page < 0 || t.pages < 0 || (t.pages > 0 && (t.page < 1 || t.page > t.pages))) {
    *error = "title block: page " + std::to_string(t.page) + " of " + std::to_string(t.pages) +
             " is not a page of the document";
    return false;
  }
  if (t.stamp && (!CheckText(t.stamp->japanese, "title block: stamp", error) ||
                  !CheckText(t.stamp->english, "title block: stamp", error))) {
    return false;
  }
  if (!CheckText(page.sheet_heading, "sheet heading", error)) return false;
  for (size_t i = 0; i < page.warnings.size(); ++i) {
    if (!CheckText(page.warnings[i], "warning " + std::to_string(i + 1), error)) return false;
  }
  for (size_t i = 0; i < page.footnotes.size(); ++i) {
    if (!CheckText(page.footnotes[i], "footnote " + std::to_string(i + 1), error)) return false;
  }
  if (page.comparison) {
    const ComparisonTable& table = *page.comparison;
    if (!CheckText(table.heading, "comparison heading", error) ||
        !CheckText(table.statement, "comparison statement", error)) {
      return false;
    }
    // Must be asked apart from the cell count below: rows without cells would match a table
    // without columns. A table with neither rows nor columns passes, as one that has only its
    // statement.
    if (table.columns.empty() && !table.rows.empty()) {
      *error = "comparison: no columns";
      return false;
    }
    // The second title line is optional, but when present it has one entry for each column, empty
    // ones included.
    if (!table.subcolumns.empty() && table.subcolumns.size() != table.columns.size()) {
      *error = "comparison: " + std::to_string(table.subcolumns.size()) +
               " second column titles for " + std::to_string(table.columns.size()) + " columns";
      return false;
    }
    for (const std::vector<std::string>* titles : {&table.columns, &table.subcolumns}) {
      for (const std::string& column : *titles) {
        if (!CheckText(column, "comparison column title", error)) return false;
      }
    }
    for (size_t r = 0; r < table.rows.size(); ++r) {
      std::string row = "comparison row " + std::to_string(r + 1);
      // An exact match is required, so a short row is refused rather than padded: 3 cells for 4
      // columns is an error.
      if (table.rows[r].size() != table.columns.size()) {
        *error = row + " has " + std::to_string(table.rows[r].size()) + " cells for " +
                 std::to_string(table.columns.size()) + " columns";
        return false;
      }
      for (const std::string& cell : table.rows[r]) {
        if (!CheckText(cell, row, error)) return false;
      }
    }
  }
  if (page.transmitter) {
    const TransmitterBlock& block = *page.transmitter;
    for (const std::string* text : {&block.heading, &block.range, &block.dp_axis, &block.flow_axis}) {
      if (!CheckText(*text, "transmitter table: a title", error)) return false;
    }
    // Unlike the comparison's second titles, the units may not be left out: 7 titles need 7 units.
    if (block.titles.empty() || block.units.size() != block.titles.size()) {
      *error = "transmitter table: " + std::to_string(block.titles.size()) + " column titles and " +
               std::to_string(block.units.size()) + " units";
      return false;
    }
    for (const std::vector<std::string>* titles : {&block.titles, &block.units}) {
      for (const std::string& title : *titles) {
        if (!CheckText(title, "transmitter table: a column title", error)) return false;
      }
    }
    // The index counts from 0, so with 7 columns the last valid value is 6.
    if (block.spare_column && *block.spare_column >= block.titles.size()) {
      *error = "transmitter table: the spare column is not one of its columns";
      return false;
    }
    if (block.rows.empty()) {
      *error = "transmitter table: no rows";
      return false;
    }
    for (const TransmitterBlock::Row& row : block.rows) {
      // Cell count and cell texts are gathered into one flag because the message below covers
      // both.
      bool texts = row.cells.size() == block.titles.size();
      for (const std::string& cell : row.cells) texts = texts && IsOneLineText(cell);
      // Finiteness has to be tested as well as the sign: NaN < 0 is false, and so is infinity < 0,
      // so either would pass the sign test alone.
      if (!std::isfinite(row.percent) || !std::isfinite(row.dp) || row.percent < 0 || row.dp < 0 ||
          !texts) {
        std::string percent;
        // Gives the row's percent in its shortest form, "30" where std::to_string would write
        // "30.000000".
        AppendShortestNumber(row.percent, &percent);
        *error = "transmitter table: the row of " + percent +
                 " % is not a flow and a differential pressure of zero or more with a cell a column";
        return false;
      }
    }
    // Written as !(x > 0) so that NaN, for which each comparison is false, is refused along with
    // zero and negative values. The full scale must be above zero, while dp_max may be zero; both
    // share one message.
    if (!(block.dp_full_scale > 0) || !std::isfinite(block.dp_full_scale) ||
        !(block.dp_max >= 0) || !std::isfinite(block.dp_max)) {
      *error = "transmitter table: the differential pressure axis has no full scale";
      return false;
    }
    for (const std::vector<TransmitterBlock::Tick>* ticks : {&block.dp_ticks, &block.flow_ticks}) {
      for (const TransmitterBlock::Tick& tick : *ticks) {
        // A mark's position needs only to be finite; it is not compared with the ends of the axis.
        if (!std::isfinite(tick.at) || !IsOneLineText(tick.label)) {
          *error = "transmitter table: an axis mark is not a number with one line of text";
          return false;
        }
      }
    }
    for (const TransmitterBlock::Mark& mark : block.marks) {
      // The negated range refuses NaN and the infinities without a separate test; 0 and 100
      // themselves are allowed.
      if (!(mark.percent >= 0 && mark.percent <= 100) || !IsOneLineText(mark.label)) {
        *error = "transmitter table: a marked flow is not between 0 and 100 % with one line of text";
        return false;
      }
    }
  }
  return true;
}

}  // namespace orifice
