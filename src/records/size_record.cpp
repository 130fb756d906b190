#include "records/size_record.h"

#include <cmath>
#include <string>
#include <string_view>

#include "fields/number_text.h"
#include "sizing/calculate_case.h"
#include "sizing/comparison_2003.h"
#include "sizing/rating.h"

namespace orifice {
namespace {

// The result fields the sheet and the results show, by symbol.
struct ResultField {
  const char* symbol;
  float OrificeCase::*field;
};
constexpr ResultField kResultFields[] = {
    {"Dt", &OrificeCase::Dt},       {"AB2", &OrificeCase::AB2},     {"REDmax", &OrificeCase::REDmax},
    {"REDav", &OrificeCase::REDav}, {"BETA", &OrificeCase::BETA},   {"BETA2", &OrificeCase::BETA2},
    {"C", &OrificeCase::C},         {"E", &OrificeCase::E},         {"ALPHA", &OrificeCase::ALPHA},
    {"dt", &OrificeCase::dt},       {"d20", &OrificeCase::d20},     {"PL", &OrificeCase::PL},
    {"Qcal", &OrificeCase::Qcal},   {"E1", &OrificeCase::E1},       {"E2", &OrificeCase::E2},
};

std::string Shortest(float value) {
  std::string text;
  AppendShortestNumber(value, &text);
  return text;
}

// The result fields without a finite value, by symbol: "BETA, C, dt"; empty when none.
std::string NotFiniteFields(const OrificeCase& c) {
  std::string fields;
  for (const ResultField& f : kResultFields) {
    if (std::isfinite(c.*f.field)) continue;
    if (!fields.empty()) fields += ", ";
    fields += f.symbol;
  }
  bool taps = c.ITAP == kDAndDHalfTaps || c.ITAP == kVenaContractaTaps;
  if (taps && !std::isfinite(c.XD)) fields += fields.empty() ? "XD" : ", XD";
  return fields;
}

// `fields`: NotFiniteFields of the case.
void WarnNotFinite(const std::string& fields, std::vector<ResultWarning>* warnings) {
  if (fields.empty()) return;
  AddWarning(WarningSource::kResults, "not_finite", "",
             "no finite value for " + fields + " (the equations have no real solution for this case)",
             warnings);
}

// Why the calculator's numbers of `c` are no solution of the case, in words; empty when they
// are one. The numbers stay what they are: the calculator shows them as it always has, and
// the results do too.
//   - every result field has a finite value;
//   - the bore lies between 0 and the pipe, at the operating temperature (dt, Dt) and at
//     20 deg C (d20, D20): a plate with no hole, or one wider than its pipe, is no orifice;
//   - the discharge coefficient C lies between 0 and 1, and so does the one the flow
//     coefficient stands for, ALPHA * sqrt(1 - BETA^4) (ALPHA = C E; for vena contracta
//     taps ALPHA comes from its own equation and C is the sheet's 0.6): C is the flow over
//     the flow of the ideal, lossless contraction, which no plate reaches, and a plate that
//     passes a flow passes more than none;
//   - the pressure loss is not negative: a plate takes energy from the flow, it adds none.
// `not_finite`: NotFiniteFields of the case.
std::string NoSolutionReasons(const OrificeCase& c, const std::string& not_finite) {
  std::vector<std::string> reasons;
  if (!not_finite.empty()) {
    reasons.push_back(not_finite + (not_finite.find(',') == std::string::npos ? " has" : " have") +
                      " no finite value");
  }
  auto between = [](float value, float low, float high) { return value > low && value < high; };
  bool bore_fits = true;
  if (std::isfinite(c.dt) && std::isfinite(c.Dt) && !between(c.dt, 0, c.Dt)) {
    reasons.push_back("the bore dt = " + Shortest(c.dt) + " mm is not between 0 and the pipe diameter Dt = " +
                      Shortest(c.Dt) + " mm");
    bore_fits = false;
  } else if (std::isfinite(c.d20) && !between(c.d20, 0, c.D20)) {
    reasons.push_back("the bore d20 = " + Shortest(c.d20) + " mm is not between 0 and the pipe diameter D20 = " +
                      Shortest(c.D20) + " mm");
    bore_fits = false;
  }
  // ALPHA is C E but for vena contracta taps: the one fault is named once.
  const bool c_fits = !std::isfinite(c.C) || between(c.C, 0, 1);
  if (!c_fits) {
    reasons.push_back("the discharge coefficient C = " + Shortest(c.C) + " is not between 0 and 1");
  }
  if (bore_fits && c_fits && std::isfinite(c.ALPHA) && std::isfinite(c.BETA) && between(c.BETA, 0, 1)) {
    const double beta = c.BETA;
    const double discharge = c.ALPHA * std::sqrt(1 - beta * beta * beta * beta);
    if (!(discharge > 0 && discharge < 1)) {
      reasons.push_back("the flow coefficient ALPHA = " + Shortest(c.ALPHA) +
                        " stands for the discharge coefficient ALPHA * sqrt(1 - BETA^4) = " +
                        Shortest(static_cast<float>(discharge)) + ", not between 0 and 1");
    }
  }
  if (std::isfinite(c.PL) && c.PL < 0) {
    reasons.push_back("the pressure loss PL = " + Shortest(c.PL) + " mmH2O is negative");
  }
  if (reasons.empty()) return {};
  // Written once, in a string of the length it takes.
  constexpr std::string_view kLead = "the results are no solution of the case: ", kAnd = ", and ";
  size_t length = kLead.size() + kAnd.size() * reasons.size();
  for (const std::string& reason : reasons) length += reason.size();
  std::string words;
  words.reserve(length);
  words += kLead;
  for (size_t i = 0; i < reasons.size(); ++i) {
    if (i > 0) words += i + 1 == reasons.size() ? ", and " : ", ";
    words += reasons[i];
  }
  return words;
}

void AddInputWarnings(const CaseRecord& record, std::vector<ResultWarning>* warnings) {
  for (const CaseInputWarning& w : record.warnings) {
    AddWarning(WarningSource::kInput, w.id, w.column, w.message, warnings);
  }
}

std::string RatingFailure(const Rating& rating, const CaseRecord& record) {
  const std::string bore = "the bore d20 = " + Shortest(*record.d20) + " mm";
  switch (rating.status) {
    case RatingStatus::kBoreNotInPipe:
      return bore + " is no orifice in this pipe (it must be above 0 and smaller than the pipe "
                    "at the operating temperature, Dt = " + Shortest(rating.Dt) + " mm)";
    case RatingStatus::kNotConverged:
      return bore + ": the flow did not settle with the Reynolds number it gives";
    case RatingStatus::kNoFiniteResult:
      return bore + ": the equations give no finite value (a Reynolds number of 0: the flow "
                    "is too small to rate)";
    case RatingStatus::kSolved:
      break;
  }
  return {};
}

// A Reynolds number as the sheet shows it: a whole number, never with an exponent.
std::string Whole(float value) {
  std::string text;
  AppendFixed(value, 0, &text);
  return text;
}

}  // namespace

void SizeRecord(CaseResult* out) {
  CaseResult& result = *out;
  const CaseRecord& record = result.record;
  result.line = record.line;
  result.ok = false;
  result.no_solution = false;
  result.error.clear();
  result.warnings.clear();
  result.rating.reset();
  result.identified = {true, true, true};
  result.resized_d20.reset();
  std::optional<RatingRequest> request;
  if (record.d20) {
    request = RatingRequest{*record.d20,
                            record.has_q_max ? RatedQuantity::kDifferentialPressure
                                             : RatedQuantity::kMaximumFlow,
                            record.has_q_avg};
    result.rating = RateBore(record.inputs, *request);
    if (result.rating->status != RatingStatus::kSolved) {
      result.error = RatingFailure(*result.rating, record);
      // The fields of a failed record as a new result has them.
      result.sized = OrificeCase{};
      result.comparison = Comparison2003{};
      AddInputWarnings(record, &result.warnings);
      return;
    }
    // The sheet shows the plate given; the calculator's re-sizing of it is kept beside.
    const OrificeCase resized = RatedCase(record.inputs, *result.rating);
    result.sized = GivenPlateCase(resized, *result.rating, *record.d20);
    result.resized_d20 = resized.d20;
  } else {
    result.sized = record.inputs;
    CalculateCase(result.sized);
  }
  result.ok = true;
  result.comparison = CompareWith2003(
      result.sized, request,
      MeasurementUncertainties{record.u_d_pipe, record.u_d20, record.u_dp, record.u_rho});
  AddRangeWarnings(CheckRanges(result.sized), &result.warnings);
  if (result.comparison.iso2003) AddWarnings2003(result.comparison.iso2003->warnings, &result.warnings);
  AddInputWarnings(record, &result.warnings);
  if (result.rating && result.rating->at_reynolds_step) {
    AddWarning(WarningSource::kRating, "reynolds_step", "",
               "the solved flow sits where the Reynolds number steps by 10: it is the flow at REDav = " +
                   Whole(result.rating->REDav) + ", whose own Reynolds number is the step below",
               &result.warnings);
  }
  const std::string not_finite = NotFiniteFields(result.sized);
  WarnNotFinite(not_finite, &result.warnings);
  std::string reasons = NoSolutionReasons(result.sized, not_finite);
  if (!reasons.empty()) {
    result.no_solution = true;
    result.error = reasons;
    AddWarning(WarningSource::kResults, "no_solution", "", std::move(reasons), &result.warnings);
  }
}

void UnreadRecordResult(const CaseError& error, CaseResult* out) {
  CaseResult& result = *out;
  result = CaseResult{};
  result.line = error.line;
  result.error = error.message;
  auto keep = [](const std::optional<std::string>& text, std::string* field, bool* identified) {
    *identified = text.has_value();
    if (text) *field = *text;
  };
  keep(error.tag, &result.record.tag, &result.identified.tag);
  keep(error.serial, &result.record.serial, &result.identified.serial);
  keep(error.fluid, &result.record.fluid, &result.identified.fluid);
  result.record.extra = error.extra;
}

}  // namespace orifice
