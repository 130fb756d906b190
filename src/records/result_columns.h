// The columns of a result, in order, each with its name and the cell it holds: one walker that
// every results format (the CSV and JSON files, a web API) uses, so that a column is defined
// once. Every record's inputs as stored, every result field with the value the sheet shows,
// the comparison with ISO 5167-2:2003, the warnings, a status and, for a failed record, its
// error.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "materials/material_catalogue.h"
#include "records/case_columns.h"
#include "records/case_result.h"
#include "records/cell_values.h"

namespace orifice {

// How a results file writes its numbers and units.
struct ResultForm {
  // The unit each input quantity is written in, by its case file column: null for the
  // calculator's own unit (every entry, the default). A quantity given in another unit is
  // written in that unit (the shortest decimal that a case file cell in it holds for the value
  // to be read back bit for bit) and, where that unit converts, followed by a column of the
  // same quantity in the calculator's unit: `dp [kPa]`, then `dp [mmH2O]`.
  std::array<const ColumnUnit*, kColumnCount> input_units{};
  // For people (CSV, xlsx): an uncertainty rounded to 2 significant digits, a percentage
  // difference to 4 (RoundedResult). False (JSON): every double in full.
  bool rounded = false;
};

// Hands every column of `r` to `cells`, in order, one call a column with the column's name:
//   Empty(name): no value (a result field of a failed record, a value the case has none of:
//     the tap distances of corner and flange taps, an uncertainty not given, a 2003 solution
//     that did not converge);
//   Number(name, float): a single-precision value of the calculator (an input quantity, a
//     result, the uncertainty of C in the full form); Real(name, double): a double of the
//     2003 comparison or an uncertainty, a value rounded for people (ResultForm::rounded),
//     an input quantity in a unit of the case file's (either may be not finite: the format
//     writes that as it writes Empty);
//   Integer(name, long);
//   Text(name, utf8): a text of the case file or an error message; Word(name, ascii): ASCII
//     without comma, quote or line end;
//   Warnings(name, span of ResultWarning): the result's warnings (records/result_warnings.h).
// A template, so that each format's cells are called directly: a record's row is one pass.
// `form` (the default: the calculator's units, full precision) may add columns: the input
// quantities in the units of the case file.
template <typename Cells>
void VisitResultColumns(const CaseResult& r, Cells& cells, const ResultForm& form = {});

// The names of the columns of the default form, in order: the JSON keys.
std::span<const std::string_view> ResultColumnNames();

// The headings of the columns of `form`, in order, each name with its unit in brackets as a
// case file heading has it ("dp [mmH2O]", "d20 [mm]", "u_C [%]"; a name alone for a
// quantity without a unit): the CSV header, and that of any other table of results.
std::vector<std::string> ResultColumnHeadings(const ResultForm& form = {});

// `value` rounded to `digits` significant digits, as the double nearest the rounded
// decimal (so that its shortest decimal is that one: 0.78 for 0.7810249675906654 and 2).
double RoundedResult(double value, int digits);

// Significant digits of ResultForm::rounded.
inline constexpr int kUncertaintyDigits = 2;
inline constexpr int kDifferenceDigits = 4;

// The tap arrangement as the calculation sheet names it, in UTF-8 (the sheet's Shift-JIS
// text read as the program reads it: "コ－ナ－タップ", "Ｄ・Ｄ／２タップ", "フランジタップ",
// "縮　流タップ"); every code but 1 to 3 is vena contracta taps, as on the sheet.
std::string_view TapSheetName(TapType taps);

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

inline std::string_view MaterialName(MaterialCode code) {
  const MaterialEntry* entry = FindMaterial(code);
  return entry ? entry->designation : std::string_view("");
}

// The value of a cell in `unit` that reads back as `stored`, as the double nearest it.
double InputUnitValue(float stored, const ColumnUnit& unit, long double density);

// The result fields of a record: as they are for a sized record, Empty for a failed one.
template <typename Cells>
class ResultFields {
 public:
  ResultFields(Cells& out, bool ok, const ResultForm& form) : out_(out), ok_(ok), form_(form) {}
  // An input quantity of the case file's column `id`: in the unit of ResultForm, then (for a
  // unit that converts) in the calculator's unit. `density`: the one its unit converts with.
  void OptionalInput(std::string_view name, ColumnId id, bool has, float value,
                     long double density = 0) {
    const ColumnUnit* unit = form_.input_units[static_cast<size_t>(id)];
    if (unit != nullptr && unit != &ColumnOf(id).units.front()) {
      ok_ && has ? out_.Real(name, InputUnitValue(value, *unit, density)) : out_.Empty(name);
      if (unit->IsOwn()) return;
    }
    OptionalNumber(name, has, value);
  }
  void Input(std::string_view name, ColumnId id, float value, long double density = 0) {
    OptionalInput(name, id, true, value, density);
  }
  // An uncertainty or a percentage: rounded for people.
  void Rounded(std::string_view name, int digits, double value) {
    out_.Real(name, form_.rounded ? RoundedResult(value, digits) : value);
  }
  void Number(std::string_view name, float value) { ok_ ? out_.Number(name, value) : out_.Empty(name); }
  void Integer(std::string_view name, long value) { ok_ ? out_.Integer(name, value) : out_.Empty(name); }
  void Text(std::string_view name, std::string_view value) { ok_ ? out_.Text(name, value) : out_.Empty(name); }
  void Word(std::string_view name, std::string_view value) { ok_ ? out_.Word(name, value) : out_.Empty(name); }
  void Optional(std::string_view name, const std::optional<double>& value) {
    ok_ && value ? out_.Real(name, *value) : out_.Empty(name);
  }
  void OptionalRounded(std::string_view name, int digits, const std::optional<double>& value) {
    ok_ && value ? Rounded(name, digits, *value) : out_.Empty(name);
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
  // ... that is, unless it was `solved_here`, the case's own `input`: then that float (the
  // 2003 solution holds it as a double computed back from its mass flow or pressure).
  template <typename Field>
  void IsoInput(std::string_view name, const Comparison2003& k, bool solved_here, float input,
                Field field) {
    if (ok_ && !solved_here && k.iso2003 && k.iso2003->converged) {
      out_.Number(name, input);
    } else {
      Iso(name, k, [&](const Result2003& iso) -> std::optional<double> { return field(iso); });
    }
  }
  // ... that is an uncertainty or a percentage.
  template <typename Field>
  void IsoRounded(std::string_view name, int digits, const Comparison2003& k, Field field) {
    if (ok_ && k.iso2003 && k.iso2003->converged) {
      if (const std::optional<double> value = field(*k.iso2003)) {
        Rounded(name, digits, *value);
        return;
      }
    }
    Iso(name, k, field);
  }

 private:
  Cells& out_;
  bool ok_;
  const ResultForm& form_;
};

}  // namespace result_columns

template <typename Cells>
void VisitResultColumns(const CaseResult& r, Cells& out, const ResultForm& form) {
  using namespace result_columns;
  using Iso = const Result2003&;
  using Maybe = std::optional<double>;
  using Id = ColumnId;
  const OrificeCase& c = r.sized;
  const Comparison2003& k = r.comparison;
  ResultFields<Cells> f(out, r.ok, form);
  const bool kl = c.FlowUnit == kKilolitresPerHour;
  const bool tap_distances = c.ITAP == kDAndDHalfTaps || c.ITAP == kVenaContractaTaps;

  out.Integer("line", static_cast<long>(r.line));
  out.Word("status", !r.ok ? "error" : r.no_solution ? "no_solution" : "ok");
  r.ok && !r.no_solution ? out.Empty("error") : out.Text("error", r.error);
  // What identifies the record: a failed one keeps the texts that could be read.
  r.ok || r.identified.tag ? out.Text("tag", r.record.tag) : out.Empty("tag");
  r.ok || r.identified.serial ? out.Text("serial", r.record.serial) : out.Empty("serial");
  r.ok || r.identified.fluid ? out.Text("fluid", r.record.fluid) : out.Empty("fluid");
  // The codes by their names, as the sheet and the material list name them, and as codes.
  f.Text("taps", TapSheetName(c.ITAP));
  f.Integer("taps_code", c.ITAP);
  f.Word("flow_unit", FlowUnitName(c.FlowUnit));
  // The flows as entered, in the case's flow unit; every input as stored.
  f.Input("q_max", Id::kQMax, kl ? c.QnmaxKl : c.Qnmax, c.GAMMAn);
  f.Input("q_avg", Id::kQAvg, kl ? c.QnavKl : c.Qnav, c.GAMMAn);
  f.Input("rho", Id::kRho, c.GAMMA1);
  f.Input("rho_ref", Id::kRhoRef, c.GAMMAn);
  f.Input("t", Id::kT, c.T1);
  f.Input("p", Id::kP, c.P1);
  f.Input("viscosity", Id::kViscosity, c.IITA, c.GAMMA1);
  f.Word("pipe_material", MaterialName(c.PipeMaterial));
  f.Integer("pipe_material_code", c.PipeMaterial);
  f.Word("plate_material", MaterialName(c.OrificeMaterial));
  f.Integer("plate_material_code", c.OrificeMaterial);
  f.Input("d_pipe", Id::kDPipe, c.D20);
  f.Input("dp", Id::kDp, c.DP);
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
  f.OptionalInput("d20_given", Id::kD20, r.record.d20.has_value(), r.record.d20.value_or(0));
  f.OptionalNumber("d20_resized", r.resized_d20.has_value(), r.resized_d20.value_or(0));
  // The uncertainties of the measured quantities as given, in percent.
  f.Optional("u_d_pipe", r.record.u_d_pipe);
  f.Optional("u_d20", r.record.u_d20);
  f.Optional("u_dp", r.record.u_dp);
  f.Optional("u_rho", r.record.u_rho);
  // The calculator's uncertainties and the ISO 5167-2:2003 equation beside it. The
  // uncertainty of C is 0.6 or BETA, a float: its digits are the float's.
  const FlowUncertainty& u = k.calculator.flow_uncertainty;
  const Maybe& u_C = k.calculator.coefficient_uncertainty;
  if (form.rounded) {
    f.OptionalRounded("u_C", kUncertaintyDigits, u_C);
  } else {
    f.OptionalNumber("u_C", u_C.has_value(), static_cast<float>(u_C.value_or(0)));
  }
  f.OptionalRounded("u_flow", kUncertaintyDigits, u.percent);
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
  // The bore of a rated case, the flow and the differential pressure not solved for: the
  // case's own floats.
  f.IsoInput("d20_2003", k, k.solved == SolvedQuantity::kBore, c.d20, [](Iso iso) { return iso.d20; });
  f.IsoInput("q_max_2003", k, k.solved == SolvedQuantity::kMaximumFlow, c.Qnmax,
             [](Iso iso) { return iso.Qnmax; });
  f.IsoInput("dp_2003", k, k.solved == SolvedQuantity::kDifferentialPressure, c.DP,
             [](Iso iso) { return iso.DP; });
  f.IsoRounded("difference_2003_percent", kDifferenceDigits, k,
               [](Iso iso) -> Maybe { return iso.difference_percent; });
  f.IsoRounded("u_C_2003", kUncertaintyDigits, k, [](Iso iso) { return iso.coefficient_uncertainty; });
  f.IsoRounded("u_flow_2003", kUncertaintyDigits, k, [](Iso iso) { return iso.flow_uncertainty.percent; });
  f.Iso("PL_2003", k, [](Iso iso) -> Maybe { return iso.pressure_loss; });
  out.Warnings("warnings", std::span<const ResultWarning>(r.warnings));
}

}  // namespace orifice
