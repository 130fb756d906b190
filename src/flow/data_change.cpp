#include "flow/data_change.h"

#include "flow/questions.h"

namespace orifice {
namespace {

// Nine box records behind one blank column, the first after a blank line, and one empty
// record below the box.
constexpr Layout kChangeMenu(
    "'0 **************************',/"
    "'  *                        *',/"
    "'  *  1･･最大流量･平均流量  *',/"
    "'  *  2･･最大差圧           *',/"
    "'  *  3･･管 内 径　　　　　 *',/"
    "'  *  4･･配管種類（材質）   *',/"
    "'  *  5･･絞り種類（材質）   *',/"
    "'  *                        *',/"
    "'  **************************',/");

// Every question of this dialog comes back with its prompt alone, unlike the condition
// entry, where some come back after an empty line.
enum Item : int32_t {
  kFlows = 1,
  kDifferentialPressure,
  kPipeDiameter,
  kPipeMaterial,
  kOrificeMaterial
};

// Both flows of the unit of the condition entry, the maximum first. The prompts are the
// legacy ones and differ from the condition entry's on purpose ("Qmax.", "Qave." for m3/h).
RunStatus AskFlows(Io& io, FlowUnit unit, float* Qnmax, float* Qnav, float* QnmaxKl,
                   float* QnavKl) {
  if (unit == kKilolitresPerHour) {
    EmptyLine(io);
    ORIFICE_RETURN_IF_ENDED(
        AskPositive(io, Layout("' 最大流量 Qnmax.(Kl/h): ',\\"), Again::kPrompt, QnmaxKl));
    EmptyLine(io);
    return AskPositive(io, Layout("' 平均流量 Qnav.(Kl/h): ',\\"), Again::kPrompt, QnavKl);
  }
  // Every unit other than Kl/h is treated as m3/h, as the calculation does: Qnmax and Qnav
  // are its working flows.
  EmptyLine(io);
  ORIFICE_RETURN_IF_ENDED(
      AskPositive(io, Layout("' 最大流量 Qmax.(m3/h): ',\\"), Again::kPrompt, Qnmax));
  EmptyLine(io);
  return AskPositive(io, Layout("' 平均流量 Qave.(m3/h): ',\\"), Again::kPrompt, Qnav);
}

}  // namespace

RunStatus RCORKL(Io& io, MaterialCode& PipeMaterial, MaterialCode& OrificeMaterial,
                 const FlowUnit& FlowUnit, float& Qnmax, float& Qnav, float& QnmaxKl, float& QnavKl,
                 float& DP, float& D20) {
  io.ClearScreen();
  io.WriteRecords(kConsoleUnit, kChangeMenu);
  int32_t item = 0;
  ORIFICE_RETURN_IF_ENDED(AskChoice(io, Layout("' 番号( 1 ･･ 5 )を選んで下さい: ',\\"),
                                    {kFlows, kOrificeMaterial}, &item));
  switch (item) {
    case kFlows:
      return AskFlows(io, FlowUnit, &Qnmax, &Qnav, &QnmaxKl, &QnavKl);
    case kDifferentialPressure:
      EmptyLine(io);
      return AskPositive(io, Layout("' 最大差圧(Delta-P) DP(mmH2O): ',\\"), Again::kPrompt, &DP);
    case kPipeDiameter:
      EmptyLine(io);
      return AskPositive(io, Layout("' 管内径 D(mm): ',\\"), Again::kPrompt, &D20);
    case kPipeMaterial:
      return AskMaterial(io, Layout("' 配管の材質を選択: ',\\"), &PipeMaterial);
    case kOrificeMaterial:
      // The legacy prompt has no blank after the colon.
      return AskMaterial(io, Layout("' オリフィスの材質を選択:',\\"), &OrificeMaterial);
  }
  return RunStatus::GoOn();  // not reached: AskChoice accepts 1 to 5 only
}

}  // namespace orifice
