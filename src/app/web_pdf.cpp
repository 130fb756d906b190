#include "app/web_pdf.h"

#include <utility>

#include "app/batch_pdf.h"

namespace orifice {
namespace {

// The name the document is made under; it is never a file.
constexpr char kDocumentName[] = "sheets.pdf";

// An output kept in memory, its bytes handed to *committed by Commit.
class MemoryOutput : public OutputFile {
 public:
  MemoryOutput(std::string name, std::string* committed) : name_(std::move(name)), committed_(committed) {}
  void Append(std::string_view bytes) override { bytes_.append(bytes); }
  std::string WriteError() const override { return {}; }
  bool Finish(std::string*) override { return true; }
  bool Commit(std::string*) override {
    *committed_ = std::move(bytes_);
    return true;
  }
  const std::string& name() const override { return name_; }

 private:
  std::string name_;
  std::string* committed_;
  std::string bytes_;
};

// A file system whose only files are the outputs it is asked for, in memory.
class MemoryFiles : public FileSystem {
 public:
  explicit MemoryFiles(std::string* committed) : committed_(committed) {}
  std::unique_ptr<InputFile> OpenInput(const std::string&, std::string* error) override {
    *error = "No such file or directory";
    return nullptr;
  }
  std::unique_ptr<InputFile> StandardInput() override { return nullptr; }
  std::unique_ptr<OutputFile> CreateOutput(const std::string& path, std::string*) override {
    return std::make_unique<MemoryOutput>(path, committed_);
  }
  std::unique_ptr<OutputFile> StandardOutput() override { return nullptr; }
  FileIdentity Identify(const std::string&) override { return {}; }
  FileIdentity IdentifyStandardInput() override { return {}; }
  FileIdentity IdentifyStandardOutput() override { return {}; }

 private:
  std::string* committed_;
};

class MemoryPdf : public PdfDocument {
 public:
  explicit MemoryPdf(std::unique_lock<std::mutex> lock) : lock_(std::move(lock)), files_(&bytes_) {}
  bool Start(const TitleBlock& defaults, const PdfPlan& plan, std::string* error) {
    pdf_ = std::make_unique<BatchPdf>(files_, kDocumentName, defaults,
                                      DocumentPlan{plan.pages, plan.date}, "the case file",
                                      &messages_);
    return pdf_->Open(error);
  }
  bool Add(const CaseResult& result, std::string* error) override { return pdf_->Add(result, error); }
  bool Finish(std::string* pdf, std::string* error) override {
    if (!pdf_->Finish(error) || !pdf_->Commit(error)) return false;
    *pdf = std::move(bytes_);
    return true;
  }

 private:
  std::unique_lock<std::mutex> lock_;  // held while the document is made
  std::string bytes_;                  // the document, once committed
  MemorySink messages_;                // the texts cut to their boxes, dropped
  MemoryFiles files_;
  std::unique_ptr<BatchPdf> pdf_;
};

}  // namespace

std::unique_ptr<PdfDocument> BatchPdfSheets::Start(const TitleBlock& defaults, const PdfPlan& plan,
                                                   std::string* error) {
  auto document = std::make_unique<MemoryPdf>(std::unique_lock<std::mutex>(one_at_a_time_));
  if (!document->Start(defaults, plan, error)) return nullptr;
  return document;
}

}  // namespace orifice
