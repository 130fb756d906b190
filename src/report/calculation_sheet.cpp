#include "report/calculation_sheet.h"

#include <string_view>

#include "report/material_lines.h"
#include "report/notice_lines.h"
#include "report/result_lines.h"

namespace orifice {
namespace {

// The box is 36 columns wide behind 18 blanks. Its title brackets only "絞り径", unlike the
// start-up banner's; the legacy sheet has always differed there.
void HeadingBox(RecordDevice& out) {
  static constexpr Layout kHeadingBox("'0',18X,'************************************',/"
                                      "' ',18X,'*                                  *',/"
                                      "' ',18X,'*   オリフィスの「絞り径」の計算   *',/"
                                      "' ',18X,'*   （液体）(基準換算)  Ver 4.61   *',/"
                                      "' ',18X,A,/"
                                      "' ',18X,A,/"
                                      "' ',18X,'*                                  *',/"
                                      "' ',18X,'************************************'");
  out.WriteRecords(kHeadingBox, {NoticeBoxLine(1), NoticeBoxLine(2)});
}

// Tap names of the sheet. Every code other than 1 to 3 prints as vena contracta taps, as the
// legacy sheet did; this name has one full-width blank where the entry dialog has two.
std::string_view TapName(TapType ITAP) {
  switch (ITAP) {
    case kCornerTaps: return "コ−ナ−タップ";
    case kDAndDHalfTaps: return "Ｄ・Ｄ／２タップ";
    case kFlangeTaps: return "フランジタップ";
    default: return "縮　流タップ";
  }
}

// The unit text of the flows and of the check flow; empty for a unit the sheet does not know,
// whose flows and check flow are left out.
std::string_view FlowUnitText(FlowUnit unit) {
  switch (unit) {
    case kCubicMetresPerHour: return "(m3/h)";
    case kKilolitresPerHour: return "(Kl/h)";
    default: return {};
  }
}

void IdentificationAndConditions(RecordDevice& out, const OrificeCase& c) {
  static constexpr Layout kTagNoLine("'0',6X,'ＴＡＧ Ｎｏ：',16X,A20");
  out.WriteRecords(kTagNoLine, {c.TagNo});
  static constexpr Layout kSerialNoLine("' ',6X,'製　番：',21X,A20");
  out.WriteRecords(kSerialNoLine, {c.SerialNo});
  static constexpr Layout kConditionsTitle("'0',6X,'*** 計算条件 ***',/");
  out.WriteRecords(kConditionsTitle);
  static constexpr Layout kFluidNameLine("' ',6X,'流体名：',21X,A20");
  out.WriteRecords(kFluidNameLine, {c.FluidName});
  PipeMaterialLine(out, c.PipeMaterial);
  static constexpr Layout kTapLine("' ',6X,'オリフィスタップ：',11X,A");
  out.WriteRecords(kTapLine, {TapName(c.ITAP)});
  OrificeMaterialLine(out, c.OrificeMaterial);

  // Flows entered in Kl/h are shown as entered, not as the working m3/h copies.
  std::string_view flow_unit = FlowUnitText(c.FlowUnit);
  if (!flow_unit.empty()) {
    bool in_kl = c.FlowUnit == kKilolitresPerHour;
    static constexpr Layout kFlowLines("' ',6X,'最大流量',21X,'Qnmax  ',F9.2,6X,A,/"
                                       "' ',6X,'平均流量',21X,'Qnav   ',F9.2,6X,A");
    out.WriteRecords(kFlowLines,
                     {in_kl ? c.QnmaxKl : c.Qnmax, flow_unit, in_kl ? c.QnavKl : c.Qnav, flow_unit});
  }

  static constexpr Layout kTemperatureLine("' ',6X,'流体の温度',19X,'T1',7X,F7.2,6X,'(DEG-C)'");
  out.WriteRecords(kTemperatureLine, {c.T1});
  static constexpr Layout kPressureLine("' ',6X,'流体の圧力',19X,'P1',6X,F8.2,6X,'(Kg/cm2-G)'");
  out.WriteRecords(kPressureLine, {c.P1});
  static constexpr Layout kDensityLines("' ',6X,'流体の密度(使用状態)',9X,'GAMMA1',2X,F8.2,6X,'(Kg/m3)',/"
                                        "' ',6X,'流体の密度(基準状態)',9X,'GAMMAn',2X,F8.2,6X,'(Kg/m3)'");
  out.WriteRecords(kDensityLines, {c.GAMMA1, c.GAMMAn});
  static constexpr Layout kViscosityLine("' ',6X,'流体の粘度',19X,'IITA',7X,F7.4,4X,'(cP)'");
  out.WriteRecords(kViscosityLine, {c.IITA});
  static constexpr Layout kDifferentialPressureLine("' ',6X,'差  圧',23X,'DP',5X,F9.2,6X,'(mmH2O)'");
  out.WriteRecords(kDifferentialPressureLine, {c.DP});
  static constexpr Layout kPipeDiameterLine("' ',6X,'管内径',23X,'D20',5X,F8.2,6X,'(mm)'");
  out.WriteRecords(kPipeDiameterLine, {c.D20});
}

void Results(RecordDevice& out, const OrificeCase& c) {
  static constexpr Layout kResultsTitle("'0',6X,'*** 計算結果 ***'");
  out.WriteRecords(kResultsTitle);
  // The flow constant is printed as a fixed text, not as the value the calculation uses.
  static constexpr Layout kFlowConstantLine("'0',6X,'計算定数',33X,'0.012522'");
  out.WriteRecords(kFlowConstantLine);
  static constexpr Layout kAreaLine("' ',6X,'AB**2',24X,'AB2 ',7X,F8.5");
  out.WriteRecords(kAreaLine, {c.AB2});
  BetaLine(out, c.BETA);
  static constexpr Layout kBetaSquaredLine("' ',6X,'絞り比(=m)',19X,'BETA**2',4X,F8.5");
  out.WriteRecords(kBetaSquaredLine, {c.BETA2});

  static constexpr Layout kCoefficientLines("' ',6X,'流出係数（Ｃ）',15X,'C',10X,F8.5,/"
                                            "' ',6X,'近寄り速度係数（Ｅ）',9X,'E',10X,F8.5");
  out.WriteRecords(kCoefficientLines, {c.C, c.E});
  static constexpr Layout kFlowCoefficientLine("' ',6X,'流量係数',21X,'ALPHA',6X,F8.5");
  out.WriteRecords(kFlowCoefficientLine, {c.ALPHA});
  DtLine(out, c.Dt);
  BoreLines(out, c.dt, c.d20);
  // Corner and flange taps sit at the plate: their XU and XD are not results of the case.
  if (c.ITAP == kDAndDHalfTaps || c.ITAP == kVenaContractaTaps) {
    static constexpr Layout kTapPositionLines("' ',6X,'タップ位置（上流側）',9X,'XU',6X,F9.3,5X,'(mm)',/"
                                              "' ',6X,'          （下流側）',9X,'XD',6X,F9.3,5X,'(mm)'");
    out.WriteRecords(kTapPositionLines, {c.XU, c.XD});
  }
  static constexpr Layout kPressureLossLine("' ',6X,'圧力損失',21X,'PL',6X,F9.3,5X,'(mmH2O)'");
  out.WriteRecords(kPressureLossLine, {c.PL});
  ReynoldsLines(out, c.REDmax, c.REDav);
}

// Qcal is in m3/h; under the Kl/h label the same number is shown unconverted.
void CheckFlow(RecordDevice& out, const OrificeCase& c) {
  std::string_view flow_unit = FlowUnitText(c.FlowUnit);
  if (flow_unit.empty()) return;
  static constexpr Layout kCheckFlowLines("'0',6X,'計算流量（計算値）',11X,'Qcal',4X,F9.3,5X,A,/"
                                          "' ',6X,'Qcal=0.012522*AB2*Dt*Dt',/"
                                          "' ',10X,'*SQRT(DP*GAMMA1)/GAMMAn',/");
  out.WriteRecords(kCheckFlowLines, {c.Qcal, flow_unit});
}

void AreaExpansionFactors(RecordDevice& out, const OrificeCase& c) {
  static constexpr Layout kExpansionFactorLines("' ',6X,'面積膨張係数（配管）',9X,'E1',9X,F9.6,/"
                                                "' ',12X,'      （オリフィス）',3X,'E2',9X,F9.6,/");
  out.WriteRecords(kExpansionFactorLines, {c.E1, c.E2});
}

}  // namespace

void WriteCalculationSheet(RecordDevice& out, const OrificeCase& c) {
  HeadingBox(out);
  IdentificationAndConditions(out, c);
  Results(out, c);
  CheckFlow(out, c);
  AreaExpansionFactors(out, c);
}

}  // namespace orifice
