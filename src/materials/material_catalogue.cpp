#include "materials/material_catalogue.h"

namespace orifice {
namespace {

// The list box keeps the legacy punctuation ("FC20,FCBM,SC49,etc.", "630,440A"); the sheet
// names each class with its grades in full and blank-separated. The middle dots are the
// one-byte 0xA5.
constexpr MaterialEntry kCatalogue[] = {
    {SS41P, "SS41P", "*  1･･SS41P (SS41,SGP,STPG etc.)           *", "SS41P(SS41 SGP STPG etc.)"},
    {SCPH2, "SCPH2", "*  2･･SCPH2 (SCPH2,SCPH21,MCB etc.)        *", "SCPH2(SCPH2 SCPH21 MCB etc.)"},
    {FC20, "FC20", "*  3･･FC20  (FC20,FCBM,SC49,etc.)          *", "FC20(FC20 FCBM SC49 etc.)"},
    {SUS410, "SUS410", "*  4･･SUS410(SUS410,SUS430,630,440A etc.)  *",
     "SUS410(SUS410 SUS430 SUS630 SUS440A etc.)"},
    {SUS310, "SUS310", "*  5･･SUS310(SUS310S,NAR-A,NAR-B etc.)     *",
     "SUS310(SUS310S NAR-A NAR-B etc.)"},
    {SUS304, "SUS304", "*  6･･SUS304(SUS304,SUS309 etc.)           *", "SUS304(SUS304 SUS309 etc.)"},
    {SUS316, "SUS316", "*  7･･SUS316(SUS316,317,SUS347 etc.)       *",
     "SUS316(SUS316 SUS317 SUS347 etc.)"},
    {HC, "HC", "*  8･･HC    (H-C etc.)                     *", "HC(H-C etc.)"},
    {TITAN, "TITAN", "*  9･･TITAN (Titan etc.)                   *", "TITAN(Titan etc.)"},
};

}  // namespace

std::span<const MaterialEntry> MaterialCatalogue() { return kCatalogue; }

const MaterialEntry* FindMaterial(MaterialCode code) {
  if (code < SS41P || code > TITAN) return nullptr;
  return &kCatalogue[code - SS41P];
}

}  // namespace orifice
