#include "app/batch_pdf.h"

#include <stdio.h>
#include <time.h>


namespace orifice {
namespace {

// The document's title names the TAG numbers of its sheets; a very long run names the first
// of them and says there are more.
constexpr size_t kMaxTitleBytes = 2000;

std::string Today() {
  time_t now = time(nullptr);
  struct tm local {};
  localtime_r(&now, &local);
  char text[16];
  strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

}  // namespace

std::unique_ptr<BatchPdf> BatchPdf::Create(FileSystem& files, const std::string& path,
                                           TitleBlock defaults, std::string* error) {
  std::unique_ptr<PdfWriter> writer = PdfWriter::Create(files, path, error);
  if (!writer) {
    *error = path + ": " + *error;
    return nullptr;
  }
  if (defaults.date.empty()) defaults.date = Today();
  return std::unique_ptr<BatchPdf>(new BatchPdf(path, std::move(writer), std::move(defaults)));
}

bool BatchPdf::Add(const CaseResult& result, std::string* error) {
  if (!writer_->AddPage(CasePageContent(result, defaults_), error)) {
    *error = "the PDF page: " + *error;
    return false;
  }
  if (title_.size() < kMaxTitleBytes && !result.record.tag.empty()) {
    if (!title_.empty()) title_ += ", ";
    title_ += result.record.tag;
    if (title_.size() >= kMaxTitleBytes) title_ += ", ...";
    writer_->SetTitle(title_);
  }
  return true;
}

bool BatchPdf::Finish(std::string* error) {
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

}  // namespace orifice
