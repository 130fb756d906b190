#include "batch/case_reader.h"

#include "batch/byte_source.h"
#include "batch/csv_case_reader.h"
#include "batch/json_case_reader.h"

namespace orifice {

std::unique_ptr<CaseReader> OpenCaseReader(InputFile& input, const CaseReaderOptions& options,
                                           CaseError* error) {
  auto source = std::make_unique<ByteSource>(input, options.encoding);
  if (!source->Start(error)) return nullptr;
  switch (options.format) {
    case CaseFormat::kCsv:
      return OpenCsvCaseReader(std::move(source), error);
    case CaseFormat::kJson:
      return OpenJsonCaseReader(std::move(source), JsonLayout::kDocument, error);
    case CaseFormat::kJsonLines:
      return OpenJsonCaseReader(std::move(source), JsonLayout::kLines, error);
  }
  *error = CaseError{1, "unknown file format"};
  return nullptr;
}

}  // namespace orifice
