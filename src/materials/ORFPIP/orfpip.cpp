#include "materials/ORFPIP/orfpip.h"

namespace orifice {

void MaterialList(Io&, int32_t) {}
void PipeMaterialLine(Io&, int32_t, MaterialCode) {}
void OrificeMaterialLine(Io&, int32_t, MaterialCode) {}

}  // namespace orifice
