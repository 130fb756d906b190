#include "report/material_lines.h"

#include "materials/material_catalogue.h"

namespace orifice {

void PipeMaterialLine(RecordDevice& out, MaterialCode material) {
  const MaterialEntry* entry = FindMaterial(material);
  if (entry == nullptr) return;
  static constexpr Layout kPipeMaterialLine("' ',6X,'配 管 の 材 質：',13X,A");
  out.WriteRecords(kPipeMaterialLine, {entry->sheet_text});
}

void OrificeMaterialLine(RecordDevice& out, MaterialCode material) {
  const MaterialEntry* entry = FindMaterial(material);
  if (entry == nullptr) return;
  static constexpr Layout kPlateMaterialLine("' ',6X,'オリフィス材質：',13X,A");
  out.WriteRecords(kPlateMaterialLine, {entry->sheet_text});
}

}  // namespace orifice
