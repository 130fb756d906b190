#include "flow/RCORKL/rcorkl.h"

namespace orifice {

RunStatus RCORKL(Io&, MaterialCode&, MaterialCode&, const FlowUnit&, float&, float&, float&,
                 float&, float&, float&) {
  return RunStatus::GoOn();
}

}  // namespace orifice
