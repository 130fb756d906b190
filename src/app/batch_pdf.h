// The PDF sheets of `orifice batch --pdf`: one page a sized or rated case, the content of
// records/page_content.h. The batch and the PDF writer know nothing of each other; this is
// where the program puts them together.
#pragma once

#include <memory>
#include <string>

#include "batch/batch_run.h"
#include "records/page_content.h"
#include "pdf/pdf_writer.h"

namespace orifice {

class BatchPdf : public SizedCaseOutput {
 public:
  // Starts the PDF for `path`, an output of `files` (which must outlive it); `defaults` fills
  // the boxes a case file does not (its date, when empty too, is today's). Null with *error
  // when the font is missing or the file cannot be made ("PATH: why"); nothing is left behind
  // then.
  static std::unique_ptr<BatchPdf> Create(FileSystem& files, const std::string& path,
                                          TitleBlock defaults, std::string* error);

  bool Add(const CaseResult& result, std::string* error) override;
  bool Finish(std::string* error) override;
  bool Commit(std::string* error) override;

 private:
  BatchPdf(std::string path, std::unique_ptr<PdfWriter> writer, TitleBlock defaults)
      : path_(std::move(path)), writer_(std::move(writer)), defaults_(std::move(defaults)) {}

  std::string path_;
  std::unique_ptr<PdfWriter> writer_;
  TitleBlock defaults_;
  std::string title_;  // the TAG numbers of the pages so far
};

}  // namespace orifice
