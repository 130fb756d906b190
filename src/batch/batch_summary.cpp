/*
 * Tallies case results one at a time, then turns the tallies into text for the end of a run. Each
 * result lands in exactly one of four outcomes, and the first few line numbers of the failed and
 * unsolved ones are kept. The text functions only read finished counts, so counting must come
 * first.
 */
#include "batch/batch_summary.h"

#include <cmath>
#include <cstdio>

namespace orifice {
namespace {

std::string Count(uint64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// " (lines 14, 220, ...)" or " (line 14)".
std::string Lines(const std::vector<size_t>& lines, uint64_t count) {
  if (lines.empty()) return "";
  std::string text = lines.size() == 1 && count == 1 ? " (line " : " (lines ";
  for (size_t i = 0; i < lines.size(); ++i) text += (i ? ", " : "") + std::to_string(lines[i]);
  if (count > lines.size()) text += ", ...";
  return text + ")";
}

void Keep(std::vector<size_t>* lines, size_t line) {
  if (lines->size() < BatchCounts::kLinesShown) lines->push_back(line);
}

}  // namespace

void BatchCounts::Count(const CaseResult& result) {
  ++cases;
  // Failure is tested first, so a failed result never reaches the warning count, even if it
  // carries warnings.
  if (!result.ok) {
    ++failed;
    Keep(&failed_lines, result.line);
    return;
  }
  if (result.no_solution) {
    ++no_solution;
    Keep(&no_solution_lines, result.line);
    return;
  }
  ++(result.rating ? rated : sized);
  if (!result.warnings.empty()) ++with_warnings;
}

std::string BatchSummaryLine(const BatchCounts& counts, double seconds) {
  std::string text = Count(counts.cases, "case", "cases") + ": " + std::to_string(counts.sized) + " sized";
  if (counts.rated) text += ", " + std::to_string(counts.rated) + " rated";
  if (counts.failed) {
    text += ", " + std::to_string(counts.failed) + " failed" + Lines(counts.failed_lines, counts.failed);
  }
  if (counts.no_solution) {
    text += ", " + std::to_string(counts.no_solution) + " with no solution" +
            Lines(counts.no_solution_lines, counts.no_solution);
  }
  if (counts.with_warnings) text += "; " + std::to_string(counts.with_warnings) + " with warnings";
  return text + "; " + DurationText(seconds);
}

std::string ErrorsNotShownLine(uint64_t not_shown, uint64_t shown) {
  if (not_shown == 0) return "";
  return Count(not_shown, "more error", "more errors") + " not shown (--max-errors " +
         std::to_string(shown) + "); every one is in the results";
}

std::string DurationText(double seconds) {
  char text[48];
  // The negated test also turns NaN into 0, which `seconds < 0` would let through.
  if (!(seconds >= 0)) seconds = 0;
  // Each limit is where rounding would spill over: 9.995 would print as "10.00 s", 59.95 as "60.0
  // s", and 3599.5 as "60 min 00 s".
  if (seconds < 9.995) {
    std::snprintf(text, sizeof text, "%.2f s", seconds);
  } else if (seconds < 59.95) {
    std::snprintf(text, sizeof text, "%.1f s", seconds);
  } else if (seconds < 3599.5) {
    const long whole = std::lround(seconds);
    std::snprintf(text, sizeof text, "%ld min %02ld s", whole / 60, whole % 60);
  } else {
    // Rounding to whole minutes before splitting keeps the remainder below 60.
    const long minutes = std::lround(seconds / 60);
    std::snprintf(text, sizeof text, "%ld h %02ld min", minutes / 60, minutes % 60);
  }
  return text;
}

}  // namespace orifice
