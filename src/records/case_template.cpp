#include "records/case_template.h"

#include <string>

#include "records/case_columns.h"

namespace orifice {
namespace {

// The example: water at 40 deg C in a 4-inch steel pipe, corner taps, a stainless plate,
// inside every range of the equations; the optional columns left blank (a sized case).
std::string_view Example(ColumnId id) {
  switch (id) {
    case ColumnId::kTag: return "FT-101";
    case ColumnId::kSerial: return "J-2026-001";
    case ColumnId::kFluid: return "WATER";
    case ColumnId::kTaps: return "corner";
    case ColumnId::kQMax: return "50";
    case ColumnId::kQAvg: return "37.5";
    case ColumnId::kRho: return "992.2";
    case ColumnId::kRhoRef: return "1000";
    case ColumnId::kT: return "40";
    case ColumnId::kP: return "3";
    case ColumnId::kViscosity: return "0.656";
    case ColumnId::kPipeMaterial: return "SS41P";
    case ColumnId::kPlateMaterial: return "SUS304";
    case ColumnId::kDPipe: return "102.3";
    case ColumnId::kDp: return "2500";
    default: return "";
  }
}

}  // namespace

std::string_view CaseTemplateExample(ColumnId id) { return Example(id); }

void WriteCaseTemplate(ByteSink& out) {
  std::string header;
  std::string example;
  for (const CaseColumn& column : CaseColumns()) {
    if (!header.empty()) {
      header += ',';
      example += ',';
    }
    header += column.name;
    if (!column.units.empty()) {
      header += " [";
      header += column.units.front().name;
      header += ']';
    }
    example += Example(column.id);
  }
  out.Append(header + "\r\n" + example + "\r\n");
}

}  // namespace orifice
