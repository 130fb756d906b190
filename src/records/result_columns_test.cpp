#include "records/result_columns.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fields/number_text.h"
#include "platform/utf8_transcode.h"
#include "records/cell_values.h"

namespace orifice {
namespace {

// Every cell as text, by the order the visitor hands them.
struct CellTexts {
  void Empty(std::string_view) { cells.push_back(""); }
  void Number(std::string_view, float value) { cells.push_back("f" + std::to_string(value)); }
  void Real(std::string_view, double value) {
    std::string text = "d";
    AppendShortestNumber(value, &text);
    cells.push_back(text);
  }
  void Integer(std::string_view, long value) { cells.push_back(std::to_string(value)); }
  void Text(std::string_view, std::string_view text) { cells.push_back(std::string(text)); }
  void Word(std::string_view, std::string_view text) { cells.push_back(std::string(text)); }
  void Warnings(std::string_view, std::span<const ResultWarning>) { cells.push_back("w"); }
  std::vector<std::string> cells;
};

CaseResult Sized() {
  CaseResult r;
  r.ok = true;
  r.sized.ITAP = kCornerTaps;
  r.sized.PipeMaterial = SS41P;
  r.sized.OrificeMaterial = SUS304;
  r.sized.DP = 2498.3047f;    // 24.5 kPa
  r.sized.D20 = 102.2604f;    // 4.026 in
  r.sized.T1 = 40;
  r.sized.IITA = 0.656f;
  r.sized.GAMMAn = 1000;
  r.sized.Qnmax = 36;         // 36000 kg/h
  return r;
}

ResultForm InputUnits() {
  ResultForm form;
  auto unit = [](ColumnId id, std::string_view name) {
    return FindColumnUnit(ColumnOf(id), name);
  };
  form.input_units[static_cast<size_t>(ColumnId::kDp)] = unit(ColumnId::kDp, "kPa");
  form.input_units[static_cast<size_t>(ColumnId::kDPipe)] = unit(ColumnId::kDPipe, "in");
  form.input_units[static_cast<size_t>(ColumnId::kQMax)] = unit(ColumnId::kQMax, "kg/h");
  form.input_units[static_cast<size_t>(ColumnId::kViscosity)] = unit(ColumnId::kViscosity, "mPa.s");
  form.input_units[static_cast<size_t>(ColumnId::kT)] = unit(ColumnId::kT, "deg C");
  return form;
}

// The header and the rows come from one walk: a heading for every cell, in every form, for a
// sized and a failed record.
TEST(ResultColumnsTest, HeadingsMatchTheCellsOfEveryForm) {
  for (const ResultForm& form : {ResultForm{}, InputUnits()}) {
    const std::vector<std::string> headings = ResultColumnHeadings(form);
    for (const CaseResult& r : {Sized(), CaseResult{}}) {
      CellTexts cells;
      VisitResultColumns(r, cells, form);
      EXPECT_EQ(cells.cells.size(), headings.size());
    }
  }
  EXPECT_EQ(ResultColumnHeadings().size(), ResultColumnNames().size());
}

TEST(ResultColumnsTest, HeadingsGiveTheUnitsInBrackets) {
  const std::vector<std::string> plain = ResultColumnHeadings();
  for (const char* heading : {"dp [mmH2O]", "d20 [mm]", "q_max [m3/h]", "u_C [%]", "t [deg C]",
                              "rho [kg/m3]", "p [kgf/cm2]", "viscosity [cP]", "Qcal [m3/h]",
                              "pipe_expansion [1/deg C]", "difference_2003_percent [%]", "BETA",
                              "taps", "taps_code", "plate_material_code", "warnings"}) {
    EXPECT_NE(std::find(plain.begin(), plain.end(), heading), plain.end()) << heading;
  }
  // In the units of the case file: a unit that converts, then the calculator's; a unit that
  // is the calculator's under another name (mPa.s is cP) alone.
  const std::vector<std::string> input = ResultColumnHeadings(InputUnits());
  auto after = [&](const std::string& heading) {
    auto at = std::find(input.begin(), input.end(), heading);
    return at == input.end() || at + 1 == input.end() ? std::string("(none)") : *(at + 1);
  };
  EXPECT_EQ(after("dp [kPa]"), "dp [mmH2O]");
  EXPECT_EQ(after("d_pipe [in]"), "d_pipe [mm]");
  EXPECT_EQ(after("q_max [kg/h]"), "q_max [m3/h]");
  EXPECT_EQ(after("viscosity [mPa.s]"), "pipe_material");
  EXPECT_EQ(after("t [deg C]"), "p [kgf/cm2]");
  EXPECT_EQ(input.size(), plain.size() + 3);
}

// A value in the case file's unit is the decimal that a cell of that unit holds for it.
TEST(ResultColumnsTest, InputQuantitiesInTheCaseFilesUnitsReadBack) {
  const ResultForm form = InputUnits();
  const std::vector<std::string> headings = ResultColumnHeadings(form);
  CellTexts cells;
  VisitResultColumns(Sized(), cells, form);
  auto cell = [&](const std::string& heading) {
    return cells.cells[std::find(headings.begin(), headings.end(), heading) - headings.begin()];
  };
  EXPECT_EQ(cell("dp [kPa]"), "d24.5");
  EXPECT_EQ(cell("d_pipe [in]"), "d4.026");
  EXPECT_EQ(cell("q_max [kg/h]"), "d36000");
  EXPECT_EQ(cell("dp [mmH2O]"), "f" + std::to_string(2498.3047f));
  float back = 0;
  ASSERT_EQ(ReadNumberCell("24.5", *form.input_units[static_cast<size_t>(ColumnId::kDp)], &back),
            NumberReading::kOk);
  EXPECT_EQ(back, 2498.3047f);
}

// The names of the codes are the sheet's, in UTF-8, and each reads back as its code.
TEST(ResultColumnsTest, TapNamesAreTheSheetsAndReadBackAsTheirCodes) {
  const std::string_view sheet[] = {"コ−ナ−タップ", "Ｄ・Ｄ／２タップ", "フランジタップ", "縮　流タップ"};
  for (TapType taps : {kCornerTaps, kDAndDHalfTaps, kFlangeTaps, kVenaContractaTaps}) {
    const std::string_view name = TapSheetName(taps);
    EXPECT_EQ(Utf8ToShiftJis(name), sheet[taps - 1]) << taps;  // this file's literals: CP932
    EXPECT_EQ(ShiftJisToUtf8(sheet[taps - 1]), name) << taps;
    TapType read{};
    ASSERT_TRUE(ReadTapTypeCell(name, &read)) << name;
    EXPECT_EQ(read, taps);
  }
  for (const MaterialEntry& m : MaterialCatalogue()) {
    MaterialCode read{};
    ASSERT_TRUE(ReadMaterialCell(result_columns::MaterialName(m.code), &read));
    EXPECT_EQ(read, m.code);
  }
}

TEST(ResultColumnsTest, RoundedResultsHaveTheRoundedDigits) {
  struct Case {
    double value;
    int digits;
    double rounded;
  };
  const Case cases[] = {
      {0.7810249675906654, 2, 0.78}, {0.5499999999999999, 2, 0.55}, {0.699999988079071, 2, 0.7},
      {1.2463889050153258, 2, 1.2},  {-39.98715651386339, 4, -39.99}, {0.00329110238, 4, 0.003291},
      {12345.6, 2, 12000},           {0, 2, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(RoundedResult(c.value, c.digits), c.rounded) << c.value;
}

// RoundedResult reads the rounded decimal from the scientific form; the plain way, the fixed
// text of the rounded digits read back with strtod, is its oracle, bit for bit (the sign of
// zero included), over every digit count and values of every size.
TEST(ResultColumnsTest, RoundedResultsAreTheFixedTextsReadBack) {
  std::vector<double> values = {0.0, -0.0, 0.125, 2.5, 9999.6, 9.9999999e-5, 0.00095, 1e-320,
                                5e-324, 1e300, -1.7976931348623157e308, 46261.5, 0.75000119};
  std::mt19937_64 bits(7);
  for (int i = 0; i < 5000; ++i) {
    const double value = std::bit_cast<double>(bits());
    if (std::isfinite(value)) values.push_back(value);
  }
  std::mt19937_64 near(8);
  std::uniform_real_distribution<double> mantissa(-10, 10);
  std::uniform_int_distribution<int> exponent(-12, 12);
  for (int i = 0; i < 5000; ++i) values.push_back(mantissa(near) * std::pow(10.0, exponent(near)));
  for (const double value : values) {
    for (int digits = 0; digits <= 18; ++digits) {
      std::string text;
      AppendSignificantFixed(value, digits, true, &text);
      const double expected = std::strtod(text.c_str(), nullptr);
      ASSERT_EQ(std::bit_cast<uint64_t>(RoundedResult(value, digits)), std::bit_cast<uint64_t>(expected))
          << value << " to " << digits << " digits: " << text;
    }
  }
}

// Uncertainties and percentages are rounded for people only; JSON keeps the doubles, and the
// uncertainty of C, the float BETA, as a float.
TEST(ResultColumnsTest, UncertaintiesAreRoundedOnlyInTheRoundedForm) {
  CaseResult r = Sized();
  r.sized.BETA = 0.7f;
  r.comparison.calculator.coefficient_uncertainty = static_cast<double>(0.7f);
  r.comparison.calculator.flow_uncertainty.percent = 0.7810249675906654;
  const std::vector<std::string_view> names(ResultColumnNames().begin(), ResultColumnNames().end());
  auto at = [&](std::string_view name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
  CellTexts full;
  VisitResultColumns(r, full);
  EXPECT_EQ(full.cells[at("u_C")], "f" + std::to_string(0.7f));
  EXPECT_EQ(full.cells[at("u_flow")], "d0.7810249675906654");
  ResultForm rounded;
  rounded.rounded = true;
  CellTexts people;
  VisitResultColumns(r, people, rounded);
  EXPECT_EQ(people.cells[at("u_C")], "d0.7");
  EXPECT_EQ(people.cells[at("u_flow")], "d0.78");
}

}  // namespace
}  // namespace orifice
