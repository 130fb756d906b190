// The columns of a result, in order, each with its name and the cell it holds: one walker that
// every results format (the CSV and JSON files, a web API) uses, so that a column is defined
// once. Every record's inputs as stored, every result field with the value the sheet shows,
// the comparison with ISO 5167-2:2003, the warnings, a status and, for a failed record, its
// error.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "records/case_result.h"

namespace orifice {

// Hands every column of `r` to `cells`, in order, one call a column with the column's name:
//   Empty(name): no value (a result field of a failed record, a value the case has none of:
//     the tap distances of corner and flange taps, an uncertainty not given, a 2003 solution
//     that did not converge);
//   Number(name, float): a single-precision value of the calculator; Real(name, double): a
//     double of the 2003 comparison or an uncertainty (either may be not finite: the format
//     writes that as it writes Empty);
//   Integer(name, long);
//   Text(name, utf8): a text of the case file or an error message; Word(name, ascii): ASCII
//     without comma, quote or line end;
//   Warnings(name, span of ResultWarning): the result's warnings (records/result_warnings.h).
// A template, so that each format's cells are called directly: a record's row is one pass.
template <typename Cells>
void VisitResultColumns(const CaseResult& r, Cells& cells);

// The names of the columns, in order: the CSV header, the JSON keys.
std::span<const std::string_view> ResultColumnNames();

// ---- The columns.

namespace result_columns {

inline std::string_view FlowUnitName(FlowUnit unit) {
  return unit == kKilolitresPerHour ? "kl/h" : "m3/h";
}

inline std::string_view SolvedName(SolvedQuantity solved) {
  switch (solved) {
    case SolvedQuantity::kBore: return "d20";
    case SolvedQuantity::kMaximumFlow: return "q_max";
    case SolvedQuantity::kDifferentialPressure: return "dp";
  }
  return {};
}

// The result fields of a record: as they are for a sized record, Empty for a failed one.
template <typename Cells>
class ResultFields {
 public:
  ResultFields(Cells& out, bool ok) : out_(out), ok_(ok) {}
  void Number(std::string_view name, float value) { ok_ ? out_.Number(name, value) : out_.Empty(name); }
  void Integer(std::string_view name, long value) { ok_ ? out_.Integer(name, value) : out_.Empty(name); }
  void Text(std::string_view name, std::string_view value) { ok_ ? out_.Text(name, value) : out_.Empty(name); }
  void Word(std::string_view name, std::string_view value) { ok_ ? out_.Word(name, value) : out_.Empty(name); }
  void Optional(std::string_view name, const std::optional<double>& value) {
    ok_ && value ? out_.Real(name, *value) : out_.Empty(name);
  }
  void OptionalNumber(std::string_view name, bool has, float value) {
    ok_ && has ? out_.Number(name, value) : out_.Empty(name);
  }
  // A field of the 2003 solution: vena contracta taps are outside ISO 5167-2, and say so; a
  // solution that did not converge has none.
  template <typename Field>
  void Iso(std::string_view name, const Comparison2003& k, Field field) {
    if (!ok_) {
      out_.Empty(name);
    } else if (!k.iso2003) {
      out_.Word(name, "not applicable");
    } else if (!k.iso2003->converged) {
      out_.Empty(name);
    } else if (const std::optional<double> value = field(*k.iso2003)) {
      out_.Real(name, *value);
    } else {
      out_.Empty(name);
    }
  }

 private:
  Cells& out_;
  bool ok_;
};

}  // namespace result_columns

template <typename Cells>
void VisitResultColumns(const CaseResult& r, Cells& out) {
  using namespace result_columns;
  using Iso = const Result2003&;
  using Maybe = std::optional<double>;
  const OrificeCase& c = r.sized;
  const Comparison2003& k = r.comparison;
  ResultFields<Cells> f(out, r.ok);
  const bool kl = c.FlowUnit == kKilolitresPerHour;
  const bool tap_distances = c.ITAP == kDAndDHalfTaps || c.ITAP == kVenaContractaTaps;

  out.Integer("line", static_cast<long>(r.line));
  out.Word("status", !r.ok ? "error" : r.no_solution ? "no_solution" : "ok");
  r.ok && !r.no_solution ? out.Empty("error") : out.Text("error", r.error);
  // What identifies the record: a failed one keeps the texts that could be read.
  r.ok || r.identified.tag ? out.Text("tag", r.record.tag) : out.Empty("tag");
  r.ok || r.identified.serial ? out.Text("serial", r.record.serial) : out.Empty("serial");
  r.ok || r.identified.fluid ? out.Text("fluid", r.record.fluid) : out.Empty("fluid");
  f.Integer("taps", c.ITAP);
  f.Word("flow_unit", FlowUnitName(c.FlowUnit));
  // The flows as entered, in the case's flow unit; every input as stored.
  f.Number("q_max", kl ? c.QnmaxKl : c.Qnmax);
  f.Number("q_avg", kl ? c.QnavKl : c.Qnav);
  f.Number("rho", c.GAMMA1);
  f.Number("rho_ref", c.GAMMAn);
  f.Number("t", c.T1);
  f.Number("p", c.P1);
  f.Number("viscosity", c.IITA);
  f.Integer("pipe_material", c.PipeMaterial);
  f.Integer("plate_material", c.OrificeMaterial);
  f.Number("d_pipe", c.D20);
  f.Number("dp", c.DP);
  f.Number("Dt", c.Dt);
  f.Number("dt", c.dt);
  f.Number("d20", c.d20);
  f.Number("AB2", c.AB2);
  f.Number("REDmax", c.REDmax);
  f.Number("REDav", c.REDav);
  f.Number("BETA", c.BETA);
  f.Number("BETA2", c.BETA2);
  f.Number("C", c.C);
  f.Number("E", c.E);
  f.Number("ALPHA", c.ALPHA);
  // Corner and flange taps sit at the plate: their XU and XD are not results of the case.
  f.OptionalNumber("XU", tap_distances, c.XU);
  f.OptionalNumber("XD", tap_distances, c.XD);
  f.Number("PL", c.PL);
  f.Number("Qcal", c.Qcal);
  f.Number("E1", c.E1);
  f.Number("E2", c.E2);
  f.Number("pipe_expansion", c.PipeExpansionCoeff);
  f.Number("plate_expansion", c.OrificeExpansionCoeff);
  // What was solved: the bore of a sized case, or the blank of a rated one.
  f.Word("solved", SolvedName(k.solved));
  f.OptionalNumber("d20_given", r.record.d20.has_value(), r.record.d20.value_or(0));
  f.OptionalNumber("d20_resized", r.resized_d20.has_value(), r.resized_d20.value_or(0));
  // The uncertainties of the measured quantities as given, in percent.
  f.Optional("u_d_pipe", r.record.u_d_pipe);
  f.Optional("u_d20", r.record.u_d20);
  f.Optional("u_dp", r.record.u_dp);
  f.Optional("u_rho", r.record.u_rho);
  // The calculator's uncertainties and the ISO 5167-2:2003 equation beside it.
  const FlowUncertainty& u = k.calculator.flow_uncertainty;
  f.Optional("u_C", k.calculator.coefficient_uncertainty);
  f.Optional("u_flow", u.percent);
  if (u.percent) {
    f.Word("u_flow_from_C_only", u.from_coefficient_only ? "yes" : "no");
  } else {
    out.Empty("u_flow_from_C_only");
  }
  f.Iso("C_2003", k, [](Iso iso) -> Maybe { return iso.C; });
  f.Iso("BETA_2003", k, [](Iso iso) -> Maybe { return iso.beta; });
  f.Iso("E_2003", k, [](Iso iso) -> Maybe { return iso.E; });
  f.Iso("ReD_2003", k, [](Iso iso) -> Maybe { return iso.ReD; });
  f.Iso("dt_2003", k, [](Iso iso) -> Maybe { return iso.dt; });
  f.Iso("d20_2003", k, [](Iso iso) -> Maybe { return iso.d20; });
  f.Iso("q_max_2003", k, [](Iso iso) -> Maybe { return iso.Qnmax; });
  f.Iso("dp_2003", k, [](Iso iso) -> Maybe { return iso.DP; });
  f.Iso("difference_2003_percent", k, [](Iso iso) -> Maybe { return iso.difference_percent; });
  f.Iso("u_C_2003", k, [](Iso iso) { return iso.coefficient_uncertainty; });
  f.Iso("u_flow_2003", k, [](Iso iso) { return iso.flow_uncertainty.percent; });
  f.Iso("PL_2003", k, [](Iso iso) -> Maybe { return iso.pressure_loss; });
  out.Warnings("warnings", std::span<const ResultWarning>(r.warnings));
}

}  // namespace orifice
