#include "records/result_columns.h"

#include <optional>

namespace orifice {
namespace {

using Put = void (*)(const CaseResult&, ResultCells&);

std::string_view FlowUnitName(FlowUnit unit) {
  return unit == kKilolitresPerHour ? "kl/h" : "m3/h";
}

bool HasTapDistances(const OrificeCase& c) {
  return c.ITAP == kDAndDHalfTaps || c.ITAP == kVenaContractaTaps;
}

std::string_view SolvedName(const CaseResult& r) {
  switch (r.comparison.solved) {
    case SolvedQuantity::kBore: return "d20";
    case SolvedQuantity::kMaximumFlow: return "q_max";
    case SolvedQuantity::kDifferentialPressure: return "dp";
  }
  return {};
}

void Optional(const std::optional<double>& value, ResultCells& out) {
  value ? out.Real(*value) : out.Empty();
}

// Vena contracta taps are outside ISO 5167-2: their 2003 fields say so; a 2003 solution that
// did not converge has none.
template <typename Field>
void With2003(const CaseResult& r, ResultCells& out, Field field) {
  if (!r.comparison.iso2003) {
    out.Word("not applicable");
  } else if (!r.comparison.iso2003->converged) {
    out.Empty();
  } else {
    field(*r.comparison.iso2003);
  }
}

// A real field of the sized case; its inputs are those of the record, as stored.
#define CASE_FIELD(name, field) \
  {name, true, [](const CaseResult& r, ResultCells& out) { out.Number(r.sized.field); }}
// A double of the 2003 solution.
#define ISO_FIELD(name, expression)                                                          \
  {name, true, [](const CaseResult& r, ResultCells& out) {                                   \
     With2003(r, out, [&](const Result2003& iso) { out.Real(expression); });                \
   }}

const ResultColumn kColumns[] = {
    {"line", false, [](const CaseResult& r, ResultCells& out) { out.Integer(static_cast<long>(r.line)); }},
    {"status", false, [](const CaseResult& r, ResultCells& out) { out.Word(r.ok ? "ok" : "error"); }},
    {"error", false, [](const CaseResult& r, ResultCells& out) { r.ok ? out.Empty() : out.Text(r.error); }},
    {"tag", true, [](const CaseResult& r, ResultCells& out) { out.Text(r.record.tag); }},
    {"serial", true, [](const CaseResult& r, ResultCells& out) { out.Text(r.record.serial); }},
    {"fluid", true, [](const CaseResult& r, ResultCells& out) { out.Text(r.record.fluid); }},
    {"taps", true, [](const CaseResult& r, ResultCells& out) { out.Integer(r.sized.ITAP); }},
    {"flow_unit", true, [](const CaseResult& r, ResultCells& out) { out.Word(FlowUnitName(r.sized.FlowUnit)); }},
    // The flows as entered, in the case's flow unit.
    {"q_max", true,
     [](const CaseResult& r, ResultCells& out) {
       out.Number(r.sized.FlowUnit == kKilolitresPerHour ? r.sized.QnmaxKl : r.sized.Qnmax);
     }},
    {"q_avg", true,
     [](const CaseResult& r, ResultCells& out) {
       out.Number(r.sized.FlowUnit == kKilolitresPerHour ? r.sized.QnavKl : r.sized.Qnav);
     }},
    CASE_FIELD("rho", GAMMA1),
    CASE_FIELD("rho_ref", GAMMAn),
    CASE_FIELD("t", T1),
    CASE_FIELD("p", P1),
    CASE_FIELD("viscosity", IITA),
    {"pipe_material", true, [](const CaseResult& r, ResultCells& out) { out.Integer(r.sized.PipeMaterial); }},
    {"plate_material", true, [](const CaseResult& r, ResultCells& out) { out.Integer(r.sized.OrificeMaterial); }},
    CASE_FIELD("d_pipe", D20),
    CASE_FIELD("dp", DP),
    CASE_FIELD("Dt", Dt),
    CASE_FIELD("dt", dt),
    CASE_FIELD("d20", d20),
    CASE_FIELD("AB2", AB2),
    CASE_FIELD("REDmax", REDmax),
    CASE_FIELD("REDav", REDav),
    CASE_FIELD("BETA", BETA),
    CASE_FIELD("BETA2", BETA2),
    CASE_FIELD("C", C),
    CASE_FIELD("E", E),
    CASE_FIELD("ALPHA", ALPHA),
    {"XU", true, [](const CaseResult& r, ResultCells& out) { HasTapDistances(r.sized) ? out.Number(r.sized.XU) : out.Empty(); }},
    {"XD", true, [](const CaseResult& r, ResultCells& out) { HasTapDistances(r.sized) ? out.Number(r.sized.XD) : out.Empty(); }},
    CASE_FIELD("PL", PL),
    CASE_FIELD("Qcal", Qcal),
    CASE_FIELD("E1", E1),
    CASE_FIELD("E2", E2),
    CASE_FIELD("pipe_expansion", PipeExpansionCoeff),
    CASE_FIELD("plate_expansion", OrificeExpansionCoeff),
    // What was solved: the bore of a sized case, or the blank of a rated one.
    {"solved", true, [](const CaseResult& r, ResultCells& out) { out.Word(SolvedName(r)); }},
    {"d20_given", true, [](const CaseResult& r, ResultCells& out) { r.record.d20 ? out.Number(*r.record.d20) : out.Empty(); }},
    // The uncertainties of the measured quantities as given, in percent.
    {"u_d_pipe", true, [](const CaseResult& r, ResultCells& out) { Optional(r.record.u_d_pipe, out); }},
    {"u_d20", true, [](const CaseResult& r, ResultCells& out) { Optional(r.record.u_d20, out); }},
    {"u_dp", true, [](const CaseResult& r, ResultCells& out) { Optional(r.record.u_dp, out); }},
    {"u_rho", true, [](const CaseResult& r, ResultCells& out) { Optional(r.record.u_rho, out); }},
    // The calculator's uncertainties and the ISO 5167-2:2003 equation beside it.
    {"u_C", true, [](const CaseResult& r, ResultCells& out) { Optional(r.comparison.calculator.coefficient_uncertainty, out); }},
    {"u_flow", true, [](const CaseResult& r, ResultCells& out) { Optional(r.comparison.calculator.flow_uncertainty.percent, out); }},
    {"u_flow_from_C_only", true,
     [](const CaseResult& r, ResultCells& out) {
       const FlowUncertainty& u = r.comparison.calculator.flow_uncertainty;
       u.percent ? out.Word(u.from_coefficient_only ? "yes" : "no") : out.Empty();
     }},
    ISO_FIELD("C_2003", iso.C),
    ISO_FIELD("BETA_2003", iso.beta),
    ISO_FIELD("E_2003", iso.E),
    ISO_FIELD("ReD_2003", iso.ReD),
    ISO_FIELD("dt_2003", iso.dt),
    ISO_FIELD("d20_2003", iso.d20),
    ISO_FIELD("q_max_2003", iso.Qnmax),
    ISO_FIELD("dp_2003", iso.DP),
    ISO_FIELD("difference_2003_percent", iso.difference_percent),
    {"u_C_2003", true,
     [](const CaseResult& r, ResultCells& out) {
       With2003(r, out, [&](const Result2003& iso) { Optional(iso.coefficient_uncertainty, out); });
     }},
    {"u_flow_2003", true,
     [](const CaseResult& r, ResultCells& out) {
       With2003(r, out, [&](const Result2003& iso) { Optional(iso.flow_uncertainty.percent, out); });
     }},
    ISO_FIELD("PL_2003", iso.pressure_loss),
    {"warnings", false, [](const CaseResult& r, ResultCells& out) { out.Warnings(r.warnings); }},
};
#undef CASE_FIELD
#undef ISO_FIELD

}  // namespace

std::span<const ResultColumn> ResultColumns() { return kColumns; }

}  // namespace orifice
