#include "app/batch_pdf.h"

#include <stdio.h>
#include <time.h>

#include "batch/case_reader.h"
#include "records/message_text.h"
#include "records/size_record.h"

namespace orifice {
namespace {

std::string Today() {
  time_t now = time(nullptr);
  struct tm local {};
  localtime_r(&now, &local);
  char text[16];
  strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

}  // namespace

DocumentPlan PlanDocument(const BatchOptions& options, FileSystem& files) {
  DocumentPlan plan;
  if (options.input == "-") return plan;
  // Read twice only when it gives its bytes again.
  if (files.Identify(options.input).kind != FileIdentity::Kind::kRegular) return plan;
  std::string why;
  std::unique_ptr<InputFile> input = files.OpenInput(options.input, &why);
  if (!input) return plan;
  CaseError error;
  std::unique_ptr<CaseReader> reader = OpenCaseReader(*input, BatchReaderOptions(options), &error);
  if (!reader) return plan;
  // Sized as the run sizes it: a record gets a page when it is sized (RunBatch's test).
  CaseResult result;
  int pages = 0;
  while (true) {
    const CaseReader::Status status = reader->Next(&result.record, &error);
    if (status == CaseReader::Status::kEnd) break;
    if (status == CaseReader::Status::kError) continue;
    if (result.record.date > plan.date) plan.date = result.record.date;  // ISO dates sort
    SizeRecord(&result);
    if (result.ok) ++pages;
  }
  plan.pages = pages;
  return plan;
}

BatchPdf::BatchPdf(FileSystem& files, std::string path, TitleBlock defaults,
                   BatchOptions options, std::string input, ByteSink* messages)
    : files_(files), path_(std::move(path)), defaults_(std::move(defaults)),
      options_(std::move(options)), input_(std::move(input)), messages_(messages) {}

BatchPdf::BatchPdf(FileSystem& files, std::string path, TitleBlock defaults, DocumentPlan plan,
                   std::string input, ByteSink* messages)
    : files_(files), path_(std::move(path)), defaults_(std::move(defaults)),
      plan_(std::move(plan)), input_(std::move(input)), messages_(messages) {}

bool BatchPdf::Open(std::string* error) {
  writer_ = PdfWriter::Create(files_, path_, error);
  if (!writer_) {
    *error = path_ + ": " + *error;
    return false;
  }
  const DocumentPlan plan = plan_ ? *plan_ : PlanDocument(options_, files_);
  // The defaults fitted to their boxes once, and reported once: not again on every page.
  std::vector<TextCut> cuts;
  FitTitleBlock(&defaults_, &cuts);
  for (const TextCut& cut : cuts) {
    std::string option = "--" + cut.field;
    for (char& c : option) c = c == '_' ? '-' : c;
    messages_->Append("orifice batch: the PDF's title block cuts " + option + " " +
                      QuotedForMessage(cut.text) + " (" + std::to_string(cut.columns) +
                      " columns) to the " + std::to_string(cut.room) + " of its box\n");
  }
  // One date for the pages that give none: the option's, else the case file's latest.
  if (defaults_.date.empty()) defaults_.date = plan.date.empty() ? Today() : plan.date;
  defaults_.pages = plan.pages;
  defaults_.page = 0;
  return true;
}

bool BatchPdf::Add(const CaseResult& result, std::string* error) {
  ++defaults_.page;
  const PageContent page = CasePageContent(result, defaults_);
  if (!writer_->AddPage(page, error)) {
    --defaults_.page;
    *error = path_ + ": the page of line " + std::to_string(result.line) + ": " + *error;
    return false;
  }
  if (writer_->pages() == 1) first_tag_ = result.record.tag;
  for (const TextCut& cut : page.cuts) {
    messages_->Append(input_ + ":" + std::to_string(result.line) + ": the PDF's title block cuts " +
                      cut.field + " " + QuotedForMessage(cut.text) + " (" + std::to_string(cut.columns) +
                      " columns) to the " + std::to_string(cut.room) + " of its box\n");
  }
  return true;
}

bool BatchPdf::Finish(std::string* error) {
  if (defaults_.pages > 0 && writer_->pages() != defaults_.pages) {
    *error = path_ + ": the case file changed while it was read: the pages say " +
             std::to_string(defaults_.pages) + " pages, the document has " +
             std::to_string(writer_->pages());
    return false;
  }
  writer_->SetTitle(DocumentTitle(first_tag_, writer_->pages()));
  if (!writer_->Finish(error)) {
    *error = path_ + ": " + *error;
    return false;
  }
  return true;
}

bool BatchPdf::Commit(std::string* error) {
  if (!writer_->Commit(error)) {
    *error = path_ + ": " + *error;
    return false;
  }
  return true;
}

bool BatchPdf::Revert(std::string* error) {
  if (!writer_->Revert(error)) {
    *error = path_ + ": " + *error;
    return false;
  }
  return true;
}

}  // namespace orifice
