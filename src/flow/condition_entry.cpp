#include "flow/condition_entry.h"

#include "flow/questions.h"

namespace orifice {
namespace {

// Six box records, the first after a blank line, and one empty record below the box.
constexpr Layout kTapBox(
    "'0***************************',/"
    "' *  1 ･･ コ−ナ−タップ    *',/"
    "' *  2 ･･ Ｄ・Ｄ／２タップ  *',/"
    "' *  3 ･･ フランジタップ    *',/"
    "' *  4 ･･ 縮　流　タップ    *',/"
    "' ***************************',/");

RunStatus AskText(Io& io, const Layout& prompt, Text20* text) {
  EmptyLine(io);
  io.WriteRecords(kConsoleUnit, prompt);
  return io.ReadText(text);
}

// Every real question of the entry is asked after an empty line.
RunStatus AskPositiveAfterEmptyLine(Io& io, const Layout& prompt, Again again, float* value) {
  EmptyLine(io);
  return AskPositive(io, prompt, again, value);
}

RunStatus AskFlowUnit(Io& io, FlowUnit* unit) {
  int32_t answer = 0;
  do {
    io.WriteRecords(kConsoleUnit, Layout("'0流量の単位を選んで下さい。'"));
    io.WriteRecords(kConsoleUnit, Layout("' ( 1..m3/h   2..Kl/h ): ',\\"));
    ORIFICE_RETURN_IF_ENDED(io.ReadInteger(&answer));
  } while (!kFlowUnitRange.Accepts(answer));
  *unit = static_cast<FlowUnit>(answer);
  return RunStatus::GoOn();
}

// The one read of the program with an error exit: an answer that is not a number gets a
// message and the question again. The end of the input (and an input or output that is gone)
// takes the same exit in the legacy program and would ask forever; it ends the run here as
// at every other prompt.
RunStatus AskReferenceDensity(Io& io, float* GAMMAn) {
  while (true) {
    EmptyLine(io);
    io.WriteRecords(kConsoleUnit, Layout("' 流体密度(基準状態) Gamma-N(Kg/m3): ',\\"));
    float answer = 0;
    FieldTarget target = &answer;
    InputError error = io.ReadFields(Layout("BN,F10.0"), {&target, 1}, /*error_exit=*/true);
    if (error == InputError::kNone) {
      if (IsAcceptedPositive(answer)) {
        *GAMMAn = answer;
        return RunStatus::GoOn();
      }
      continue;
    }
    if (!IsConversionError(error)) return RunStatus::Failed(error);
    EmptyLine(io);
    io.WriteList(kConsoleUnit, {" 入力エラーです"});
  }
}

}  // namespace

RunStatus ConditionEntry(Io& io, OrificeCase& c) {
  ORIFICE_RETURN_IF_ENDED(AskText(io, Layout("' TAG No.(半角20字まで): ',\\"), &c.TagNo));
  ORIFICE_RETURN_IF_ENDED(AskText(io, Layout("' 製　番 (半角20字まで): ',\\"), &c.SerialNo));
  ORIFICE_RETURN_IF_ENDED(AskText(io, Layout("' 流体名 (半角20字まで): ',\\"), &c.FluidName));

  io.WriteRecords(kConsoleUnit, kTapBox);
  int32_t tap = 0;
  ORIFICE_RETURN_IF_ENDED(AskChoice(io, Layout("' タップの種類を選んで下さい: ',\\"), kTapTypeRange, &tap));
  c.ITAP = static_cast<TapType>(tap);

  // Only the pair of the chosen unit is asked; the other pair keeps its values.
  ORIFICE_RETURN_IF_ENDED(AskFlowUnit(io, &c.FlowUnit));
  if (c.FlowUnit == kCubicMetresPerHour) {
    ORIFICE_RETURN_IF_ENDED(AskPositiveAfterEmptyLine(io, Layout("' 最大流量 Qnmax.(m3/h): ',\\"),
                                                      Again::kEmptyLineAndPrompt, &c.Qnmax));
    ORIFICE_RETURN_IF_ENDED(AskPositiveAfterEmptyLine(io, Layout("' 平均流量 Qnave.(m3/h): ',\\"),
                                                      Again::kEmptyLineAndPrompt, &c.Qnav));
  } else {
    ORIFICE_RETURN_IF_ENDED(AskPositiveAfterEmptyLine(io, Layout("' 最大流量 Qnmax.(Kl/h): ',\\"),
                                                      Again::kEmptyLineAndPrompt, &c.QnmaxKl));
    ORIFICE_RETURN_IF_ENDED(AskPositiveAfterEmptyLine(io, Layout("' 平均流量 Qnave.(Kl/h): ',\\"),
                                                      Again::kPrompt, &c.QnavKl));
  }

  ORIFICE_RETURN_IF_ENDED(
      AskPositiveAfterEmptyLine(io, Layout("' 流体密度(使用状態) Gamma-1(Kg/m3): ',\\"),
                                Again::kEmptyLineAndPrompt, &c.GAMMA1));
  ORIFICE_RETURN_IF_ENDED(AskReferenceDensity(io, &c.GAMMAn));

  // Any temperature is accepted, zero and below zero included.
  EmptyLine(io);
  io.WriteRecords(kConsoleUnit, Layout("' 流体の温度 T(DEG-C): ',\\"));
  ORIFICE_RETURN_IF_ENDED(io.ReadReal(&c.T1));

  ORIFICE_RETURN_IF_ENDED(AskPositiveAfterEmptyLine(io, Layout("' 流体の圧力 P1(Kg/cm2 G): ',\\"),
                                                    Again::kPrompt, &c.P1));
  ORIFICE_RETURN_IF_ENDED(
      AskPositiveAfterEmptyLine(io, Layout("' 流体の粘度 ν(cP): ',\\"), Again::kPrompt, &c.IITA));

  ORIFICE_RETURN_IF_ENDED(AskMaterial(io, Layout("' 配管の材質： ',\\"), &c.PipeMaterial));
  ORIFICE_RETURN_IF_ENDED(
      AskPositiveAfterEmptyLine(io, Layout("' 管内径 D(mm): ',\\"), Again::kPrompt, &c.D20));
  ORIFICE_RETURN_IF_ENDED(AskMaterial(io, Layout("' オリフィスの材質: ',\\"), &c.OrificeMaterial));
  return AskPositiveAfterEmptyLine(io, Layout("' 差圧(Delta-P) DP(mmH2O): ',\\"), Again::kPrompt,
                                   &c.DP);
}

}  // namespace orifice
