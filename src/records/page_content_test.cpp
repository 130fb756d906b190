#include "records/page_content.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "records/printed_lines.h"
#include "records/size_record.h"
#include "sample_case.h"

namespace orifice {
namespace {

CaseResult Sized(TapType ITAP) {
  CaseResult result;
  result.record.line = 2;
  result.record.inputs = testing::WaterConditions(ITAP);
  result.record.tag = "FT-1";
  SizeRecord(&result);
  return result;
}

std::vector<std::string> Column(const ComparisonTable& table, size_t column) {
  std::vector<std::string> cells;
  for (const std::vector<std::string>& row : table.rows) cells.push_back(row.at(column));
  return cells;
}

TEST(CasePageContentTest, TheSheetAndTheTitleBlockOfTheCase) {
  CaseResult result = Sized(kCornerTaps);
  result.record.project = "Line 7";
  result.record.date = "2026-01-02";
  const TitleBlock defaults{"Default project", "DOC-1", "B", "2026-12-01", "T. Ito", "K. Sato"};
  const PageContent page = CasePageContent(result, defaults);
  EXPECT_EQ(page.lines, PrintedSheetLines(result.sized));
  // The record's own columns first, each empty one from the defaults.
  EXPECT_EQ(page.title_block.project, "Line 7");
  EXPECT_EQ(page.title_block.date, "2026-01-02");
  EXPECT_EQ(page.title_block.document_number, "DOC-1");
  EXPECT_EQ(page.title_block.revision, "B");
  EXPECT_EQ(page.title_block.prepared_by, "T. Ito");
  EXPECT_EQ(page.title_block.checked_by, "K. Sato");
}

// A case whose numbers are no solution says so in its title block, and why in its warnings;
// its sheet is the calculator's.
TEST(CasePageContentTest, APageOfNoSolutionIsStamped) {
  CaseResult result = Sized(kCornerTaps);
  EXPECT_EQ(CasePageContent(result, {}).stamp, "");
  result.record.inputs.Qnav = 0.00001f;  // REDav 0
  SizeRecord(&result);
  ASSERT_TRUE(result.no_solution);
  const PageContent page = CasePageContent(result, {});
  EXPECT_EQ(page.stamp, "NO SOLUTION");
  EXPECT_EQ(page.lines, PrintedSheetLines(result.sized));
  ASSERT_FALSE(page.warnings.empty());
  EXPECT_NE(std::find(page.warnings.begin(), page.warnings.end(), "no_solution: " + result.error),
            page.warnings.end());
}

TEST(CasePageContentTest, WarningsAreTheirLinesThenTheNoteOnTheUncertainty) {
  CaseResult result = Sized(kDAndDHalfTaps);
  result.record.warnings.push_back({"text_cut", "tag", "tag \"FT-1\" is cut"});
  SizeRecord(&result);
  ASSERT_FALSE(result.warnings.empty());
  const PageContent page = CasePageContent(result, {});
  ASSERT_EQ(page.warnings.size(), result.warnings.size() + 1);
  for (size_t i = 0; i < result.warnings.size(); ++i) {
    EXPECT_EQ(page.warnings[i], result.warnings[i].id + ": " + result.warnings[i].message);
  }
  EXPECT_EQ(page.warnings.back(),
            "the uncertainties of the flow are those of C alone: no uncertainty of D, d, dp or "
            "rho was given");
  // With an uncertainty of every measured quantity given, the note goes.
  result.record.u_d_pipe = result.record.u_d20 = result.record.u_dp = result.record.u_rho = 0.1;
  SizeRecord(&result);
  EXPECT_EQ(CasePageContent(result, {}).warnings.size(), result.warnings.size());
}

TEST(CasePageContentTest, TheComparisonNamesWhatWasSolved) {
  const PageContent sized = CasePageContent(Sized(kFlangeTaps), {});
  ASSERT_TRUE(sized.comparison);
  EXPECT_EQ(sized.comparison->heading, "ISO 5167-2:2003 beside the calculator");
  EXPECT_EQ(sized.comparison->columns, (std::vector<std::string>{"", "calc.", "2003", "diff."}));
  EXPECT_EQ(Column(*sized.comparison, 0),
            (std::vector<std::string>{"d20 mm", "C", "beta", "u(C) %", "u(flow) %", "loss mmH2O"}));
  const std::string d20 = sized.comparison->rows[0][1];
  EXPECT_EQ(d20.size() - d20.find('.'), 4u) << d20;  // three decimals
  EXPECT_EQ(sized.comparison->rows[0][3].back(), '%');

  // A rated plate: the flow was solved, in the case's flow unit.
  CaseResult rated = Sized(kFlangeTaps);
  rated.record.d20 = rated.sized.d20;
  rated.record.has_q_max = false;
  rated.record.inputs.FlowUnit = kKilolitresPerHour;
  rated.record.inputs.QnavKl = 37.5f;
  SizeRecord(&rated);
  ASSERT_TRUE(rated.ok) << rated.error;
  EXPECT_EQ(CasePageContent(rated, {}).comparison->rows[0][0], "q_max kl/h");

  // Vena contracta taps are outside ISO 5167-2: the 2003 column says so, no difference.
  const PageContent vena = CasePageContent(Sized(kVenaContractaTaps), {});
  EXPECT_EQ(vena.comparison->heading, "ISO 5167-2:2003: not applicable (vena contracta taps)");
  EXPECT_EQ(Column(*vena.comparison, 2), std::vector<std::string>(6, "n/a"));
  EXPECT_EQ(Column(*vena.comparison, 3), std::vector<std::string>(6, ""));
  EXPECT_EQ(vena.comparison->rows[3][1], "n/s");  // the standard states no u(C) here
}

TEST(TransmitterBlockTest, EveryNumberWrittenForTheTableAndTheCurve) {
  const TransmitterBlock block = MakeTransmitterBlock(MakeTransmitterTable(50, 2550, "m3/h", "mmH2O"));
  EXPECT_EQ(block.flow_title, "Flow (m3/h)");
  EXPECT_EQ(block.dp_title, "DP (mmH2O)");
  ASSERT_EQ(block.rows.size(), 11u);
  EXPECT_EQ(block.rows[5].percent_text, "50");
  EXPECT_EQ(block.rows[5].flow_text, "25.00");
  EXPECT_EQ(block.rows[5].dp_text, "637.50");
  EXPECT_EQ(block.rows[10].dp, 2550);
  EXPECT_EQ(block.dp_full_scale, 2550);
  std::vector<std::string> labels;
  for (const TransmitterBlock::Tick& tick : block.dp_ticks) labels.push_back(tick.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"0", "638", "1275", "1912", "2550"}));
  labels.clear();
  for (const TransmitterBlock::Tick& tick : block.flow_ticks) labels.push_back(tick.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"0", "20", "40", "60", "80", "100"}));
  // Below 100 the marks keep two decimals; a table of zeros still has an axis.
  EXPECT_EQ(MakeTransmitterBlock(MakeTransmitterTable(5, 10, "m3/h", "mmH2O")).dp_ticks[1].label, "2.50");
  EXPECT_EQ(MakeTransmitterBlock(MakeTransmitterTable(5, 0, "m3/h", "mmH2O")).dp_full_scale, 1);
}

}  // namespace
}  // namespace orifice
