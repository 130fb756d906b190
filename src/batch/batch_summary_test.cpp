/*
 * Checks the tallying of results and the exact wording of the text built from them. The counting
 * tests feed made-up results through the counter, while the wording tests fill in the counts by
 * hand, so a fault in one does not hide in the other. Durations are passed in as plain numbers, so
 * no test reads a clock.
 */
#include "batch/batch_summary.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace orifice {
namespace {

// Builds a result with just the fields that counting looks at. The rating is left at its default
// contents because only its presence decides between rated and sized.
CaseResult Result(size_t line, bool ok, bool no_solution = false, bool rated = false, bool warned = false) {
  CaseResult r;
  r.line = line;
  r.ok = ok;
  r.no_solution = no_solution;
  if (rated) r.rating.emplace();
  if (warned) {
    ResultWarning w;
    w.id = "W4";
    r.warnings.push_back(w);
  }
  return r;
}

TEST(BatchCountsTest, EveryResultCountsOnceByItsStatus) {
  BatchCounts counts;
  counts.Count(Result(2, true));
  counts.Count(Result(3, true, false, false, true));     // sized, with a warning
  counts.Count(Result(4, true, false, true, true));      // rated, with a warning
  counts.Count(Result(5, false));                        // an error
  counts.Count(Result(6, true, true, false, true));      // no solution: its warning not counted
  counts.Count(Result(7, false, false, false, true));    // an error keeps the record's warnings
  EXPECT_EQ(counts.cases, 6u);
  EXPECT_EQ(counts.sized, 2u);
  EXPECT_EQ(counts.rated, 1u);
  EXPECT_EQ(counts.failed, 2u);
  EXPECT_EQ(counts.no_solution, 1u);
  EXPECT_EQ(counts.with_warnings, 2u);
  EXPECT_EQ(counts.failed_lines, (std::vector<size_t>{5, 7}));
  EXPECT_EQ(counts.no_solution_lines, (std::vector<size_t>{6}));
  // The four outcomes add up to the cases, here 2 + 1 + 2 + 1 = 6; warnings overlap sized and
  // rated, so they stay out of the sum.
  EXPECT_EQ(counts.sized + counts.rated + counts.failed + counts.no_solution, counts.cases);
}

TEST(BatchCountsTest, OnlyTheFirstLinesAreKept) {
  BatchCounts counts;
  for (size_t line = 2; line < 1002; ++line) counts.Count(Result(line, false));
  EXPECT_EQ(counts.failed, 1000u);
  EXPECT_EQ(counts.failed_lines, (std::vector<size_t>{2, 3, 4, 5, 6}));
}

TEST(BatchSummaryTest, LinesFromCounts) {
  BatchCounts all_sized;
  all_sized.cases = all_sized.sized = 1000;
  BatchCounts one;
  one.cases = one.sized = 1;
  BatchCounts none;
  BatchCounts example;
  example.cases = 1000;
  example.sized = 998;
  example.failed = 2;
  example.failed_lines = {14, 220};
  example.with_warnings = 37;
  BatchCounts every_kind;
  every_kind.cases = 1010;
  every_kind.sized = 990;
  every_kind.rated = 5;
  every_kind.failed = 13;
  // Five lines kept for 13 failures, so the list must end in "..."; the two unsolved lines are
  // complete and must not.
  every_kind.failed_lines = {14, 220, 301, 302, 303};
  every_kind.no_solution = 2;
  every_kind.no_solution_lines = {400, 512};
  every_kind.with_warnings = 1;
  BatchCounts one_failed;
  one_failed.cases = one_failed.failed = 1;
  one_failed.failed_lines = {2};
  const struct {
    // A reference, so the counts above must outlive this table, as they do within the test.
    const BatchCounts& counts;
    double seconds;
    std::string line;
  } cases[] = {
      {all_sized, 0.0912, "1000 cases: 1000 sized; 0.09 s"},
      {one, 0.004, "1 case: 1 sized; 0.00 s"},
      {none, 0, "0 cases: 0 sized; 0.00 s"},
      {example, 0.09, "1000 cases: 998 sized, 2 failed (lines 14, 220); 37 with warnings; 0.09 s"},
      {every_kind, 12.34,
       "1010 cases: 990 sized, 5 rated, 13 failed (lines 14, 220, 301, 302, 303, ...), 2 with no "
       "solution (lines 400, 512); 1 with warnings; 12.3 s"},
      {one_failed, 1, "1 case: 0 sized, 1 failed (line 2); 1.00 s"},
  };
  for (const auto& c : cases) EXPECT_EQ(BatchSummaryLine(c.counts, c.seconds), c.line);
}

// Pairs of values sit on either side of each change of format: 9.994 and 9.996, 59.94 and 59.96,
// 3599.4 and 3599.6. For the longest, 7380 s is 123 minutes, hence 2 h 03 min, and the negative
// time is shown as zero.
TEST(BatchSummaryTest, DurationsAsAPersonReadsThem) {
  const struct {
    double seconds;
    const char* text;
  } cases[] = {
      {0, "0.00 s"},        {0.004999, "0.00 s"},  {0.09, "0.09 s"},       {9.994, "9.99 s"},
      {9.996, "10.0 s"},    {59.94, "59.9 s"},     {59.96, "1 min 00 s"},  {125.4, "2 min 05 s"},
      {3599.4, "59 min 59 s"}, {3599.6, "1 h 00 min"}, {7380, "2 h 03 min"}, {-1, "0.00 s"},
  };
  for (const auto& c : cases) EXPECT_EQ(DurationText(c.seconds), c.text) << c.seconds;
}

// Covers the empty text for zero, the singular for one and the plural; the second argument only
// fills in the option's value.
TEST(BatchSummaryTest, ErrorsNotShown) {
  EXPECT_EQ(ErrorsNotShownLine(0, 100), "");
  EXPECT_EQ(ErrorsNotShownLine(1, 100), "1 more error not shown (--max-errors 100); every one is in the results");
  EXPECT_EQ(ErrorsNotShownLine(199900, 100),
            "199900 more errors not shown (--max-errors 100); every one is in the results");
}

}  // namespace
}  // namespace orifice
