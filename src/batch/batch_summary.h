// What a batch run did, counted as it goes, and the line of standard error that says it at
// the end: "1000 cases: 998 sized, 2 failed (lines 14, 220); 37 with warnings; 0.09 s".
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "records/case_result.h"

namespace orifice {

struct BatchCounts {
  uint64_t cases = 0;          // records read: each has its result
  uint64_t sized = 0;          // status ok, the bore sized
  uint64_t rated = 0;          // status ok, a given bore rated (the flow or dp solved)
  uint64_t failed = 0;         // status error: a record that cannot be used or rated
  uint64_t no_solution = 0;    // status no_solution: sized, but no solution of the case
  uint64_t with_warnings = 0;  // sized or rated with at least one warning
  // The lines of the first kLinesShown failed records, and of those without a solution.
  std::vector<size_t> failed_lines, no_solution_lines;
  static constexpr size_t kLinesShown = 5;

  // Counts one result: `result` as the writers get it (a record that could not be read is
  // `ok` false with its line).
  void Count(const CaseResult& result);
};

// "1000 cases: 990 sized, 5 rated, 3 failed (lines 14, 220, 301), 2 with no solution (lines
// 400, 512); 37 with warnings; 0.09 s": the counts that are not 0 (sized always), at most
// kLinesShown lines each and "..." for more, and the time of the run, `seconds`.
std::string BatchSummaryLine(const BatchCounts& counts, double seconds);

// "199900 more errors not shown (--max-errors 100); every one is in the results": the line
// after a run that showed `shown` record messages on standard error and counted `not_shown`
// more; empty when none was held back.
std::string ErrorsNotShownLine(uint64_t not_shown, uint64_t shown);

// A time as a person reads it: "0.09 s", "12.3 s", "2 min 05 s", "1 h 02 min".
std::string DurationText(double seconds);

// A clock of seconds from a fixed start, never going back: the run's (steady_clock), or a
// test's, so that no test depends on how long a run took.
using SecondsClock = std::function<double()>;
SecondsClock SteadySeconds();

}  // namespace orifice
