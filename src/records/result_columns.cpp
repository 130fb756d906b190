#include "records/result_columns.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "fields/number_text.h"

namespace orifice {
namespace {

// Keeps the name of every column it is handed.
struct ColumnNames {
  void Empty(std::string_view name) { names.push_back(name); }
  void Number(std::string_view name, float) { names.push_back(name); }
  void Real(std::string_view name, double) { names.push_back(name); }
  void Integer(std::string_view name, long) { names.push_back(name); }
  void Text(std::string_view name, std::string_view) { names.push_back(name); }
  void Word(std::string_view name, std::string_view) { names.push_back(name); }
  void Warnings(std::string_view name, std::span<const ResultWarning>) { names.push_back(name); }
  std::vector<std::string_view> names;
};

std::vector<std::string_view> Names(const ResultForm& form) {
  ColumnNames names;
  VisitResultColumns(CaseResult{}, names, form);
  return std::move(names.names);
}

// The case file column of each input quantity of the results.
struct InputColumn {
  std::string_view name;
  ColumnId id;
};
constexpr InputColumn kInputColumns[] = {
    {"q_max", ColumnId::kQMax},   {"q_avg", ColumnId::kQAvg},         {"rho", ColumnId::kRho},
    {"rho_ref", ColumnId::kRhoRef}, {"t", ColumnId::kT},              {"p", ColumnId::kP},
    {"viscosity", ColumnId::kViscosity}, {"d_pipe", ColumnId::kDPipe}, {"dp", ColumnId::kDp},
    {"d20_given", ColumnId::kD20},
};

// The units of the results that are not input quantities, in the calculator's units (the
// flows in m3/h: a flow in kl/h is the same number).
struct ResultUnit {
  std::string_view name, unit;
};
constexpr ResultUnit kResultUnits[] = {
    {"Dt", "mm"},         {"dt", "mm"},          {"d20", "mm"},
    {"XU", "mm"},         {"XD", "mm"},          {"PL", "mmH2O"},
    {"Qcal", "m3/h"},     {"pipe_expansion", "1/deg C"}, {"plate_expansion", "1/deg C"},
    {"d20_resized", "mm"}, {"u_d_pipe", "%"},    {"u_d20", "%"},
    {"u_dp", "%"},        {"u_rho", "%"},        {"u_C", "%"},
    {"u_flow", "%"},      {"dt_2003", "mm"},     {"d20_2003", "mm"},
    {"q_max_2003", "m3/h"}, {"dp_2003", "mmH2O"}, {"difference_2003_percent", "%"},
    {"u_C_2003", "%"},    {"u_flow_2003", "%"},  {"PL_2003", "mmH2O"},
};

std::string Heading(std::string_view name, std::string_view unit) {
  std::string heading(name);
  if (!unit.empty()) {
    heading += " [";
    heading += unit;
    heading += ']';
  }
  return heading;
}

}  // namespace

std::span<const std::string_view> ResultColumnNames() {
  static const std::vector<std::string_view> kNames = Names(ResultForm{});  // built once, then only read
  return kNames;
}

std::vector<std::string> ResultColumnHeadings(const ResultForm& form) {
  std::vector<std::string> headings;
  const std::vector<std::string_view> names = Names(form);
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string_view name = names[i];
    std::string_view unit;
    for (const ResultUnit& u : kResultUnits) {
      if (u.name == name) unit = u.unit;
    }
    for (const InputColumn& input : kInputColumns) {
      if (input.name != name) continue;
      const CaseColumn& column = ColumnOf(input.id);
      const ColumnUnit* given = form.input_units[static_cast<size_t>(input.id)];
      unit = column.units.front().name;
      // A quantity in a unit of the case file's that converts has two columns of the same
      // name, its own unit second (ResultFields::Input).
      const bool own_second = i > 0 && names[i - 1] == name;
      if (given != nullptr && !own_second) unit = given->name;
    }
    headings.push_back(Heading(name, unit));
  }
  return headings;
}

double RoundedResult(double value, int digits) {
  if (!std::isfinite(value)) return value;
  // The decimal of AppendSignificantFixed's text, read from the scientific form its digits
  // come from ("7.8e-01", not "0.78"): the same decimal, so the same double, without the
  // fixed text and strtod's slower reading (a results row has several).
  digits = std::clamp(digits, 1, 17);
  char text[32];
  const std::to_chars_result written = std::to_chars(
      text, text + sizeof text, value, std::chars_format::scientific, digits - 1);
  double rounded = 0;
  if (std::from_chars(text, written.ptr, rounded).ec == std::errc{}) return rounded;
  // Out of a double's range (DBL_MAX to one digit is 2e+308): strtod's infinity.
  *written.ptr = '\0';
  return std::strtod(text, nullptr);
}

namespace result_columns {

double InputUnitValue(float stored, const ColumnUnit& unit, long double density) {
  std::string text;
  AppendInUnit(stored, unit, density, &text);
  return std::strtod(text.c_str(), nullptr);
}

}  // namespace result_columns

std::string_view TapSheetName(TapType taps) {
  // The sheet's minus sign 0x817C reads as U+FF0D; its vena contracta name has one
  // full-width blank.
  static constexpr std::u8string_view kNames[] = {u8"コ－ナ－タップ", u8"Ｄ・Ｄ／２タップ",
                                                  u8"フランジタップ", u8"縮　流タップ"};
  const std::u8string_view name = taps >= kCornerTaps && taps <= kFlangeTaps
                                      ? kNames[taps - kCornerTaps]
                                      : kNames[3];
  return {reinterpret_cast<const char*>(name.data()), name.size()};
}

}  // namespace orifice
