// The PDF sheets of `orifice batch --pdf`: one page a sized or rated case, the content of
// records/page_content.h. The batch and the PDF writer know nothing of each other; this is
// where the program puts them together.
#pragma once

#include <memory>
#include <optional>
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
// plan of its PDF: the pages are the records the run will size. Nothing for standard input
// or anything else that is no regular file (a FIFO or a device would not give its bytes
// again to the run), or a file that cannot be opened or read (the run itself reports it).
DocumentPlan PlanDocument(const BatchOptions& options, FileSystem& files);

class BatchPdf : public SizedCaseOutput {
 public:
  // The PDF for `path`, an output of `files` (which must outlive it), of the run of
  // `options`, made when the run opens it. `defaults` fills the boxes a case file does not;
  // its date, when empty, is the plan's, else today's. Every page says which of the plan's
  // pages it is. A text of the title block cut to its box is a warning on `messages` as
  // "INPUT:LINE: ...", `input` the case file's name.
  BatchPdf(FileSystem& files, std::string path, TitleBlock defaults, BatchOptions options,
           std::string input, ByteSink* messages);
  // The same with its plan known already (the cases are not in a file to read through).
  BatchPdf(FileSystem& files, std::string path, TitleBlock defaults, DocumentPlan plan,
           std::string input, ByteSink* messages);

  RunFile File() const override { return {"the PDF", path_, true}; }
  // Plans the document (PlanDocument) and starts it. False with *error ("PATH: why") when
  // the font is missing or the file cannot be made; nothing is left behind then.
  bool Open(std::string* error) override;
  bool Add(const CaseResult& result, std::string* error) override;
  void SetMessages(ByteSink* messages) override { messages_ = messages; }
  bool ReaderGone() const override { return writer_ && writer_->ReaderGone(); }
  // Fails too when the document did not get the pages its plan said (the case file changed
  // while the run read it), since every page states the count.
  bool Finish(std::string* error) override;
  bool Commit(std::string* error) override;
  bool Revert(std::string* error) override;

 private:
  FileSystem& files_;
  std::string path_;
  std::unique_ptr<PdfWriter> writer_;
  TitleBlock defaults_;  // with the plan's page count, and the number of the next page
  BatchOptions options_;
  std::optional<DocumentPlan> plan_;  // the plan given, else made by Open
  std::string input_;
  ByteSink* messages_;
  std::string first_tag_;  // the TAG of the first page, for the document's title
};

}  // namespace orifice
