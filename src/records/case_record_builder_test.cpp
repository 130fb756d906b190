#include "records/case_record_builder.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace orifice {
namespace {

// The cells of the template's example case, with `changes` made: a column set to a text, or
// to "" (blank); every other column absent.
RecordCells Cells(const std::vector<std::pair<ColumnId, std::string_view>>& changes) {
  RecordCells cells;
  auto set = [&](ColumnId id, std::string_view text) {
    CellOf(cells, id).present = true;
    CellOf(cells, id).text = text;
  };
  set(ColumnId::kTaps, "1");
  set(ColumnId::kQMax, "50");
  set(ColumnId::kQAvg, "37.5");
  set(ColumnId::kRho, "992.2");
  set(ColumnId::kRhoRef, "1000");
  set(ColumnId::kT, "40");
  set(ColumnId::kP, "3");
  set(ColumnId::kViscosity, "0.656");
  set(ColumnId::kPipeMaterial, "1");
  set(ColumnId::kDPipe, "102.3");
  set(ColumnId::kPlateMaterial, "6");
  set(ColumnId::kDp, "2500");
  for (const auto& [id, text] : changes) set(id, text);
  return cells;
}

// A record that breaks a rule names the column the form shows the message beside: the column
// of the bad cell, or of a rule on two columns the first its message names.
TEST(CaseRecordBuilderTest, AnErrorNamesTheColumnItIsAbout) {
  struct Case {
    std::vector<std::pair<ColumnId, std::string_view>> changes;
    std::string column;
    std::string message;
  };
  const Case cases[] = {
      {{{ColumnId::kDp, "2,500"}}, "dp", "column 'dp': \"2,500\" is not a number (a comma is no thousands separator, nor a decimal point without --decimal-comma)"},
      {{{ColumnId::kRho, ""}}, "rho", "column 'rho' is empty"},
      {{{ColumnId::kViscosity, "-1"}}, "viscosity", "column 'viscosity': \"-1\" must be greater than 0"},
      {{{ColumnId::kTaps, "7"}}, "taps", "column 'taps': \"7\" is not a tap type (1 to 4 or a name of the tap box)"},
      {{{ColumnId::kUDp, "-2"}}, "u_dp", "column 'u_dp': \"-2\" must not be negative"},
      {{{ColumnId::kFluid, "\xFF"}}, "fluid", "column 'fluid' holds bytes that are not UTF-8: \"\\xFF\""},
      {{{ColumnId::kDate, "2026-13-01"}}, "date", "column 'date': \"2026-13-01\" is not a date (YYYY-MM-DD or YYYY/MM/DD)"},
      {{{ColumnId::kD20, "60"}}, "d20",
       "column 'd20' is given with both 'q_max' and 'dp'; leave empty the one to solve for"},
      {{{ColumnId::kD20, "60"}, {ColumnId::kQMax, ""}, {ColumnId::kDp, ""}}, "q_max",
       "columns 'q_max' and 'dp' are both empty; a case with d20 needs one of them"},
  };
  for (const Case& c : cases) {
    CaseRecord record;
    CaseError error;
    ASSERT_FALSE(BuildCaseRecord(Cells(c.changes), CellEncoding::kUtf8, 7, &record, &error)) << c.message;
    EXPECT_EQ(error.line, 7u);
    EXPECT_EQ(error.message, c.message);
    EXPECT_EQ(error.column, c.column) << c.message;
  }
  CaseRecord record;
  CaseError error;
  EXPECT_TRUE(BuildCaseRecord(Cells({}), CellEncoding::kUtf8, 2, &record, &error)) << error.message;
}

}  // namespace
}  // namespace orifice
