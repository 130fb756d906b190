/*
 * Opens a case file as a reader of records. OpenCaseReader has a ByteSource check the first bytes,
 * then moves it into the CSV or JSON reader for the chosen format. ColumnsNotUsedNote separately
 * words the headings that a reader left unused.
 */
#include "batch/case_reader.h"

#include "batch/byte_source.h"
#include "batch/csv_case_reader.h"
#include "batch/json_case_reader.h"

#include "records/case_columns.h"
#include "records/message_text.h"

namespace orifice {

std::string ColumnsNotUsedNote(std::span<const std::string> headings) {
  if (headings.empty()) return {};
  std::string note = headings.size() == 1 ? "column not used: " : "columns not used: ";
  for (size_t i = 0; i < headings.size(); ++i) {
    if (i > 0) note += ", ";
    const std::string quoted = QuotedForMessage(headings[i], ' ');  // a terminal's bytes made safe
    // Drops the first and last characters, the quotes round the text, so that the heading stands
    // bare in the list.
    note += quoted.substr(1, quoted.size() - 2);
    if (const CaseColumn* meant = LikelyMeantColumn(headings[i])) {
      note += " (likely a misspelling of '" + std::string(meant->name) + "')";
    }
  }
  return note;
}

std::unique_ptr<CaseReader> OpenCaseReader(InputFile& input, const CaseReaderOptions& options,
                                           CaseError* error) {
  auto source = std::make_unique<ByteSource>(input, options.encoding);
  // Start comes before the format is looked at, so unreadable or UTF-16 input gives the same error
  // in all three.
  if (!source->Start(error)) return nullptr;
  switch (options.format) {
    case CaseFormat::kCsv:
      return OpenCsvCaseReader(std::move(source), options, error);
    case CaseFormat::kJson:
      return OpenJsonCaseReader(std::move(source), JsonLayout::kDocument, error);
    case CaseFormat::kJsonLines:
      return OpenJsonCaseReader(std::move(source), JsonLayout::kLines, error);
  }
  *error = CaseError{1, "unknown file format"};
  return nullptr;
}

}  // namespace orifice
