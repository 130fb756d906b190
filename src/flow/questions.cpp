#include "flow/questions.h"

#include "flow/material_list.h"

namespace orifice {

void EmptyLine(Io& io) { io.WriteList(kConsoleUnit); }

RunStatus AskPositive(Io& io, const Layout& prompt, Again again, float* value) {
  while (true) {
    io.WriteRecords(kConsoleUnit, prompt);
    float answer = 0;
    ORIFICE_RETURN_IF_ENDED(io.ReadReal(&answer));
    if (IsAcceptedPositive(answer)) {
      *value = answer;
      return RunStatus::GoOn();
    }
    if (again == Again::kEmptyLineAndPrompt) EmptyLine(io);
  }
}

RunStatus AskChoice(Io& io, const Layout& prompt, CodeRange range, int32_t* value) {
  while (true) {
    io.WriteRecords(kConsoleUnit, prompt);
    int32_t answer = 0;
    ORIFICE_RETURN_IF_ENDED(io.ReadInteger(&answer));
    if (range.Accepts(answer)) {
      *value = answer;
      return RunStatus::GoOn();
    }
  }
}

RunStatus AskMaterial(Io& io, const Layout& prompt, MaterialCode* material) {
  io.ClearScreen();
  MaterialList(io.Unit(kConsoleUnit));
  int32_t code = 0;
  ORIFICE_RETURN_IF_ENDED(AskChoice(io, prompt, kMaterialCodeRange, &code));
  *material = static_cast<MaterialCode>(code);
  return RunStatus::GoOn();
}

}  // namespace orifice
