#include "batch/case_reader.h"

#include "batch/byte_source.h"
#include "batch/csv_case_reader.h"
#include "batch/json_case_reader.h"
#include "platform/encoding_bytes.h"

namespace orifice {
std::unique_ptr<CaseReader> OpenCaseReader(InputFile& input, const CaseReaderOptions& options,
                                           CaseError* error) {
  auto source = std::make_unique<ByteSource>(input);
  TextEncoding encoding = options.encoding;
  std::string prefix;
  size_t wanted = encoding == TextEncoding::kDetect ? kEncodingPrefixBytes : 2;
  if (!source->Peek(wanted, &prefix)) {
    *error = CaseError{1, "the file cannot be read"};
    return nullptr;
  }
  // What a spreadsheet saves as "Unicode text": neither UTF-8 nor CP932 can hold it.
  if (prefix.starts_with("\xFF\xFE") || prefix.starts_with("\xFE\xFF")) {
    *error = CaseError{1, "the file is UTF-16; save it as UTF-8 or CP932"};
    return nullptr;
  }
  if (encoding == TextEncoding::kDetect) encoding = DetectEncoding(prefix, prefix.size() < wanted);
  CellEncoding cells = encoding == TextEncoding::kCp932 ? CellEncoding::kCp932 : CellEncoding::kUtf8;
  switch (options.format) {
    case CaseFormat::kCsv:
      return OpenCsvCaseReader(std::move(source), cells, error);
    case CaseFormat::kJson:
      return OpenJsonCaseReader(std::move(source), cells, JsonLayout::kDocument, error);
    case CaseFormat::kJsonLines:
      return OpenJsonCaseReader(std::move(source), cells, JsonLayout::kLines, error);
  }
  *error = CaseError{1, "unknown file format"};
  return nullptr;
}

}  // namespace orifice
