// The PDF sheets of `orifice batch --pdf`: one page a sized or rated case, the content of
// records/page_content.h. The batch and the PDF writer know nothing of each other; this is
// where the program puts them together.
#pragma once

#include <memory>
#include <string>

#include "batch/batch_run.h"
#include "platform/byte_sink.h"
#include "records/page_content.h"
#include "pdf/pdf_writer.h"

namespace orifice {

// What the document's pages share, known before the first is drawn: how many pages there
// will be, and the date of the document.
struct DocumentPlan {
  int pages = 0;     // 0: not known (a case file on standard input is read once only)
  std::string date;  // the latest date of the case file's date column; empty when none
};

// Reads the case file of `options` through (and sizes each record, as the run will) for the
// plan of its PDF: the pages are the records the run will size. Nothing for standard input,
// or a file that cannot be opened or read (the run itself reports it).
DocumentPlan PlanDocument(const BatchOptions& options, FileSystem& files);

class BatchPdf : public SizedCaseOutput {
 public:
  // Starts the PDF for `path`, an output of `files` (which must outlive it). `defaults` fills
  // the boxes a case file does not; its date, when empty, is the plan's, else today's. Every
  // page says which of plan.pages it is. A text of the title block cut to its box is a
  // warning on `messages` as "INPUT:LINE: ...", `input` the case file's name. Null with *error
  // when the font is missing or the file cannot be made ("PATH: why"); nothing is left behind
  // then.
  static std::unique_ptr<BatchPdf> Create(FileSystem& files, const std::string& path,
                                          TitleBlock defaults, const DocumentPlan& plan,
                                          std::string input, ByteSink* messages,
                                          std::string* error);

  bool Add(const CaseResult& result, std::string* error) override;
  // Fails too when the document did not get the pages its plan said (the case file changed
  // while the run read it), since every page states the count.
  bool Finish(std::string* error) override;
  bool Commit(std::string* error) override;

 private:
  BatchPdf(std::string path, std::unique_ptr<PdfWriter> writer, TitleBlock defaults,
           std::string input, ByteSink* messages)
      : path_(std::move(path)), writer_(std::move(writer)), defaults_(std::move(defaults)),
        input_(std::move(input)), messages_(messages) {}

  std::string path_;
  std::unique_ptr<PdfWriter> writer_;
  TitleBlock defaults_;  // with the plan's page count, and the number of the next page
  std::string input_;
  ByteSink* messages_;
  std::string first_tag_;  // the TAG of the first page, for the document's title
};

}  // namespace orifice
