#include "records/case_columns.h"

#include <array>

#include "records/message_text.h"

namespace orifice {
namespace {

constexpr std::span<const std::string_view> kNoSpellings{};

// The flows at the reference state: m3/h and Kl/h are the calculator's own two units.
constexpr ColumnUnit kFlowUnits[] = {
    {"m3/h", kNoSpellings, 1.0L},
    {"kl/h", kNoSpellings, 1.0L, true},
    {"m3/s", kNoSpellings, 3600.0L},
    {"l/min", kNoSpellings, 60.0L / 1000.0L},
};
constexpr ColumnUnit kDensityUnits[] = {{"kg/m3", kNoSpellings, 1.0L}};
constexpr std::string_view kDegreeSpellings[] = {"degC", "\xC2\xB0" "C", "C"};  // °C in UTF-8
constexpr ColumnUnit kTemperatureUnits[] = {{"deg C", kDegreeSpellings, 1.0L}};
constexpr std::string_view kGaugeSpellings[] = {"kg/cm2", "kgf/cm2 G", "kg/cm2 G"};
// Gauge pressures; 1 kgf/cm2 = 98.0665 kPa.
constexpr ColumnUnit kPressureUnits[] = {
    {"kgf/cm2", kGaugeSpellings, 1.0L},
    {"kPa", kNoSpellings, 1.0L / 98.0665L},
    {"MPa", kNoSpellings, 1000.0L / 98.0665L},
    {"bar", kNoSpellings, 100.0L / 98.0665L},
};
constexpr ColumnUnit kViscosityUnits[] = {
    {"cP", kNoSpellings, 1.0L},
    {"mPa.s", kNoSpellings, 1.0L},
    {"Pa.s", kNoSpellings, 1000.0L},
};
constexpr ColumnUnit kLengthUnits[] = {
    {"mm", kNoSpellings, 1.0L},
    {"in", kNoSpellings, 25.4L},
};
// 1 mmH2O = 9.80665 Pa; 1 kgf/cm2 = 10000 mmH2O.
constexpr std::string_view kKgfSpellings[] = {"kg/cm2"};
constexpr ColumnUnit kDifferentialUnits[] = {
    {"mmH2O", kNoSpellings, 1.0L},
    {"Pa", kNoSpellings, 1.0L / 9.80665L},
    {"kPa", kNoSpellings, 1000.0L / 9.80665L},
    {"bar", kNoSpellings, 100000.0L / 9.80665L},
    {"kgf/cm2", kKgfSpellings, 10000.0L},
};
constexpr ColumnUnit kPercentUnits[] = {{"%", kNoSpellings, 1.0L}};
constexpr std::span<const ColumnUnit> kNoUnits{};

using K = ColumnKind;
using C = ColumnId;
constexpr CaseColumn kColumns[] = {
    {C::kTag, "tag", K::kText, kNoUnits, false, "TAG number of the measuring point (the sheet shows 20 bytes of Shift-JIS)"},
    {C::kSerial, "serial", K::kText, kNoUnits, false, "serial (job) number (the sheet shows 20 bytes of Shift-JIS)"},
    {C::kFluid, "fluid", K::kText, kNoUnits, false, "fluid name (the sheet shows 20 bytes of Shift-JIS)"},
    {C::kTaps, "taps", K::kTapType, kNoUnits, true, "tap arrangement: 1 corner, 2 D and D/2, 3 flange, 4 vena contracta, or its name"},
    {C::kQMax, "q_max", K::kNumber, kFlowUnits, true, "maximum flow at the reference state; its unit sets the flow unit of the case (blank: solved for, with d20)"},
    {C::kQAvg, "q_avg", K::kNumber, kFlowUnits, false, "average flow at the reference state (required unless d20 is given)"},
    {C::kRho, "rho", K::kNumber, kDensityUnits, true, "density at the operating state"},
    {C::kRhoRef, "rho_ref", K::kNumber, kDensityUnits, true, "density at the reference state"},
    {C::kT, "t", K::kNumber, kTemperatureUnits, true, "fluid temperature (any value)"},
    {C::kP, "p", K::kNumber, kPressureUnits, true, "fluid pressure, gauge (shown only)"},
    {C::kViscosity, "viscosity", K::kNumber, kViscosityUnits, true, "viscosity"},
    {C::kPipeMaterial, "pipe_material", K::kMaterial, kNoUnits, true, "pipe material: 1 to 9 or SS41P, SCPH2, FC20, SUS410, SUS310, SUS304, SUS316, HC, TITAN"},
    {C::kPlateMaterial, "plate_material", K::kMaterial, kNoUnits, true, "orifice plate material: 1 to 9 or a designation, as pipe_material"},
    {C::kDPipe, "d_pipe", K::kNumber, kLengthUnits, true, "pipe inner diameter at 20 deg C"},
    {C::kDp, "dp", K::kNumber, kDifferentialUnits, true, "differential pressure at the maximum flow (blank: solved for, with d20)"},
    {C::kD20, "d20", K::kNumber, kLengthUnits, false, "bore at 20 deg C of an existing plate to rate; then q_max or dp is left blank"},
    {C::kDpRange, "dp_range", K::kNumber, kDifferentialUnits, false, "calibrated range of the transmitter, its upper range value (PDF sheet; blank: the next standard range at or above dp)"},
    {C::kUDPipe, "u_d_pipe", K::kNumber, kPercentUnits, false, "uncertainty of the pipe diameter, percent"},
    {C::kUD20, "u_d20", K::kNumber, kPercentUnits, false, "uncertainty of the bore, percent"},
    {C::kUDp, "u_dp", K::kNumber, kPercentUnits, false, "uncertainty of the differential pressure, percent"},
    {C::kURho, "u_rho", K::kNumber, kPercentUnits, false, "uncertainty of the density, percent"},
    {C::kClient, "client", K::kText, kNoUnits, false, "client or plant (title block of the PDF sheet)"},
    {C::kProject, "project", K::kText, kNoUnits, false, "project (title block)"},
    {C::kTitle, "title", K::kText, kNoUnits, false, "document title (title block)"},
    {C::kDocument, "document", K::kText, kNoUnits, false, "document number (title block)"},
    {C::kRevision, "revision", K::kText, kNoUnits, false, "revision (title block)"},
    {C::kDate, "date", K::kDate, kNoUnits, false, "date, YYYY-MM-DD (title block)"},
    {C::kPreparedBy, "prepared_by", K::kText, kNoUnits, false, "prepared by (title block)"},
    {C::kCheckedBy, "checked_by", K::kText, kNoUnits, false, "checked by (title block)"},
    {C::kApprovedBy, "approved_by", K::kText, kNoUnits, false, "approved by (title block)"},
};
static_assert(std::size(kColumns) == kColumnCount);

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Lower-case ASCII, blanks trimmed at both ends and each run of them inside made one blank.
std::string Normalized(std::string_view s) {
  std::string out;
  bool blank = false;
  for (char c : s) {
    if (IsBlank(c)) {
      blank = true;
      continue;
    }
    if (blank && !out.empty()) out += ' ';
    blank = false;
    out += AsciiLower(c);
  }
  return out;
}

}  // namespace

std::span<const CaseColumn> CaseColumns() { return kColumns; }

const CaseColumn& ColumnOf(ColumnId id) { return kColumns[static_cast<size_t>(id)]; }

const CaseColumn* FindCaseColumn(std::string_view name) {
  std::string wanted = Normalized(name);
  for (const CaseColumn& column : kColumns) {
    if (column.name == wanted) return &column;
  }
  return nullptr;
}

const ColumnUnit* FindColumnUnit(const CaseColumn& column, std::string_view spelling) {
  std::string wanted = Normalized(spelling);
  for (const ColumnUnit& unit : column.units) {
    if (Normalized(unit.name) == wanted) return &unit;
    for (std::string_view other : unit.spellings) {
      if (Normalized(other) == wanted) return &unit;
    }
  }
  return nullptr;
}

std::string UnitList(const CaseColumn& column) {
  std::string list;
  for (const ColumnUnit& unit : column.units) {
    if (!list.empty()) list += ", ";
    list += unit.name;
  }
  return list;
}

bool ParseColumnHeading(std::string_view text, ColumnHeading* heading, std::string* message) {
  std::string_view name = text;
  std::string_view unit;
  bool has_unit = false;
  size_t open = text.find('[');
  if (open != std::string_view::npos) {
    size_t close = text.find(']', open);
    size_t after = close == std::string_view::npos ? close : text.find_first_not_of(" \t", close + 1);
    if (close == std::string_view::npos || after != std::string_view::npos) {
      *message = "column heading " + QuotedForMessage(text) + " is not a name with a unit in brackets";
      return false;
    }
    name = text.substr(0, open);
    unit = text.substr(open + 1, close - open - 1);
    has_unit = true;
  }
  const CaseColumn* column = FindCaseColumn(name);
  if (column == nullptr) {
    *message = "unknown column " + QuotedForMessage(Normalized(name), '\'');
    return false;
  }
  heading->column = column;
  heading->unit = column->units.empty() ? nullptr : &column->units.front();
  if (!has_unit) return true;
  if (column->units.empty()) {
    *message = "column '" + std::string(column->name) + "' takes no unit";
    return false;
  }
  heading->unit = FindColumnUnit(*column, unit);
  if (heading->unit == nullptr) {
    *message = "column '" + std::string(column->name) + "': unknown unit " +
               QuotedForMessage(Normalized(unit), '\'') + " (accepted: " + UnitList(*column) + ")";
    return false;
  }
  return true;
}

}  // namespace orifice
