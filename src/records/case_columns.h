// The columns of a case file: their names, units and meaning. One table serves the reader,
// the template of `orifice batch --template` and the documentation of the file format.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace orifice {

enum class ColumnId {
  kTag, kSerial, kFluid, kTaps, kQMax, kQAvg, kRho, kRhoRef, kT, kP, kViscosity,
  kPipeMaterial, kPlateMaterial, kDPipe, kDp, kD20, kDpRange, kUDPipe, kUD20, kUDp, kURho,
  kClient, kProject, kTitle, kDocument, kRevision, kDate, kPreparedBy, kCheckedBy, kApprovedBy,
};
inline constexpr size_t kColumnCount = static_cast<size_t>(ColumnId::kApprovedBy) + 1;

// What a cell of the column holds.
enum class ColumnKind {
  kText,     // any text (UTF-8 or CP932 as the file)
  kNumber,   // a number in one of the column's units
  kTapType,  // 1 to 4 or a name of the tap box
  kMaterial, // 1 to 9 or a designation of the material list
  kDate,     // YYYY-MM-DD (or YYYY/MM/DD)
};

// A unit that needs a density of the case to give the column's own unit: a mass flow is
// divided by the density at the reference state (the flows are at the reference state), a
// kinematic viscosity multiplied by the density at the operating state.
enum class UnitDensity { kNone, kDivideByReference, kTimesOperating };

// A unit a column accepts. A value v in it is v * factor + offset in the column's own unit
// (the first unit of the column: factor 1, offset 0), then divided or multiplied by the
// density `density` names, in kg/m3.
struct ColumnUnit {
  std::string_view name;                     // as written in the documentation: "kPa"
  std::span<const std::u8string_view> spellings;  // further accepted spellings, besides `name`
  long double factor;
  bool kilolitres = false;  // the flow unit Kl/h (FlowUnit 2) rather than m3/h
  long double offset = 0;   // temperatures: K and degF
  UnitDensity density = UnitDensity::kNone;

  // The own unit's value as it is, no conversion.
  bool IsOwn() const { return factor == 1.0L && offset == 0 && density == UnitDensity::kNone; }
};

struct CaseColumn {
  ColumnId id;
  std::string_view name;          // "dp", lower case
  ColumnKind kind;
  std::span<const ColumnUnit> units;  // the column's own unit first; empty for no unit
  bool required;                  // a header without it is refused (q_max, dp: see the docs)
  std::string_view description;   // one line
  // Further names of the column (UTF-8): as a sheet or an index labels it ("差圧", "TAG No").
  std::span<const std::u8string_view> aliases = {};
  bool gauge = false;  // a pressure, gauge: its units are also accepted with a G suffix
};

// Every column, in the order of the template.
std::span<const CaseColumn> CaseColumns();
const CaseColumn& ColumnOf(ColumnId id);

// The column named `name` (UTF-8): its name or one of its aliases, matched as
// records/text_folding.h folds them (ASCII case, full-width forms and blanks ignored), or
// null.
const CaseColumn* FindCaseColumn(std::string_view name);

// The unit of `column` spelt `spelling` (ASCII case, full-width forms and runs of blanks
// ignored; for a gauge pressure also with a G suffix: "kPaG", "kPa G", "kPa(G)", "kPa-G",
// "psig"), or null.
const ColumnUnit* FindColumnUnit(const CaseColumn& column, std::string_view spelling);

// The accepted units of `column` for a message: "mmH2O, Pa, kPa, bar, kgf/cm2".
std::string UnitList(const CaseColumn& column);

// A column heading as read: "dp", "dp [kPa]", " DP[kpa] ", "差圧（kPa）", "dp (kPa)". `unit` is the
// column's own unit when the heading states none.
struct ColumnHeading {
  const CaseColumn* column = nullptr;
  const ColumnUnit* unit = nullptr;  // null for a column without units
};

enum class HeadingReading {
  kColumn,   // *heading is the column and its unit
  kNotUsed,  // the heading names none of the program's columns: a column the program does not use
  kFault,    // a column of the program's with a unit it does not take, or a broken bracket
};

// Reads a heading (UTF-8). A column's name, or its name with a unit in brackets (square or
// round, half- or full-width) at the end. kFault with *message when the unit is not one of
// the column's ("column 'dp': unknown unit 'psia' (accepted: mmH2O, ...)", the unit quoted as
// written) or a bracket after the name of a column is not closed at the end.
HeadingReading ReadColumnHeading(std::string_view heading_utf8, ColumnHeading* heading,
                                 std::string* message);

// As ReadColumnHeading, with kNotUsed a fault too ("unknown column 'flow'"): for a JSON
// record, whose keys are all the program's.
bool ParseColumnHeading(std::string_view heading_utf8, ColumnHeading* heading, std::string* message);

// The column a heading that names none of the program's columns was likely meant to be, or
// null: one whose name or alias differs from it only by ASCII case, blanks, '_', '-' or '.'
// ("D Pipe", "q-max"), or by a unit of the column written after it ("d_pipe_mm", "dp kPa"),
// or by an edit distance of 1 (names of 3 to 6 characters) or 2 (longer names): "viscosty".
const CaseColumn* LikelyMeantColumn(std::string_view heading_utf8);

}  // namespace orifice
