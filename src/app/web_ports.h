// The case files of the web front end (web/ports.h) read and written by the batch front end:
// an uploaded case file is read as `orifice batch` reads its file, its results written by the
// batch's own writers. The web and the batch know nothing of each other; this is where the
// program puts them together.
#pragma once

#include <memory>
#include <string_view>

#include "web/ports.h"

namespace orifice {

class BatchCaseFiles : public CaseFiles {
 public:
  std::unique_ptr<CaseStream> Open(std::string_view bytes, CaseFileFormat format,
                                   TextEncoding encoding, CaseError* error) override;
  std::unique_ptr<ResultsWriter> NewWriter(ResultsFileFormat format, ByteSink* sink) override;
};

}  // namespace orifice
