#include "flow/condition_entry.h"

namespace orifice {

RunStatus ConditionEntry(Io&, OrificeCase&) { return RunStatus::GoOn(); }

}  // namespace orifice
