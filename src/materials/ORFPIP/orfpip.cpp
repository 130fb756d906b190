#include "materials/ORFPIP/orfpip.h"

#include <string_view>

namespace orifice {
namespace {

// The sheet names each class with its grades in full and blank-separated; the list box keeps
// the legacy punctuation ("FC20,FCBM,SC49,etc.", "630,440A").
constexpr std::string_view kSheetTexts[] = {
    "SS41P(SS41 SGP STPG etc.)",
    "SCPH2(SCPH2 SCPH21 MCB etc.)",
    "FC20(FC20 FCBM SC49 etc.)",
    "SUS410(SUS410 SUS430 SUS630 SUS440A etc.)",
    "SUS310(SUS310S NAR-A NAR-B etc.)",
    "SUS304(SUS304 SUS309 etc.)",
    "SUS316(SUS316 SUS317 SUS347 etc.)",
    "HC(H-C etc.)",
    "TITAN(Titan etc.)",
};

bool IsCatalogued(MaterialCode material) { return material >= SS41P && material <= TITAN; }

}  // namespace

void MaterialList(Io& io, int32_t unit) {
  io.WriteRecords(unit, Layout(
      "'  ********************************************',/"
      "'  *                                          *',/"
      "'  *  配管・オリフィス・ノズル・ベンチュリ管  *',/"
      "'  *  ----------  一  覧  表  --------------  *',/"
      "'  *                                          *',/"
      "'  *  1･･SS41P (SS41,SGP,STPG etc.)           *',/"
      "'  *  2･･SCPH2 (SCPH2,SCPH21,MCB etc.)        *',/"
      "'  *  3･･FC20  (FC20,FCBM,SC49,etc.)          *',/"
      "'  *  4･･SUS410(SUS410,SUS430,630,440A etc.)  *',/"
      "'  *  5･･SUS310(SUS310S,NAR-A,NAR-B etc.)     *',/"
      "'  *  6･･SUS304(SUS304,SUS309 etc.)           *',/"
      "'  *  7･･SUS316(SUS316,317,SUS347 etc.)       *',/"
      "'  *  8･･HC    (H-C etc.)                     *',/"
      "'  *  9･･TITAN (Titan etc.)                   *',/"
      "'  *                               May.26,92  *',/"
      "'  ********************************************',/"));
}

void PipeMaterialLine(Io& io, int32_t unit, MaterialCode material) {
  if (!IsCatalogued(material)) return;
  io.WriteRecords(unit, Layout("' ',6X,'配 管 の 材 質：',13X,A"), {kSheetTexts[material - 1]});
}

void OrificeMaterialLine(Io& io, int32_t unit, MaterialCode material) {
  if (!IsCatalogued(material)) return;
  io.WriteRecords(unit, Layout("' ',6X,'オリフィス材質：',13X,A"), {kSheetTexts[material - 1]});
}

}  // namespace orifice
