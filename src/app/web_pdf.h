// The PDF sheets of the web front end (web/ports.h) made by `orifice batch --pdf`'s own
// BatchPdf, into memory instead of a file: the same pages as the batch's for the same cases.
// What BatchPdf reports of a title block's text cut to its box (the batch's standard error)
// is dropped: the page shows the cut text.
#pragma once

#include <memory>
#include <mutex>

#include "web/ports.h"

namespace orifice {

class BatchPdfSheets : public PdfSheets {
 public:
  // One document at a time: pango's fonts are set up per document, and a document of a whole
  // index is large; a second request waits for the first.
  std::unique_ptr<PdfDocument> Start(const TitleBlock& defaults, const PdfPlan& plan,
                                     std::string* error) override;

 private:
  std::mutex one_at_a_time_;
};

}  // namespace orifice
