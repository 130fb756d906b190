// One record of a case file sized (or, with a bore given, rated) with the calculator's own
// sequence, as the dialog would have sized the same conditions typed in, and set beside the
// ISO 5167-2:2003 equation.
#pragma once

#include "records/case_record.h"
#include "records/case_result.h"

namespace orifice {

// Sizes the record in result->record and makes the rest of *result over (a batch fills one
// result record after record, so that its strings and lists keep their storage).
// Without a bore: CalculateCase on the record's inputs. With a bore (d20): RateBore solves the
// blank maximum flow or differential pressure, and the case is the calculator's case with the
// solved value filled in (RatedCase) showing the plate that was given (GivenPlateCase); the
// bore that the calculator's sizing gives for the solved value is result->resized_d20.
// Then CompareWith2003, and the list of the result's warnings (records/result_warnings.h):
// the applicability check, the 2003 limits, the record's own, the rating's, and "not_finite"
// naming the result fields without a finite value (a Reynolds number of 0, a bore too large
// for the pipe). A sized record is always ok; a rating that cannot
// be solved (the bore does not fit the pipe, no finite or no settled flow) is a failed record
// with the reason as its error.
// A sized (or rated) case whose numbers are no solution of it is ok and no_solution, with the
// reasons as its error and as the last warning, "no_solution": a result field that is not
// finite; a bore dt not between 0 and Dt, or d20 not between 0 and D20; a discharge
// coefficient C, or the one the flow coefficient stands for, ALPHA * sqrt(1 - BETA^4), not
// between 0 and 1 (no orifice passes the ideal flow or more, none that passes a flow passes
// nothing); a negative pressure loss PL. Its numbers are the calculator's all the same.
void SizeRecord(CaseResult* result);

// The result of a record that could not be read: failed, with the error's line and message,
// and the texts of the record that could be read.
void UnreadRecordResult(const CaseError& error, CaseResult* result);

}  // namespace orifice
