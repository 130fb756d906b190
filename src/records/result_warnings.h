// The warnings of a result as one list, built once when the record is sized: every front end
// (the results CSV and JSON, the PDF page, a web page) writes its own form of them from this
// list, in its order: the calculator's ranges, the limits of ISO 5167-2:2003, the case file's
// record, the rating, the calculator's results.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sizing/iso5167_2003.h"
#include "sizing/range_warnings.h"

namespace orifice {

// Who found what a warning says.
enum class WarningSource {
  kRanges,   // the applicability ranges of the calculator's equations (W1 to W5, V1 to V3)
  kIso2003,  // the limits of use of ISO 5167-2:2003
  kInput,    // the case file's record (a text cut for the sheet, an average above the maximum)
  kRating,   // the rating of a given bore
  kResults,  // the calculator's results themselves (a value that is not finite)
};

struct ResultWarning {
  std::string id;  // "W4", "iso2003_beta", "text_cut", "reynolds_step", "not_finite"
  WarningSource source = WarningSource::kInput;
  // The quantity tested, by its symbol ("BETA", "dt", "beta", "ReD"), its value and the
  // limits it broke, and the unit of all three ("mm", or none): for range and 2003 warnings.
  std::string quantity;
  std::optional<double> value, low, high;
  bool single_precision = false;  // value and limits are the calculator's floats
  std::string unit;
  std::string column;   // the case file's column it concerns ("tag"), empty when none
  std::string message;  // in words, without the id: "the diameter ratio BETA = 0.93 is ..."
};

// The warning as one line: "W4: the diameter ratio BETA = 0.93 is outside ...".
std::string WarningLine(const ResultWarning& warning);

// The entries of the list for each kind of warning, appended to *list.
void AddRangeWarnings(const RangeWarnings& warnings, std::vector<ResultWarning>* list);
void AddWarnings2003(const std::vector<Warning2003>& warnings, std::vector<ResultWarning>* list);
// A warning without a quantity (the case file's, the rating's, the results'): `column` may
// be empty.
void AddWarning(WarningSource source, std::string_view id, std::string_view column,
                std::string message, std::vector<ResultWarning>* list);

}  // namespace orifice
