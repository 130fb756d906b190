/*
 * Checks the column table for consistency, then checks the functions that read headings, units and
 * number cells against it. A heading resolves to pointers into the table, a column and a unit;
 * ReadNumberCell uses the unit to turn a cell into a float in the column's own unit, and
 * AppendInUnit takes that float back to text. The tests share no state: each walks the live table
 * or a local list of cases. EXPECT lets the remaining cases run after a failure, while ASSERT ends
 * the test where later lines depend on the result.
 */
#include "records/case_columns.h"

#include <bit>
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "records/cell_values.h"

namespace orifice {
namespace {

// A u8 literal has char8_t elements in C++20 and does not convert to std::string, so its bytes are
// copied through a cast. The length comes from the view, not from a terminator.
std::string U8(std::u8string_view s) { return {reinterpret_cast<const char*>(s.data()), s.size()}; }

// Position in the table must equal the enumerator's value, so a new column goes to the same place
// in both. ColumnOf is compared by address: it has to return the table's own entry, not an equal
// copy.
TEST(CaseColumnsTest, NamesAreUniqueAndInIdOrder) {
  std::set<std::string_view> names;
  size_t index = 0;
  for (const CaseColumn& column : CaseColumns()) {
    EXPECT_EQ(static_cast<size_t>(column.id), index++) << column.name;
    EXPECT_TRUE(names.insert(column.name).second) << column.name;
    EXPECT_EQ(&ColumnOf(column.id), &column);
    if (column.kind == ColumnKind::kNumber) {
      // ASSERT, because front() on an empty span is undefined.
      ASSERT_FALSE(column.units.empty()) << column.name;
      EXPECT_EQ(column.units.front().factor, 1.0L) << column.name;  // the own unit comes first
    }
  }
  // Catches a table that ends early: the checks in the loop pass for whatever entries there are.
  // kColumnCount is derived from kApprovedBy, so that enumerator has to stay last.
  EXPECT_EQ(index, kColumnCount);
}

// A gauge suffix selects the plain unit: "p [kPaG]" gives the entry "kPa", and the heading keeps
// no trace of the G. The same suffix on dp, which is not a gauge pressure, is refused. The degree
// sign's literal is split before "C" because a hex escape takes in every hex digit that follows,
// and C is one.
TEST(CaseColumnsTest, HeadingsWithAndWithoutUnits) {
  const struct {
    std::string heading;
    std::string_view column;  // empty: refused
    std::string_view unit;    // the unit's name; empty for none
    std::string_view message;
  } cases[] = {
      {"dp", "dp", "mmH2O", ""},
      {" DP ", "dp", "mmH2O", ""},
      {"dp [kPa]", "dp", "kPa", ""},
      {"dp[KPA]", "dp", "kPa", ""},
      {" dp  [ kpa ] ", "dp", "kPa", ""},
      {"q_max [Kl/h]", "q_max", "kl/h", ""},
      {"q_avg [l/min]", "q_avg", "l/min", ""},
      {"t [\xC2\xB0" "C]", "t", "deg C", ""},
      {"t [deg  c]", "t", "deg C", ""},
      {"p [kgf/cm2 G]", "p", "kgf/cm2", ""},
      {"p [Kg/cm2]", "p", "kgf/cm2", ""},
      {"viscosity [mPa.s]", "viscosity", "mPa.s", ""},
      {"u_dp [%]", "u_dp", "%", ""},
      {"taps", "taps", "", ""},
      {"dp [psi]", "dp", "psi", ""},
      {"d_pipe [cm]", "d_pipe", "cm", ""},
      {"rho [g/cm3]", "rho", "g/cm3", ""},
      {"dp (kPa)", "dp", "kPa", ""},
      {U8(u8"差圧（ｋＰａ）"), "dp", "kPa", ""},
      {U8(u8"差圧[mmAq]"), "dp", "mmH2O", ""},
      {U8(u8"ＴＡＧ Ｎｏ"), "tag", "", ""},
      {"TAG No.", "tag", "", ""},
      {U8(u8"製　番"), "serial", "", ""},
      {U8(u8"流体の密度(使用状態)"), "rho", "kg/m3", ""},
      {U8(u8"流体の密度(基準状態) (g/cm3)"), "rho_ref", "g/cm3", ""},
      {U8(u8"最大流量 [m³/h]"), "q_max", "m3/h", ""},
      {"q_max [kg/h]", "q_max", "kg/h", ""},
      {"p [kPaG]", "p", "kPa", ""},
      {"p [MPa G]", "p", "MPa", ""},
      {"p [psig]", "p", "psi", ""},
      {"p (bar-g)", "p", "bar", ""},
      {"p [Kg/cm2-G]", "p", "kgf/cm2", ""},
      {"p (kPa(G))", "p", "kPa", ""},
      {U8(u8"圧力（kPa(G)）"), "p", "kPa", ""},
      {"p [kPa(G)]", "p", "kPa", ""},
      {U8(u8"t [℃]"), "t", "deg C", ""},
      {"t [degF]", "t", "degF", ""},
      {U8(u8"viscosity [mPa·s]"), "viscosity", "mPa.s", ""},
      {"viscosity [cSt]", "viscosity", "cSt", ""},
      {"dp [psia]", "", "", "column 'dp': unknown unit 'psia' (accepted: mmH2O, mH2O, inH2O, Pa, hPa, mbar, kPa, MPa, bar, kgf/cm2, psi)"},
      {"p [kPa A]", "", "", "column 'p': unknown unit 'kPa A' (accepted: kgf/cm2, kPa, MPa, bar, psi)"},
      {"dp [kPaG]", "", "", "column 'dp': unknown unit 'kPaG' (accepted: mmH2O, mH2O, inH2O, Pa, hPa, mbar, kPa, MPa, bar, kgf/cm2, psi)"},
      {"rho [lb/ft3]", "", "", "column 'rho': unknown unit 'lb/ft3' (accepted: kg/m3, g/cm3, kg/l)"},
      {"flow", "", "", "unknown column 'flow'"},
      {"tag [mm]", "", "", "column 'tag' takes no unit"},
      // The column as the heading wrote it, and the program's name of it.
      {"DP [MPAx]", "", "", "column 'DP' (dp): unknown unit 'MPAx' (accepted: mmH2O, mH2O, inH2O, Pa, hPa, mbar, kPa, MPa, bar, kgf/cm2, psi)"},
      {U8(u8"差圧（foo）"), "", "", "column '\xE5\xB7\xAE\xE5\x9C\xA7' (dp): unknown unit 'foo' (accepted: mmH2O, mH2O, inH2O, Pa, hPa, mbar, kPa, MPa, bar, kgf/cm2, psi)"},  // '差圧' in UTF-8
      {"TAG No (x)", "", "", "column 'TAG No' (tag) takes no unit"},
      {"dp [kPa", "", "", "column heading \"dp [kPa\" is not a name with a unit in brackets"},
      {"dp [kPa] x", "", "", "column heading \"dp [kPa] x\" is not a name with a unit in brackets"},
  };
  for (const auto& c : cases) {
    ColumnHeading heading;
    std::string message;
    bool ok = ParseColumnHeading(c.heading, &heading, &message);
    EXPECT_EQ(ok, !c.column.empty()) << c.heading;
    if (ok) {
      EXPECT_EQ(heading.column->name, c.column) << c.heading;
      // A column without units, such as tag or taps, leaves the unit null, which the table of
      // cases writes as an empty name.
      EXPECT_EQ(heading.unit == nullptr ? "" : heading.unit->name, c.unit) << c.heading;
    } else {
      // The whole text is compared, including the list of accepted units. Adding, renaming or
      // reordering units of dp, p or rho therefore means editing the refused cases too.
      EXPECT_EQ(message, c.message) << c.heading;
    }
  }
}

// Headings that name none of the program's columns are columns not used; those close to one
// of its own are named as likely misspellings.
TEST(CaseColumnsTest, ColumnsNotUsedAndLikelyMisspellings) {
  // "viscosty" and "rho_rf" each lack one letter of a name. "tt" is also one edit away from "t",
  // but two characters are too few for the edit distance to apply, so nothing is suggested.
  const struct {
    std::string heading;
    std::string_view meant;  // empty: none
  } cases[] = {
      {"remarks", ""},         {"P&ID", ""},              {"line no.", ""},
      {"d_pipe_mm", "d_pipe"}, {"D Pipe", "d_pipe"},      {"q-max", "q_max"},
      {"dp kPa", "dp"},        {"viscosty", "viscosity"}, {"rho_rf", "rho_ref"},
      {"plate_materal", "plate_material"}, {"tt", ""},
      {"temp", ""},            {"DP_KPA", "dp"},          {U8(u8"差圧 kPa"), ""},
  };
  for (const auto& c : cases) {
    ColumnHeading heading;
    std::string message;
    // A near miss stays unused: "d_pipe_mm" is not read as d_pipe in mm. LikelyMeantColumn only
    // offers a suggestion and does not change how the heading is read.
    EXPECT_EQ(ReadColumnHeading(c.heading, &heading, &message), HeadingReading::kNotUsed) << c.heading;
    const CaseColumn* meant = LikelyMeantColumn(c.heading);
    EXPECT_EQ(meant == nullptr ? "" : meant->name, c.meant) << c.heading;
  }
  // Blanks inside a Japanese name are no misspelling: the name itself.
  ColumnHeading heading;
  std::string message;
  // The blank here is the full-width one. ASSERT, because the next line dereferences
  // heading.column.
  ASSERT_EQ(ReadColumnHeading(U8(u8"差　圧"), &heading, &message), HeadingReading::kColumn);
  EXPECT_EQ(heading.column->id, ColumnId::kDp);
}

// Every unit of every column against the factor its documentation states, as decimals
// worked by hand: the value of one unit in the column's own unit.
TEST(CaseColumnsTest, EveryUnitHasItsDocumentedFactor) {
  const struct {
    std::string_view column, unit, cell;
    long double own;     // the cell's value in the own unit, exactly or to 21 digits
    // In kg/m3, and 0 for units that need none. 998.2 kg/h divided by 998.2 gives 1 m3/h; 1 cSt
    // times 998.2 / 1000 gives 0.9982 cP.
    long double density = 0;
  } cases[] = {
      {"q_max", "m3/h", "1", 1.0L},
      {"q_max", "kl/h", "1", 1.0L},
      {"q_max", "m3/s", "1", 3600.0L},
      {"q_max", "m3/min", "1", 60.0L},
      {"q_max", "l/min", "1", 0.06L},
      {"q_max", "l/h", "1", 0.001L},
      {"q_max", "gpm", "1", 0.22712470704L},          // 3.785411784 L/min
      {"q_max", "kg/h", "998.2", 1.0L, 998.2L},         // divided by rho_ref
      {"q_max", "t/h", "1", 1.0L, 1000.0L},
      {"rho", "kg/m3", "1", 1.0L},
      {"rho", "g/cm3", "1", 1000.0L},
      {"rho", "kg/l", "1", 1000.0L},
      {"t", "deg C", "20", 20.0L},
      {"t", "K", "293.15", 20.0L},
      {"t", "degF", "68", 20.0L},
      {"t", "degF", "-40", -40.0L},
      {"p", "kgf/cm2", "1", 1.0L},
      {"p", "kPa", "98.0665", 1.0L},
      {"p", "MPa", "1", 10.1971621297792824257L},     // 1000 / 98.0665
      {"p", "bar", "1", 1.01971621297792824257L},
      {"p", "psi", "1", 0.0703069579639481724L},      // 6894.757293168361 Pa / 98066.5 Pa
      {"viscosity", "cP", "1", 1.0L},
      {"viscosity", "mPa.s", "1", 1.0L},
      {"viscosity", "Pa.s", "1", 1000.0L},
      {"viscosity", "cSt", "1", 0.9982L, 998.2L},       // times rho / 1000
      {"d_pipe", "mm", "1", 1.0L},
      {"d_pipe", "in", "1", 25.4L},
      {"d_pipe", "cm", "1", 10.0L},
      {"d_pipe", "m", "1", 1000.0L},
      {"dp", "mmH2O", "1", 1.0L},
      {"dp", "mH2O", "1", 1000.0L},
      {"dp", "inH2O", "1", 25.4L},
      {"dp", "Pa", "9.80665", 1.0L},
      {"dp", "hPa", "1", 10.1971621297792824257L},
      {"dp", "mbar", "1", 10.1971621297792824257L},
      {"dp", "kPa", "1", 101.971621297792824257L},
      {"dp", "MPa", "1", 101971.621297792824257L},
      {"dp", "bar", "1", 10197.1621297792824257L},
      {"dp", "kgf/cm2", "1", 10000.0L},
      {"dp", "psi", "1", 703.069579639481724L},
      {"u_dp", "%", "1", 1.0L},
  };
  std::set<std::pair<std::string_view, std::string_view>> tested;
  for (const auto& c : cases) {
    const CaseColumn* column = FindCaseColumn(c.column);
    ASSERT_NE(column, nullptr) << c.column;
    const ColumnUnit* unit = FindColumnUnit(*column, c.unit);
    ASSERT_NE(unit, nullptr) << c.column << " " << c.unit;
    // Recorded under the table's own names, which the loop below looks up, so a case may use
    // another spelling and still count for its unit.
    tested.insert({column->name, unit->name});
    float value = 0;
    ASSERT_EQ(ReadNumberCell(c.cell, *unit, &value, c.density), NumberReading::kOk) << c.unit;
    // Exact equality, with the expected value rounded to float once. For 68 degF that is (68 - 32)
    // * 5 / 9 = 20.
    EXPECT_EQ(value, static_cast<float>(c.own)) << c.column << " " << c.unit;
  }
  // Makes the list above complete: a unit added to a checked column fails here until it has a
  // case. A column skipped for having a single unit joins the check once it gets a second. u_dp is
  // kept in to stand for the single-unit columns.
  for (const CaseColumn& column : CaseColumns()) {
    if (column.id == ColumnId::kQAvg || column.id == ColumnId::kRhoRef || column.id == ColumnId::kD20 ||
        column.id == ColumnId::kDpRange || column.kind != ColumnKind::kNumber ||
        (column.units.size() == 1 && column.id != ColumnId::kUDp)) {
      continue;  // the same table as a column tested
    }
    for (const ColumnUnit& unit : column.units) {
      EXPECT_TRUE(tested.count({column.name, unit.name})) << column.name << " [" << unit.name << "] untested";
    }
  }
}

// A value read in any unit is written back in that unit as the shortest decimal that reads as
// the same float: the results in the units of the case file give the case back bit for bit.
TEST(CaseColumnsTest, EveryUnitRoundTripsThroughItsShortestDecimal) {
  const char* cells[] = {"1", "24.5", "0.35", "102.3", "7350", "1e-3", "123456.789", "-40", "3.14159265"};
  for (const CaseColumn& column : CaseColumns()) {
    // Columns without units have an empty span and drop out here.
    for (const ColumnUnit& unit : column.units) {
      for (const char* cell : cells) {
        float stored = 0;
        // Reading and writing must use the same density, or the value would not come back.
        const long double density = unit.density == UnitDensity::kNone ? 0 : 998.2f;
        // A cell that does not read in this unit has no stored value to write back.
        if (ReadNumberCell(cell, unit, &stored, density) != NumberReading::kOk) continue;
        std::string back;
        AppendInUnit(stored, unit, density, &back);
        float again = 0;
        ASSERT_EQ(ReadNumberCell(back, unit, &again, density), NumberReading::kOk) << back;
        // Compared as bits because == on floats treats 0 and -0 as equal.
        EXPECT_EQ(std::bit_cast<uint32_t>(again), std::bit_cast<uint32_t>(stored))
            << column.name << " [" << unit.name << "] " << cell << " -> " << back;
        const std::string typed = cell;
        // Lets through "1", "24.5", "0.35", "102.3", "7350" and "-40". The two ten-character cells
        // have more digits than a float keeps, and "1e-3" can be written in another form with the
        // same value.
        if (typed.size() <= 5 && typed != "1e-3") {  // digits a float holds: as typed, in every unit
          EXPECT_EQ(back, typed) << column.name << " [" << unit.name << "]";
        }
      }
    }
  }
  // The decimal the engineer typed comes back as typed.
  std::string text;
  AppendInUnit(2498.3477f, *FindColumnUnit(ColumnOf(ColumnId::kDp), "kPa"), 0, &text);
  float kpa = 0;
  // 24.5 kPa is stored as the float nearest 24.5 * 101.9716 = 2498.305 mmH2O. Converting that
  // rounded value back need not give exactly 24.5, so the text depends on choosing the shortest
  // decimal that reads as the same float.
  ASSERT_EQ(ReadNumberCell("24.5", *FindColumnUnit(ColumnOf(ColumnId::kDp), "kPa"), &kpa), NumberReading::kOk);
  text.clear();
  AppendInUnit(kpa, *FindColumnUnit(ColumnOf(ColumnId::kDp), "kPa"), 0, &text);
  EXPECT_EQ(text, "24.5");
}

}  // namespace
}  // namespace orifice
