// The question forms shared by the dialogs and menus: a prompt, one answer line, and the
// prompt again (with or without an empty line before it) until the answer is accepted.
#pragma once

#include <cstdint>

#include "case/acceptance.h"
#include "case/orifice_case.h"
#include "console/io.h"

namespace orifice {

// An empty list-directed record on the console.
void EmptyLine(Io& io);

// What is written again after a refused answer. The legacy dialogs are not uniform here (the
// maximum flow comes back after an empty line, the average flow in Kl/h without one) and the
// users' screens look that way, so each question keeps its own.
enum class Again { kPrompt, kEmptyLineAndPrompt };

// Asks with `prompt` until the real answer is greater than 0; only an accepted value is stored.
RunStatus AskPositive(Io& io, const Layout& prompt, Again again, float* value);

// Asks with `prompt` until the integer answer lies in `range`; only the prompt is written
// again; only an accepted value is stored.
RunStatus AskChoice(Io& io, const Layout& prompt, CodeRange range, int32_t* value);

// The material list on a cleared screen, then `prompt` until the code is 1 to 9; a refused
// code writes the prompt alone below the list.
RunStatus AskMaterial(Io& io, const Layout& prompt, MaterialCode* material);

}  // namespace orifice
