#include "flow/material_list.h"

#include "materials/material_catalogue.h"

namespace orifice {

void MaterialList(RecordDevice& out) {
  out.WriteRecords(Layout(
      "'  ********************************************',/"
      "'  *                                          *',/"
      "'  *  配管・オリフィス・ノズル・ベンチュリ管  *',/"
      "'  *  ----------  一  覧  表  --------------  *',/"
      "'  *                                          *'"));
  for (const MaterialEntry& entry : MaterialCatalogue()) {
    out.WriteRecords(Layout("'  ',A"), {entry.list_line});
  }
  out.WriteRecords(Layout(
      "'  *                               May.26,92  *',/"
      "'  ********************************************',/"));
}

}  // namespace orifice
