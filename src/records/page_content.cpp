/*
 * Turns one calculated case into the texts and numbers of its page. CasePageContent drives the
 * rest: it takes the sheet lines, fills the title block from the case and the defaults, fits it to
 * the boxes, and then adds warnings, footnotes, the comparison of the two standards and the
 * transmitter block. The comparison and the transmitter block append to the page's one list of
 * footnotes, so the order of the calls is the order of the notes. Widths are counted in columns,
 * one for a half-width character and two for a full-width one, and each text shortened to fit is
 * recorded in the page's cuts.
 */
#include "records/page_content.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "fields/number_text.h"
#include "platform/encoding_bytes.h"
#include "platform/shift_jis_mapping.h"
#include "records/printed_lines.h"

namespace orifice {
namespace {

std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

std::string Fixed(double value, int decimals) {
  std::string text;
  AppendFixed(value, decimals, &text);
  return text;
}

// A value of the comparison, "-" for one that is not finite.
std::string Value(double value, int decimals) {
  return std::isfinite(value) ? Fixed(value, decimals) : "-";
}

// (iso / calculator - 1) x 100 with its sign and four significant digits (three decimals at
// most), never longer than "-99999": a difference that large says only that the two are not
// comparable. Empty where it has none.
std::string Difference(double iso, double calculator) {
  if (!std::isfinite(iso) || !std::isfinite(calculator) || calculator == 0) return "";
  const double percent = (iso / calculator - 1) * 100;
  // From 99999.5 on, rounding to no decimals would give a sixth digit. The negated test also takes
  // in a quotient that overflowed to infinity.
  if (!(std::fabs(percent) < 99999.5)) return percent < 0 ? "<-99999" : ">+99999";
  // A negative number brings its own minus sign, so only the plus has to be added; equal values
  // give "+0.000".
  std::string text = std::signbit(percent) ? "" : "+";
  const double size = std::fabs(percent);
  // The decimals are chosen before rounding: 12.345 gets two, but 9.9996 still gets three and
  // becomes "+10.000".
  AppendFixed(percent, size < 10 ? 3 : size < 100 ? 2 : size < 1000 ? 1 : 0, &text);
  return text;
}

// Returns a reference to one of its arguments, so both must outlive the use of the result; a
// temporary as fallback would dangle.
const std::string& Or(const std::string& given, const std::string& fallback) {
  return given.empty() ? fallback : given;
}

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // "…", two columns

// The columns of the character at the start of `utf8`, and its length in *length.
size_t CharColumns(std::string_view utf8, size_t* length) {
  *length = Utf8SequenceLength(utf8);
  if (*length == 0) {
    *length = 1;  // not UTF-8: a byte a column
    return 1;
  }
  const char32_t c = Utf8CodePoint(utf8.substr(0, *length));
  if (c < 0x80) return 1;
  const uint16_t code = UnicodeToShiftJis(c);
  // A one-byte Shift-JIS code, such as half-width katakana, takes one column. A code of 0 counts
  // as two, the wider choice, so that a text is not taken for shorter than it may be.
  return code != 0 && code < 0x100 ? 1 : 2;
}

// Shortens the text in place to at most `room` columns, the ellipsis included. A text that fits
// adds nothing to `cuts`, even if its tabs were replaced.
void Fit(std::string_view field, size_t room, std::string* text, std::vector<TextCut>* cuts) {
  // A case file's text may hold a tab (the only control character it may): a box shows it
  // as a blank.
  std::replace(text->begin(), text->end(), '\t', ' ');
  const size_t columns = TextColumns(*text);
  if (columns <= room) return;
  // Recorded before the text is shortened, since the entry keeps the whole text.
  cuts->push_back({std::string(field), *text, columns, room});
  size_t used = 0, end = 0;
  while (end < text->size()) {
    size_t length = 0;
    const size_t width = CharColumns(std::string_view(*text).substr(end), &length);
    // The 2 keeps room for the ellipsis. With room 10, six full-width characters (12 columns) are
    // cut to four, 8 columns, and the ellipsis fills the last two.
    if (used + width + 2 > room) break;
    used += width;
    end += length;
  }
  text->resize(end);
  *text += kEllipsis;
}

// Warnings from other sources do not count: a case may have warnings and still be in range.
bool OutOfRange(const CaseResult& r) {
  return std::any_of(r.warnings.begin(), r.warnings.end(), [](const ResultWarning& w) {
    return w.source == WarningSource::kRanges;
  });
}

// The uncertainty of one side of the comparison: two decimals inside its equation's range.
std::string Uncertainty(const std::optional<double>& value, bool in_range) {
  // A value that is absent gives "outside" too, whatever the range says.
  return value && in_range ? Value(*value, 2) : "outside";
}

// Without a 2003 result the table has a heading and a statement but no rows, and no footnote is
// added.
ComparisonTable Comparison(const CaseResult& r, std::vector<std::string>* footnotes) {
  const OrificeCase& c = r.sized;
  const Comparison2003& k = r.comparison;
  const std::optional<Result2003>& iso = k.iso2003;
  ComparisonTable table;
  table.heading = "ISO 5167-1:1991 beside ISO 5167-2:2003";
  if (!iso) {
    table.statement = "ISO 5167-2:2003 does not cover vena contracta taps, and the calculator "
                      "sizes them with its vena contracta method, not the Stolz equation of "
                      "ISO 5167-1:1991: nothing to compare.";
    return table;
  }
  const bool usable = iso->converged;
  // Each side is judged by its own warnings, so one column can show an uncertainty while the other
  // says "outside".
  const bool calculator_in_range = !OutOfRange(r);
  const bool iso_in_range = iso->warnings.empty();
  const std::string flow_unit = c.FlowUnit == kKilolitresPerHour ? "kl/h" : "m3/h";
  table.columns = {"", "ISO 5167-1", "ISO 5167-2", "diff."};
  table.subcolumns = {"", "1991", "2003", "%"};
  auto row = [&](std::string label, std::string calculator, std::string standard,
                 std::string difference) {
    // A solution that did not converge still has numbers in its fields. They are replaced here, in
    // the one place that every row passes through, so that none of them reaches the page.
    if (!usable) {
      standard = "-";
      difference.clear();
    }
    table.rows.push_back({std::move(label), std::move(calculator), std::move(standard),
                          std::move(difference)});
  };
  // Chosen by the same test as flow_unit, so that the number and the unit in its label agree.
  const double q_max = c.FlowUnit == kKilolitresPerHour ? c.QnmaxKl : c.Qnmax;
  // The first row is the quantity that was solved for; the case gives the other two.
  switch (k.solved) {
    case SolvedQuantity::kBore:
      row("d20 mm", Value(c.d20, 3), Value(iso->d20, 3), Difference(iso->d20, c.d20));
      break;
    case SolvedQuantity::kMaximumFlow:
      row("q_max " + flow_unit, Value(q_max, 3), Value(iso->Qnmax, 3),
          Difference(iso->Qnmax, q_max));
      break;
    case SolvedQuantity::kDifferentialPressure:
      row("DP mmH2O", Value(c.DP, 2), Value(iso->DP, 2), Difference(iso->DP, c.DP));
      break;
  }
  row("C", Value(c.C, 5), Value(iso->C, 5), Difference(iso->C, c.C));
  row(U8(u8"β"), Value(c.BETA, 5), Value(iso->beta, 5), "");
  row("u(C) %", Uncertainty(k.calculator.coefficient_uncertainty, calculator_in_range),
      Uncertainty(iso->coefficient_uncertainty, iso_in_range), "");
  row("u(flow) %", Uncertainty(k.calculator.flow_uncertainty.percent, calculator_in_range),
      Uncertainty(iso->flow_uncertainty.percent, iso_in_range), "");
  row("PL mmH2O", Value(k.calculator.pressure_loss, 1), Value(iso->pressure_loss, 1),
      Difference(iso->pressure_loss, k.calculator.pressure_loss));

  footnotes->push_back(
      "1991: ISO 5167-1:1991, the Stolz equation as the calculator takes it (at the average "
      "flow's Reynolds number); 2003: ISO 5167-2:2003, Reader-Harris/Gallagher (at the maximum "
      "flow's); diff.: 2003 against 1991; u(C), u(flow): the uncertainty of C and of the flow "
      "each standard states; PL: pressure loss; outside: outside the equation's range of use, "
      "where no uncertainty is stated.");
  if (!usable) {
    footnotes->push_back("-: the ISO 5167-2:2003 solution did not converge.");
  }
  // The note on u(flow) is wanted only if at least one column shows a number for it, not when both
  // read "outside" or "-".
  const bool flow_shown = (calculator_in_range && k.calculator.flow_uncertainty.percent) ||
                          (usable && iso_in_range && iso->flow_uncertainty.percent);
  if (flow_shown && k.calculator.flow_uncertainty.from_coefficient_only) {
    footnotes->push_back("u(flow) is that of C alone: no uncertainty of D, d, dp or rho was "
                         "given.");
  }
  return table;
}

// The shortest of 5 significant digits: "25", "2549.3", "0.25".
std::string Rounded(double value) {
  std::string text;
  AppendSignificantFixed(value, 5, true, &text);
  return text;
}

// Decimals that give `full_scale` four significant digits (at most `most`).
int DecimalsFor(double full_scale, int most = 6) {
  // 2500 gets no decimals, 25 gets two and 0.25 gets four. The guard comes first because the
  // logarithm of zero or of a negative number is not finite.
  if (!(full_scale > 0) || !std::isfinite(full_scale)) return 2;
  return std::clamp(3 - static_cast<int>(std::floor(std::log10(full_scale))), 0, most);
}

// The marks of an axis from 0 to `top` at a round step (1, 2 or 5 times a power of ten), the
// smallest that makes no more than eight of them.
std::vector<TransmitterBlock::Tick> RoundTicks(double top) {
  std::vector<TransmitterBlock::Tick> ticks;
  if (!(top > 0) || !std::isfinite(top)) return ticks;
  // Starts at a step at least a hundred times smaller than `top`, which makes far too many marks,
  // and goes upwards, so the first step that passes is the smallest. For 25 the steps 1 and 2 make
  // 26 and 13 marks, and 5 makes six: 0 to 25.
  for (int k = static_cast<int>(std::floor(std::log10(top))) - 2;; ++k) {
    for (int m : {1, 2, 5}) {
      // The step and each mark as m x i times 10^k, divided by a power of ten below 1.
      auto at = [&](int i) {
        // Negative powers of ten are not exact in binary: 3 x 0.1 gives 0.30000000000000004, while
        // 3 / 10 gives the double nearest 0.3.
        return k >= 0 ? m * i * std::pow(10.0, k) : m * i / std::pow(10.0, -k);
      };
      // The small allowance saves the last mark when the quotient falls just short of a whole
      // number: 0.3 / 0.05 comes out as 5.999999999999999, and without it the mark at 0.3 would be
      // missing.
      const int count = static_cast<int>(std::floor(top / at(1) * (1 + 1e-12))) + 1;
      if (count > 8) continue;
      for (int i = 0; i < count; ++i) ticks.push_back({at(i), Fixed(at(i), std::max(0, -k))});
      return ticks;
    }
  }
}

struct Calculation {
  std::string title;    // for the title block
  std::string heading;  // above the sheet
};

// A record without d20 is a case whose bore was sized. With a bore given, the solved quantity
// tells whether the flow or DP was calculated from it.
Calculation CalculationOf(const CaseResult& r) {
  if (!r.record.d20) return {U8(u8"絞り径計算: bore sized"),
                             U8(u8"絞り径計算: bore sized for the maximum flow at DP")};
  const bool flow = r.comparison.solved == SolvedQuantity::kMaximumFlow;
  Calculation c;
  c.title = U8(flow ? u8"定格計算: bore given, flow solved" : u8"定格計算: bore given, DP solved");
  c.heading = c.title + " (d20 = " + Fixed(*r.record.d20, 3) + " mm given)";
  return c;
}

// Returns nothing, and adds no footnote, when the maximum flow or DP is not a positive finite
// number. The record's dp_unit must be set, as it is read before that check.
std::optional<TransmitterBlock> Transmitter(const CaseResult& r,
                                            std::vector<std::string>* footnotes) {
  const OrificeCase& c = r.sized;
  const bool kl = c.FlowUnit == kKilolitresPerHour;
  const double q_max = kl ? c.QnmaxKl : c.Qnmax;
  const double q_avg = kl ? c.QnavKl : c.Qnav;
  const ColumnUnit& unit = *r.record.dp_unit;
  const double factor = static_cast<double>(unit.factor);  // mmH2O in one unit
  // The case holds DP in mmH2O, and the block is made in the unit of the case file: 2549.3 mmH2O
  // becomes 25 kPa.
  const double dp = c.DP / factor;
  if (!(q_max > 0) || !std::isfinite(q_max) || !(dp > 0) || !std::isfinite(dp)) {
    return std::nullopt;
  }
  const std::string unit_name(unit.name);
  const bool given = r.record.dp_range.has_value();
  // A given range is stored in mmH2O like DP and is converted too. The standard range is looked up
  // from the converted DP, so that it is a standard figure in the case's own unit.
  const double range = given ? *r.record.dp_range / factor : StandardRange(dp);
  std::string words = "Calibrated range 0 to " + Rounded(range) + " " + unit_name;
  if (factor != 1) words += " (" + Rounded(range * factor) + " mmH2O)";
  words += given ? ", as given (dp_range)"
                 : ": the next standard range at or above DP " + Rounded(dp) + " " + unit_name;
  // The division by q_max relies on the check above that it is positive.
  TransmitterBlock block =
      MakeTransmitterBlock(MakeTransmitterTable(q_max, dp, range, kl ? "kl/h" : "m3/h", unit_name),
                           factor, q_avg / q_max * 100, std::move(words));
  footnotes->push_back("Q: flow; sqrt, lin.: the 4-20 mA output of a square-root "
                       "transmitter (linear in the flow) and of a linear one (in DP).");
  return block;
}

}  // namespace

Stamp OutOfRangeStamp() { return {U8(u8"適用範囲外"), "OUT OF RANGE"}; }
Stamp NoSolutionStamp() { return {U8(u8"解なし"), "NO SOLUTION"}; }

// Each step moves on by at least one byte, even where the bytes are not UTF-8, so the loop ends on
// any text.
size_t TextColumns(std::string_view utf8) {
  size_t columns = 0;
  for (size_t i = 0; i < utf8.size();) {
    size_t length = 0;
    columns += CharColumns(utf8.substr(i), &length);
    i += length;
  }
  return columns;
}

// Call it once the texts are final: one set afterwards would be neither fitted nor recorded. The
// cuts are listed in the order of the calls, under the names given here.
void FitTitleBlock(TitleBlock* b, std::vector<TextCut>* cuts) {
  Fit("client", kClientColumns, &b->client, cuts);
  Fit("project", kProjectColumns, &b->project, cuts);
  Fit("title", kDocumentTitleColumns, &b->document_title, cuts);
  Fit("document", kDocumentNumberColumns, &b->document_number, cuts);
  Fit("revision", kRevisionColumns, &b->revision, cuts);
  Fit("date", kDateColumns, &b->date, cuts);
  Fit("prepared_by", kSignatureColumns, &b->prepared_by, cuts);
  Fit("checked_by", kSignatureColumns, &b->checked_by, cuts);
  Fit("approved_by", kSignatureColumns, &b->approved_by, cuts);
  Fit("tag", kTagColumns, &b->tag, cuts);
  Fit("fluid", kServiceColumns, &b->service, cuts);
  Fit("calculation", kCalculationColumns, &b->calculation, cuts);
}

TransmitterBlock MakeTransmitterBlock(const TransmitterTable& table, double mmH2O_factor,
                                      double normal_percent, std::string range_words) {
  TransmitterBlock block;
  block.heading = "Transmitter: flow and DP";
  block.range = std::move(range_words);
  const bool beside = mmH2O_factor != 1;
  block.titles = {"Q", "Q", "DP", "DP"};
  block.units = {"%", table.flow_unit, "%", table.dp_unit};
  if (beside) {
    // Taken before the column is added, so it is that column's index, 4. Titles, units and the
    // cells of each row must all be added in the same order.
    block.spare_column = block.titles.size();
    block.titles.push_back("DP");
    block.units.push_back("mmH2O");
  }
  block.titles.insert(block.titles.end(), {"sqrt", "lin."});
  block.units.insert(block.units.end(), {"mA", "mA"});
  // The last row is taken as the largest flow and sets the decimals of the whole column, so that
  // its figures line up.
  const int flow_decimals = DecimalsFor(table.rows.empty() ? 0 : table.rows.back().flow, 3);
  const int decimals = DecimalsFor(table.range);
  const int mmH2O_decimals = DecimalsFor(table.range * mmH2O_factor);
  for (const TransmitterRow& row : table.rows) {
    // The percentage and DP are also kept as numbers, free of the rounding in the cells.
    TransmitterBlock::Row out{static_cast<double>(row.percent), row.dp, {}};
    out.cells = {std::to_string(row.percent), Fixed(row.flow, flow_decimals), Fixed(row.dp_percent, 1),
                 Fixed(row.dp, decimals)};
    if (beside) out.cells.push_back(Fixed(row.dp * mmH2O_factor, mmH2O_decimals));
    out.cells.push_back(Fixed(row.sqrt_output, 2));
    out.cells.push_back(Fixed(row.linear_output, 2));
    block.rows.push_back(std::move(out));
  }
  block.dp_axis = "DP (" + table.dp_unit + ")";
  block.flow_axis = "flow (% of maximum)";
  // Falls back to 1, so the axis has a length and RoundTicks gets a value it can divide up.
  block.dp_full_scale = table.range > 0 && std::isfinite(table.range) ? table.range : 1;
  block.dp_max = table.rows.empty() ? 0 : table.rows.back().dp;
  block.dp_ticks = RoundTicks(block.dp_full_scale);
  for (int k = 0; k <= 5; ++k) block.flow_ticks.push_back({k * 20.0, std::to_string(k * 20)});
  // From 99.95 on, the mark for normal flow would practically coincide with "max" and is left out;
  // a value that is not a number fails the test as well.
  if (normal_percent > 0 && normal_percent < 99.95) block.marks.push_back({normal_percent, "normal"});
  block.marks.push_back({100, "max"});
  return block;
}

// For most title texts the case's own cell goes before the default. The tag and the fluid come
// from the case alone, the page numbers from the defaults alone.
PageContent CasePageContent(const CaseResult& result, const TitleBlock& defaults) {
  PageContent page;
  const OrificeCase& c = result.sized;
  const CaseRecord& record = result.record;
  page.lines = PrintedSheetLines(c);
  const Calculation calculation = CalculationOf(result);
  page.sheet_heading = calculation.heading;

  TitleBlock& t = page.title_block;
  t.client = Or(record.client, defaults.client);
  t.project = Or(record.project, defaults.project);
  t.document_title = Or(record.title, defaults.document_title);
  t.document_number = Or(record.document, defaults.document_number);
  t.revision = Or(record.revision, defaults.revision);
  t.date = Or(record.date, defaults.date);
  t.prepared_by = Or(record.prepared_by, defaults.prepared_by);
  t.checked_by = Or(record.checked_by, defaults.checked_by);
  t.approved_by = Or(record.approved_by, defaults.approved_by);
  t.tag = record.tag;
  t.service = record.fluid;
  t.calculation = calculation.title;
  t.page = defaults.page;
  t.pages = defaults.pages;
  // Numbers that are no solution are more than a case out of range.
  if (result.no_solution) {
    t.stamp = NoSolutionStamp();
  } else if (OutOfRange(result)) {
    t.stamp = OutOfRangeStamp();
  }
  // Comes after the last text of the block is set, and the cuts go to the page.
  FitTitleBlock(&t, &page.cuts);

  for (const ResultWarning& w : result.warnings) page.warnings.push_back(w.message);
  // Compared as printed, to three decimals: 50.0001 and 50.0004 both read "50.000" and need no
  // footnote.
  if (result.resized_d20 && record.d20 &&
      Fixed(*result.resized_d20, 3) != Fixed(*record.d20, 3)) {
    page.footnotes.push_back(
        "The calculator's own sizing of the solved " +
        std::string(result.comparison.solved == SolvedQuantity::kMaximumFlow ? "flow" : "DP") +
        " gives d20 = " + Fixed(*result.resized_d20, 3) + " mm; the sheet shows the bore given, " +
        Fixed(*record.d20, 3) + " mm.");
  }
  page.comparison = Comparison(result, &page.footnotes);
  page.transmitter = Transmitter(result, &page.footnotes);
  return page;
}

}  // namespace orifice
