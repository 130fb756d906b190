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
  kDate,     // YYYY-MM-DD
};

// A unit a column accepts. A value in it is multiplied by `factor` to give the column's own
// unit (the first unit of the column, factor 1).
struct ColumnUnit {
  std::string_view name;                     // as written in the documentation: "kPa"
  std::span<const std::string_view> spellings;  // further accepted spellings, besides `name`
  long double factor;
  bool kilolitres = false;  // the flow unit Kl/h (FlowUnit 2) rather than m3/h
};

struct CaseColumn {
  ColumnId id;
  std::string_view name;          // "dp", lower case
  ColumnKind kind;
  std::span<const ColumnUnit> units;  // the column's own unit first; empty for no unit
  bool required;                  // a header without it is refused (q_max, dp: see the docs)
  std::string_view description;   // one line
};

// Every column, in the order of the template.
std::span<const CaseColumn> CaseColumns();
const CaseColumn& ColumnOf(ColumnId id);

// The column named `name` (ASCII case ignored), or null.
const CaseColumn* FindCaseColumn(std::string_view name);

// The unit of `column` spelt `spelling` (ASCII case and runs of blanks ignored), or null.
const ColumnUnit* FindColumnUnit(const CaseColumn& column, std::string_view spelling);

// The accepted units of `column` for a message: "mmH2O, Pa, kPa, bar, kgf/cm2".
std::string UnitList(const CaseColumn& column);

// A column heading as read: "dp", "dp [kPa]", " DP[kpa] ". `unit` is the column's own unit
// when the heading states none.
struct ColumnHeading {
  const CaseColumn* column = nullptr;
  const ColumnUnit* unit = nullptr;  // null for a column without units
};

// Reads a heading; false with *message when the name is unknown or the unit is not one of the
// column's ("column 'dp': unknown unit 'psi' (accepted: mmH2O, Pa, kPa, bar, kgf/cm2)").
// `heading_utf8` is UTF-8.
bool ParseColumnHeading(std::string_view heading_utf8, ColumnHeading* heading, std::string* message);

}  // namespace orifice
