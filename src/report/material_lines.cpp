#include "report/material_lines.h"

#include "materials/material_catalogue.h"

namespace orifice {

void PipeMaterialLine(RecordDevice& out, MaterialCode material) {
  const MaterialEntry* entry = FindMaterial(material);
  if (entry == nullptr) return;
  out.WriteRecords(Layout("' ',6X,'配 管 の 材 質：',13X,A"), {entry->sheet_text});
}

void OrificeMaterialLine(RecordDevice& out, MaterialCode material) {
  const MaterialEntry* entry = FindMaterial(material);
  if (entry == nullptr) return;
  out.WriteRecords(Layout("' ',6X,'オリフィス材質：',13X,A"), {entry->sheet_text});
}

}  // namespace orifice
