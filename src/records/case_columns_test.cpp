#include "records/case_columns.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

namespace orifice {
namespace {

TEST(CaseColumnsTest, NamesAreUniqueAndInIdOrder) {
  std::set<std::string_view> names;
  size_t index = 0;
  for (const CaseColumn& column : CaseColumns()) {
    EXPECT_EQ(static_cast<size_t>(column.id), index++) << column.name;
    EXPECT_TRUE(names.insert(column.name).second) << column.name;
    EXPECT_EQ(&ColumnOf(column.id), &column);
    if (column.kind == ColumnKind::kNumber) {
      ASSERT_FALSE(column.units.empty()) << column.name;
      EXPECT_EQ(column.units.front().factor, 1.0L) << column.name;  // the own unit comes first
    }
  }
  EXPECT_EQ(index, kColumnCount);
}

TEST(CaseColumnsTest, HeadingsWithAndWithoutUnits) {
  const struct {
    std::string_view heading;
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
      {"dp [psi]", "", "", "column 'dp': unknown unit 'psi' (accepted: mmH2O, Pa, kPa, bar, kgf/cm2)"},
      {"d_pipe [cm]", "", "", "column 'd_pipe': unknown unit 'cm' (accepted: mm, in)"},
      {"rho [g/cm3]", "", "", "column 'rho': unknown unit 'g/cm3' (accepted: kg/m3)"},
      {"flow", "", "", "unknown column 'flow'"},
      {"tag [mm]", "", "", "column 'tag' takes no unit"},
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
      EXPECT_EQ(heading.unit == nullptr ? "" : heading.unit->name, c.unit) << c.heading;
    } else {
      EXPECT_EQ(message, c.message) << c.heading;
    }
  }
}

}  // namespace
}  // namespace orifice
