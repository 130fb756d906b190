#include "records/size_record.h"

#include <cmath>
#include <string>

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

void WarnNotFinite(const OrificeCase& c, std::vector<ResultWarning>* warnings) {
  std::string fields;
  for (const ResultField& f : kResultFields) {
    if (std::isfinite(c.*f.field)) continue;
    if (!fields.empty()) fields += ", ";
    fields += f.symbol;
  }
  bool taps = c.ITAP == kDAndDHalfTaps || c.ITAP == kVenaContractaTaps;
  if (taps && !std::isfinite(c.XD)) fields += fields.empty() ? "XD" : ", XD";
  if (fields.empty()) return;
  AddWarning(WarningSource::kResults, "not_finite", "",
             "no finite value for " + fields + " (the equations have no real solution for this case)",
             warnings);
}

void AddInputWarnings(const CaseRecord& record, std::vector<ResultWarning>* warnings) {
  for (const CaseInputWarning& w : record.warnings) {
    AddWarning(WarningSource::kInput, w.id, w.column, w.message, warnings);
  }
}

std::string Shortest(float value) {
  std::string text;
  AppendShortestNumber(value, &text);
  return text;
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

}  // namespace

void SizeRecord(CaseResult* out) {
  CaseResult& result = *out;
  const CaseRecord& record = result.record;
  result.line = record.line;
  result.ok = false;
  result.error.clear();
  result.warnings.clear();
  result.rating.reset();
  result.identified = {true, true, true};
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
    result.sized = RatedCase(record.inputs, *result.rating);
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
                   Shortest(result.rating->REDav) + ", whose own Reynolds number is the step below",
               &result.warnings);
  }
  WarnNotFinite(result.sized, &result.warnings);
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
}

}  // namespace orifice
