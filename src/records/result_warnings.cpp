/*
 * Turns range warnings, 2003 warnings and single findings into entries at the end of one list, so
 * the order of the calls is the order a reader such as the JSON writer meets them in. The message
 * is stored without the id; WarningLine joins the two on demand.
 */
#include "records/result_warnings.h"

#include <utility>

#include "report/warning_words.h"

namespace orifice {
namespace {

// Room for the words of a range or 2003 warning: the longest are about 130 characters.
constexpr size_t kWordsRoom = 224;

}  // namespace

std::string WarningLine(const ResultWarning& warning) {
  return warning.id + ": " + warning.message;
}

void AddRangeWarnings(const RangeWarnings& warnings, std::vector<ResultWarning>* list) {
  for (const RangeWarning& w : warnings) {
    ResultWarning& entry = list->emplace_back();
    entry.id = RangeTestKey(w.test);
    entry.source = WarningSource::kRanges;
    entry.quantity = RangeTestSymbol(w.test);
    entry.value = w.value;
    if (w.low) entry.low = *w.low;
    if (w.high) entry.high = *w.high;
    // The floats are now held as doubles; this flag makes the JSON writer narrow them again, so
    // that 0.7f prints as 0.7 and not 0.699999988079071.
    entry.single_precision = true;
    entry.unit = RangeTestUnit(w.test);
    entry.message.reserve(kWordsRoom);  // one allocation, not one a doubling
    AppendRangeWarningWords(w, &entry.message);
  }
}

void AddWarnings2003(const std::vector<Warning2003>& warnings, std::vector<ResultWarning>* list) {
  for (const Warning2003& w : warnings) {
    ResultWarning& entry = list->emplace_back();
    entry.id = Limit2003Key(w.limit);
    entry.source = WarningSource::kIso2003;
    entry.quantity = Limit2003Symbol(w.limit);
    entry.value = w.value;
    entry.low = w.low;
    entry.high = w.high;
    entry.unit = Limit2003Unit(w.limit);
    entry.message.reserve(kWordsRoom);
    AppendWarning2003Words(w, &entry.message);
  }
}

void AddWarning(WarningSource source, std::string_view id, std::string_view column,
                std::string message, std::vector<ResultWarning>* list) {
  // Quantity, value and limits stay unset: for these sources the JSON writer gives column and
  // message instead.
  ResultWarning& entry = list->emplace_back();
  entry.id = id;
  entry.source = source;
  entry.column = column;
  entry.message = std::move(message);
}

}  // namespace orifice
