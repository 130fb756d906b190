/*
 * Adapts the batch's case reader and result writers to the web's interfaces. Uploaded bytes pass
 * through an in-memory input to the reader, which hands out one record for each Next; results go
 * through a forwarding writer to the caller's sink. BatchCaseFiles itself keeps nothing between
 * calls, so each stream or writer stands alone.
 */
#include "app/web_ports.h"

#include <algorithm>
#include <cstring>

#include "batch/case_reader.h"
#include "batch/result_writer.h"

namespace orifice {
namespace {

// The bytes of a request body as the file a case reader reads.
class BytesInput : public InputFile {
 public:
  explicit BytesInput(std::string_view bytes) : rest_(bytes) {}
  // Hands out the next piece and drops it from the front of rest_: 10 bytes read through a 4-byte
  // buffer come as 4, 4 and 2, then kEnd. At the end *got is left untouched.
  ReadStatus Read(std::span<char> buffer, size_t* got, std::string*) override {
    if (rest_.empty()) return ReadStatus::kEnd;
    *got = std::min(buffer.size(), rest_.size());
    std::memcpy(buffer.data(), rest_.data(), *got);
    rest_.remove_prefix(*got);
    return ReadStatus::kBytes;
  }

 private:
  // A view, not a copy: the request body must outlive the stream.
  std::string_view rest_;
};

class BatchCaseStream : public CaseStream {
 public:
  explicit BatchCaseStream(std::string_view bytes) : input_(bytes) {}
  // Must return true before Next is called, which uses reader_ unchecked.
  bool Open(const CaseReaderOptions& options, CaseError* error) {
    reader_ = OpenCaseReader(input_, options, error);
    return reader_ != nullptr;
  }
  Status Next(CaseRecord* record, CaseError* error) override {
    switch (reader_->Next(record, error)) {
      case CaseReader::Status::kRecord: return Status::kRecord;
      case CaseReader::Status::kError: return Status::kError;
      case CaseReader::Status::kEnd: break;
    }
    return Status::kEnd;
  }

 private:
  // Declared before reader_, so it is destroyed after the reader opened on it.
  BytesInput input_;
  std::unique_ptr<CaseReader> reader_;
};

class BatchResultsWriter : public ResultsWriter {
 public:
  explicit BatchResultsWriter(std::unique_ptr<ResultWriter> writer) : writer_(std::move(writer)) {}
  void Begin() override { writer_->Begin(); }
  void Write(const CaseResult& result) override { writer_->Write(result); }
  void End() override { writer_->End(); }

 private:
  std::unique_ptr<ResultWriter> writer_;
};

}  // namespace

std::unique_ptr<CaseStream> BatchCaseFiles::Open(std::string_view bytes, CaseFileFormat format,
                                                 TextEncoding encoding, CaseError* error) {
  CaseReaderOptions options;
  // Delimiter, decimal comma and header line keep the reader's defaults.
  switch (format) {
    case CaseFileFormat::kCsv: options.format = CaseFormat::kCsv; break;
    case CaseFileFormat::kJson: options.format = CaseFormat::kJson; break;
    case CaseFileFormat::kJsonLines: options.format = CaseFormat::kJsonLines; break;
  }
  options.encoding = encoding;
  auto stream = std::make_unique<BatchCaseStream>(bytes);
  if (!stream->Open(options, error)) return nullptr;
  return stream;
}

std::unique_ptr<ResultsWriter> BatchCaseFiles::NewWriter(ResultsFileFormat format, ByteSink* sink) {
  ResultFormat batch_format = ResultFormat::kCsv;
  switch (format) {
    case ResultsFileFormat::kCsv: batch_format = ResultFormat::kCsv; break;
    case ResultsFileFormat::kJson: batch_format = ResultFormat::kJson; break;
    case ResultsFileFormat::kJsonLines: batch_format = ResultFormat::kJsonLines; break;
  }
  // The same CSV encoding as BatchOptions' default.
  return std::make_unique<BatchResultsWriter>(
      NewResultWriter(batch_format, CsvEncoding::kUtf8WithBom, sink));
}

}  // namespace orifice
