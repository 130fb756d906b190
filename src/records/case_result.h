// What the batch front end makes of one record of a case file: the case as sized (the values
// the calculation sheet shows), its warnings, or the error that kept it from being sized.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "case/orifice_case.h"
#include "records/case_record.h"
#include "records/result_warnings.h"
#include "sizing/comparison_2003.h"
#include "sizing/rating.h"

namespace orifice {

struct CaseResult {
  size_t line = 0;  // the file line on which the record begins
  bool ok = false;    // sized: every result field holds what the sheet shows
  // Sized, but the numbers are no solution of the case (not finite, a bore that does not fit
  // the pipe, a coefficient no orifice gives, a negative pressure loss: size_record.h). It
  // counts as failed; `error` and the warning "no_solution" say why.
  bool no_solution = false;
  std::string error;  // for a failed record: column 'dp': "2,500" is not a number

  // For a sized record: the record as read, and the case after CalculateCase: every field
  // holds what the sheet shows.
  CaseRecord record;
  OrificeCase sized;
  // For a failed record: which of record.tag, serial and fluid hold the record's own texts
  // (all three for a bore that could not be rated; for a record that could not be read,
  // those that could: CaseError). A sized record has all three.
  struct Identified {
    bool tag = false, serial = false, fluid = false;
  } identified;
  // Every warning of the result, in the order of records/result_warnings.h (a bore that
  // could not be rated keeps the record's own).
  std::vector<ResultWarning> warnings;

  // A rated record (a bore given): what was solved and how. For a sized record
  // comparison.solved is kBore.
  std::optional<Rating> rating;
  // A rated record: the bore at 20 deg C that the calculator's own sizing gives for the solved
  // flow or differential pressure (RatedCase), beside the given one that `sized` shows.
  std::optional<float> resized_d20;
  Comparison2003 comparison;  // the same case with the ISO 5167-2:2003 equation
};

}  // namespace orifice
