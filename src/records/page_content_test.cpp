#include "records/page_content.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "records/case_columns.h"
#include "records/printed_lines.h"
#include "records/size_record.h"
#include "sample_case.h"

namespace orifice {
namespace {

std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

CaseResult Sized(TapType ITAP, float D20 = 102.3f) {
  CaseResult result;
  result.record.line = 2;
  result.record.inputs = testing::WaterConditions(ITAP);
  result.record.inputs.D20 = D20;
  result.record.tag = "FT-1";
  result.record.fluid = "HOT WATER";
  SizeRecord(&result);
  return result;
}

// The record of `Sized` with its bore given and the maximum flow left to solve.
CaseResult Rated(TapType ITAP, float d20) {
  CaseResult result = Sized(ITAP);
  result.record.d20 = d20;
  result.record.has_q_max = false;
  result.record.inputs.Qnmax = 0;
  SizeRecord(&result);
  return result;
}

std::vector<std::string> Column(const ComparisonTable& table, size_t column) {
  std::vector<std::string> cells;
  for (const std::vector<std::string>& row : table.rows) cells.push_back(row.at(column));
  return cells;
}

bool HasNoteStarting(const PageContent& page, const std::string& start) {
  for (const std::string& note : page.footnotes) {
    if (note.starts_with(start)) return true;
  }
  return false;
}

TEST(CasePageContentTest, TheSheetAndTheTitleBlockOfTheCase) {
  CaseResult result = Sized(kCornerTaps);
  ASSERT_TRUE(result.ok) << result.error;
  result.record.project = "Line 7";
  result.record.date = "2026-01-02";
  result.record.approved_by = "H. Mori";
  TitleBlock defaults;
  defaults.client = "North works";
  defaults.project = "Default project";
  defaults.document_title = "Flow elements";
  defaults.document_number = "DOC-1";
  defaults.revision = "B";
  defaults.date = "2026-12-01";
  defaults.prepared_by = "T. Ito";
  defaults.checked_by = "K. Sato";
  defaults.approved_by = "nobody";
  defaults.page = 3;
  defaults.pages = 12;
  const PageContent page = CasePageContent(result, defaults);
  EXPECT_EQ(page.lines, PrintedSheetLines(result.sized));
  const TitleBlock& t = page.title_block;
  // The record's own columns first, each empty one from the defaults.
  EXPECT_EQ(t.project, "Line 7");
  EXPECT_EQ(t.date, "2026-01-02");
  EXPECT_EQ(t.approved_by, "H. Mori");
  EXPECT_EQ(t.client, "North works");
  EXPECT_EQ(t.document_title, "Flow elements");
  EXPECT_EQ(t.document_number, "DOC-1");
  EXPECT_EQ(t.revision, "B");
  EXPECT_EQ(t.prepared_by, "T. Ito");
  EXPECT_EQ(t.checked_by, "K. Sato");
  // The point measured and the page of the document.
  EXPECT_EQ(t.tag, "FT-1");
  EXPECT_EQ(t.service, "HOT WATER");
  EXPECT_EQ(t.page, 3);
  EXPECT_EQ(t.pages, 12);
  EXPECT_EQ(t.calculation, U8(u8"絞り径計算: bore sized"));
  EXPECT_EQ(page.sheet_heading, U8(u8"絞り径計算: bore sized for the maximum flow at DP"));
  // Inside every range: no stamp, no warnings, nothing cut.
  EXPECT_TRUE(result.warnings.empty());
  EXPECT_FALSE(t.stamp.has_value());
  EXPECT_TRUE(page.warnings.empty());
  EXPECT_TRUE(page.cuts.empty());
}

// A case whose numbers are no solution says so in its title block, and why in its warnings;
// its sheet is the calculator's.
TEST(CasePageContentTest, APageOfNoSolutionIsStamped) {
  CaseResult result = Sized(kCornerTaps);
  EXPECT_FALSE(CasePageContent(result, {}).title_block.stamp.has_value());
  result.record.inputs.Qnav = 0.00001f;  // REDav 0
  SizeRecord(&result);
  ASSERT_TRUE(result.no_solution);
  const PageContent page = CasePageContent(result, {});
  ASSERT_TRUE(page.title_block.stamp.has_value());
  EXPECT_EQ(page.title_block.stamp->english, "NO SOLUTION");
  EXPECT_EQ(page.title_block.stamp->japanese, U8(u8"解なし"));
  EXPECT_EQ(page.lines, PrintedSheetLines(result.sized));
  EXPECT_NE(std::find(page.warnings.begin(), page.warnings.end(), result.error), page.warnings.end());
  // Out of range as well (REDav 0 is below the range): no solution is the stamp.
  EXPECT_NE(std::find_if(result.warnings.begin(), result.warnings.end(),
                         [](const ResultWarning& w) { return w.source == WarningSource::kRanges; }),
            result.warnings.end());
}

TEST(FitTitleBlockTest, ATextLongerThanItsBoxIsCutAndSaidSo) {
  TitleBlock block;
  block.client = std::string(kClientColumns, 'x');  // fits exactly
  block.project = std::string(40, 'p');
  block.tag = U8(u8"ＦＩＣ－２０１　流量計　ボイラー給水");   // 18 full-width: 36 columns
  block.service = U8(u8"ｶﾀｶﾅ") + std::string(26, 's');     // half-width katakana: 1 each
  block.prepared_by = U8(u8"山田 太郎") + " (Yamada Taro)";  // 9 + 14 = 23 columns
  block.checked_by = "K.\tSato";  // a tab, as a case file's text may hold
  std::vector<TextCut> cuts;
  FitTitleBlock(&block, &cuts);
  EXPECT_EQ(block.client, std::string(kClientColumns, 'x'));
  EXPECT_EQ(block.service, U8(u8"ｶﾀｶﾅ") + std::string(26, 's'));
  EXPECT_EQ(block.checked_by, "K. Sato");
  // Cut within its room, the ellipsis (two columns) included; a full-width character is
  // never split.
  EXPECT_EQ(block.project, std::string(kProjectColumns - 2, 'p') + U8(u8"…"));
  EXPECT_EQ(block.tag, U8(u8"ＦＩＣ－２０１　流量計…"));
  EXPECT_EQ(TextColumns(block.tag), 24u);
  EXPECT_EQ(block.prepared_by, U8(u8"山田 太郎") + " (Ya" + U8(u8"…"));
  EXPECT_EQ(TextColumns(block.prepared_by), kSignatureColumns);
  EXPECT_EQ(TextColumns(block.project), kProjectColumns);
  ASSERT_EQ(cuts.size(), 3u);
  EXPECT_EQ(cuts[0].field, "project");
  EXPECT_EQ(cuts[0].text, std::string(40, 'p'));
  EXPECT_EQ(cuts[0].columns, 40u);
  EXPECT_EQ(cuts[0].room, kProjectColumns);
  EXPECT_EQ(cuts[1].field, "prepared_by");
  EXPECT_EQ(cuts[1].columns, 23u);
  EXPECT_EQ(cuts[2].field, "tag");
  EXPECT_EQ(cuts[2].columns, 36u);
  // A character Shift-JIS lacks counts two columns.
  EXPECT_EQ(TextColumns(U8(u8"\u00FC\u2603a")), 5u);  // ü, a snowman
}

TEST(CasePageContentTest, WarningsInWordsAndTheStampOfACaseOutOfRange) {
  // A 300 mm pipe makes BETA 0.2, below the range of corner taps (0.23 to 0.80).
  CaseResult result = Sized(kCornerTaps, 300);
  result.record.warnings.push_back({"text_cut", "tag", "tag \"FT-1\" is cut"});
  SizeRecord(&result);
  ASSERT_TRUE(result.ok) << result.error;
  ASSERT_FALSE(result.no_solution) << result.error;
  const PageContent page = CasePageContent(result, {});
  ASSERT_EQ(page.warnings.size(), result.warnings.size());
  for (size_t i = 0; i < result.warnings.size(); ++i) {
    EXPECT_EQ(page.warnings[i], result.warnings[i].message);  // no ids: "W1: ..."
  }
  EXPECT_EQ(page.warnings[0].find("diameter ratio BETA = 0.2"), 0u) << page.warnings[0];
  EXPECT_NE(std::find(page.warnings.begin(), page.warnings.end(), "tag \"FT-1\" is cut"),
            page.warnings.end());
  ASSERT_TRUE(page.title_block.stamp.has_value());
  EXPECT_EQ(page.title_block.stamp->english, "OUT OF RANGE");
  EXPECT_EQ(page.title_block.stamp->japanese, U8(u8"適用範囲外"));

  // Only the calculator's ranges stamp the TAG: a case file's own warning does not.
  CaseResult in_range = Sized(kCornerTaps);
  in_range.record.warnings.push_back({"text_cut", "tag", "tag \"FT-1\" is cut"});
  SizeRecord(&in_range);
  const PageContent plain = CasePageContent(in_range, {});
  EXPECT_EQ(plain.warnings, std::vector<std::string>{"tag \"FT-1\" is cut"});
  EXPECT_FALSE(plain.title_block.stamp.has_value());
}

TEST(CasePageContentTest, TheComparisonIsLabelledByStandardAndYear) {
  const PageContent sized = CasePageContent(Sized(kFlangeTaps), {});
  ASSERT_TRUE(sized.comparison);
  const ComparisonTable& table = *sized.comparison;
  EXPECT_EQ(table.heading, "ISO 5167-1:1991 beside ISO 5167-2:2003");
  EXPECT_EQ(table.columns, (std::vector<std::string>{"", "ISO 5167-1", "ISO 5167-2", "diff."}));
  EXPECT_EQ(table.subcolumns, (std::vector<std::string>{"", "1991", "2003", "%"}));
  EXPECT_EQ(Column(table, 0), (std::vector<std::string>{"d20 mm", "C", U8(u8"β"), "u(C) %",
                                                        "u(flow) %", "PL mmH2O"}));
  const std::string d20 = table.rows[0][1];
  EXPECT_EQ(d20.size() - d20.find('.'), 4u) << d20;  // three decimals
  EXPECT_TRUE(table.rows[0][3].starts_with("+") || table.rows[0][3].starts_with("-"));
  // Inside both ranges both uncertainties are stated (beta 0.61: beta % and 1.667 beta -
  // 0.5 %); the abbreviations are explained.
  EXPECT_EQ(table.rows[3][1], "0.61");
  EXPECT_EQ(table.rows[3][2], "0.52");
  EXPECT_TRUE(HasNoteStarting(sized, "1991: ISO 5167-1:1991, the Stolz equation"));
  // No uncertainty of a measured quantity given: the note says what u(flow) covers; with
  // every one given the note goes.
  EXPECT_TRUE(HasNoteStarting(sized, "u(flow) is that of C alone"));
  CaseResult measured = Sized(kFlangeTaps);
  measured.record.u_d_pipe = measured.record.u_d20 = measured.record.u_dp = measured.record.u_rho = 0.1;
  SizeRecord(&measured);
  EXPECT_FALSE(HasNoteStarting(CasePageContent(measured, {}), "u(flow) is that of C alone"));

  // A rated plate: the flow was solved, in the case's flow unit.
  CaseResult rated = Rated(kFlangeTaps, 55);
  rated.record.inputs.FlowUnit = kKilolitresPerHour;
  rated.record.inputs.QnavKl = 37.5f;
  SizeRecord(&rated);
  ASSERT_TRUE(rated.ok) << rated.error;
  EXPECT_EQ(CasePageContent(rated, {}).comparison->rows[0][0], "q_max kl/h");
}

TEST(CasePageContentTest, DifferencesHaveFourDigitsAndABound) {
  CaseResult result = Sized(kFlangeTaps);
  ASSERT_TRUE(result.comparison.iso2003.has_value());
  const double loss = result.comparison.calculator.pressure_loss;
  const struct {
    double iso;
    const char* text;
  } cases[] = {
      {loss * 1.0123456, "+1.235"}, {loss * 0.87654, "-12.35"},     {loss * 2.23456, "+123.5"},
      {loss * 13.3456, "+1235"},    {loss * -111.5, "-11250"},      {loss * 2000, ">+99999"},
      {-loss * 2000, "<-99999"},    {loss, "+0.000"},
  };
  for (const auto& c : cases) {
    result.comparison.iso2003->pressure_loss = c.iso;
    const ComparisonTable table = *CasePageContent(result, {}).comparison;
    EXPECT_EQ(table.rows.back()[0], "PL mmH2O");
    EXPECT_EQ(table.rows.back()[3], c.text) << c.iso / loss;
  }
}

TEST(CasePageContentTest, AnUncertaintyOnlyInsideItsEquationsRange) {
  // A 27.2 mm pipe leaves both ranges (D below 50 mm): neither uncertainty is stated.
  const PageContent small = CasePageContent(Sized(kFlangeTaps, 27.2f), {});
  ASSERT_TRUE(small.comparison);
  EXPECT_EQ(small.comparison->rows[3],
            (std::vector<std::string>{"u(C) %", "outside", "outside", ""}));
  EXPECT_EQ(small.comparison->rows[4],
            (std::vector<std::string>{"u(flow) %", "outside", "outside", ""}));
  EXPECT_FALSE(HasNoteStarting(small, "u(flow) is that of C alone"));  // no u(flow) shown
}

TEST(CasePageContentTest, VenaContractaTapsShowOnlyTheStatement) {
  const PageContent vena = CasePageContent(Sized(kVenaContractaTaps), {});
  ASSERT_TRUE(vena.comparison);
  EXPECT_TRUE(vena.comparison->rows.empty());
  EXPECT_TRUE(vena.comparison->columns.empty());
  EXPECT_TRUE(vena.comparison->statement.starts_with("ISO 5167-2:2003 does not cover vena contracta taps"))
      << vena.comparison->statement;
  EXPECT_FALSE(HasNoteStarting(vena, "1991:"));
  EXPECT_FALSE(HasNoteStarting(vena, "u(flow)"));
}

TEST(CasePageContentTest, ARatedCaseSaysSoAndShowsThePlateGiven) {
  CaseResult rated = Rated(kDAndDHalfTaps, 60);
  ASSERT_TRUE(rated.ok) << rated.error;
  // The sheet is that of the plate given.
  EXPECT_EQ(rated.sized.d20, 60);
  ASSERT_TRUE(rated.resized_d20.has_value());
  const PageContent page = CasePageContent(rated, {});
  EXPECT_EQ(page.lines, PrintedSheetLines(rated.sized));
  EXPECT_EQ(page.title_block.calculation, U8(u8"定格計算: bore given, flow solved"));
  EXPECT_EQ(page.sheet_heading, U8(u8"定格計算: bore given, flow solved (d20 = 60.000 mm given)"));
  // The calculator's own sizing of the solved flow: a note only where it shows otherwise.
  const bool differs = std::abs(*rated.resized_d20 - 60.0f) >= 0.0005f;
  EXPECT_EQ(HasNoteStarting(page, "The calculator's own sizing"), differs);
  rated.resized_d20 = 60.001938f;
  EXPECT_EQ(CasePageContent(rated, {}).footnotes.front(),
            "The calculator's own sizing of the solved flow gives d20 = 60.002 mm; the sheet "
            "shows the bore given, 60.000 mm.");

  CaseResult dp = Sized(kDAndDHalfTaps);
  dp.record.d20 = 60;
  dp.record.has_dp = false;
  dp.record.inputs.DP = 0;
  SizeRecord(&dp);
  ASSERT_TRUE(dp.ok) << dp.error;
  EXPECT_EQ(CasePageContent(dp, {}).title_block.calculation, U8(u8"定格計算: bore given, DP solved"));
}

TEST(CasePageContentTest, TheTransmitterInTheCasesUnitOnTheNextStandardRange) {
  // dp given in kPa: the table in kPa with mmH2O beside, on the range of 25 kPa.
  CaseResult result = Sized(kCornerTaps);
  const ColumnUnit* kpa = FindColumnUnit(ColumnOf(ColumnId::kDp), "kPa");
  ASSERT_NE(kpa, nullptr);
  result.record.dp_unit = kpa;
  result.record.inputs.DP = static_cast<float>(24.5L * 1000 / 9.80665L);
  SizeRecord(&result);
  PageContent page = CasePageContent(result, {});
  ASSERT_TRUE(page.transmitter);
  const TransmitterBlock& block = *page.transmitter;
  EXPECT_EQ(block.titles, (std::vector<std::string>{"Q", "Q", "DP", "DP", "DP", "sqrt", "lin."}));
  EXPECT_EQ(block.units, (std::vector<std::string>{"%", "m3/h", "%", "kPa", "mmH2O", "mA", "mA"}));
  EXPECT_EQ(block.range, "Calibrated range 0 to 25 kPa (2549.3 mmH2O): the next standard range "
                         "at or above DP 24.5 kPa");
  ASSERT_EQ(block.rows.size(), 11u);
  EXPECT_EQ(block.rows[10].cells,
            (std::vector<std::string>{"100", "50.00", "98.0", "24.50", "2498", "19.84", "19.68"}));
  EXPECT_EQ(block.rows[5].cells[0], "50");
  EXPECT_EQ(block.dp_full_scale, 25);
  EXPECT_DOUBLE_EQ(block.dp_max, result.sized.DP / (1000 / 9.80665));
  std::vector<std::string> labels;
  for (const TransmitterBlock::Tick& tick : block.dp_ticks) labels.push_back(tick.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"0", "5", "10", "15", "20", "25"}));
  // The normal (average) flow and the maximum marked on the curve.
  ASSERT_EQ(block.marks.size(), 2u);
  EXPECT_EQ(block.marks[0].label, "normal");
  EXPECT_DOUBLE_EQ(block.marks[0].percent, 75);
  EXPECT_EQ(block.marks[1].label, "max");
  EXPECT_TRUE(HasNoteStarting(page, "Q: flow; sqrt, lin.: the 4-20 mA output"));

  // A range given in the dp_range column; in mmH2O, no second column.
  result.record.dp_unit = &ColumnOf(ColumnId::kDp).units.front();
  result.record.inputs.DP = 2500;
  result.record.dp_range = 4000;
  SizeRecord(&result);
  page = CasePageContent(result, {});
  EXPECT_EQ(page.transmitter->range, "Calibrated range 0 to 4000 mmH2O, as given (dp_range)");
  EXPECT_EQ(page.transmitter->units.size(), 6u);
  EXPECT_EQ(page.transmitter->rows[10].cells,
            (std::vector<std::string>{"100", "50.00", "62.5", "2500", "16.65", "14.00"}));
}

TEST(TransmitterBlockTest, RoundMarksOnTheRangesAxis) {
  const struct {
    double range;
    std::vector<std::string> labels;
  } cases[] = {
      {2500, {"0", "500", "1000", "1500", "2000", "2500"}},
      {3200, {"0", "500", "1000", "1500", "2000", "2500", "3000"}},
      {1600, {"0", "500", "1000", "1500"}},
      {8000, {"0", "2000", "4000", "6000", "8000"}},
      {1.25, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0", "1.2"}},
      {0.063, {"0.00", "0.01", "0.02", "0.03", "0.04", "0.05", "0.06"}},
      {100, {"0", "20", "40", "60", "80", "100"}},
  };
  for (const auto& c : cases) {
    const TransmitterBlock block =
        MakeTransmitterBlock(MakeTransmitterTable(50, c.range * 0.9, c.range, "m3/h", "mmH2O"), 1, 75, "");
    std::vector<std::string> labels;
    for (const TransmitterBlock::Tick& tick : block.dp_ticks) {
      labels.push_back(tick.label);
      EXPECT_LE(tick.at, c.range * (1 + 1e-9)) << c.range;
    }
    EXPECT_EQ(labels, c.labels) << c.range;
    EXPECT_EQ(block.dp_full_scale, c.range);
  }
  // Flows across in fifths; no normal mark where the average flow is the maximum.
  const TransmitterBlock block =
      MakeTransmitterBlock(MakeTransmitterTable(50, 2000, 2500, "m3/h", "mmH2O"), 1, 100, "");
  std::vector<std::string> labels;
  for (const TransmitterBlock::Tick& tick : block.flow_ticks) labels.push_back(tick.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"0", "20", "40", "60", "80", "100"}));
  ASSERT_EQ(block.marks.size(), 1u);
  EXPECT_EQ(block.marks[0].label, "max");
}

}  // namespace
}  // namespace orifice
