// What the web front end needs from the whole-file jobs of the other front ends, declared
// here and given to it by the program (src/app/web_ports.h, src/app/web_pdf.h), so that the
// web reads an uploaded case file exactly as `orifice batch` reads one, writes its results
// files with the batch's own writers and makes the batch's own PDF pages, without including
// either front end.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/byte_sink.h"
#include "platform/encoding_bytes.h"
#include "records/case_record.h"
#include "records/case_result.h"
#include "records/page_content.h"

namespace orifice {

enum class CaseFileFormat { kCsv, kJson, kJsonLines };
enum class ResultsFileFormat { kCsv, kJson, kJsonLines };

// The records of one case file, in file order.
class CaseStream {
 public:
  virtual ~CaseStream() = default;
  enum class Status { kRecord, kError, kEnd };
  // kRecord fills *record, kError fills *error (a record that cannot be used; the next call
  // goes on after it), kEnd when the file is done. Every record gets one kRecord or kError.
  virtual Status Next(CaseRecord* record, CaseError* error) = 0;
};

// A results file written record by record (CSV in UTF-8 with its byte order mark, a JSON
// array, JSON Lines), as `orifice batch -o` writes it.
class ResultsWriter {
 public:
  virtual ~ResultsWriter() = default;
  virtual void Begin() = 0;
  // A writer may hold bytes back; the sink has every byte only after End.
  virtual void Write(const CaseResult& result) = 0;
  virtual void End() = 0;
};

class CaseFiles {
 public:
  virtual ~CaseFiles() = default;
  // A reader of the case file `bytes` (which must outlive it) in `format` and `encoding`
  // (kDetect: as the batch decides it). Null with *error for a file that cannot be used at
  // all (a header naming an unknown column, a UTF-16 file, ...).
  virtual std::unique_ptr<CaseStream> Open(std::string_view bytes, CaseFileFormat format,
                                           TextEncoding encoding, CaseError* error) = 0;
  // A results writer sending its bytes to `sink` (which must outlive it).
  virtual std::unique_ptr<ResultsWriter> NewWriter(ResultsFileFormat format, ByteSink* sink) = 0;
};

// One PDF of sheets being made: one page a sized case, as `orifice batch --pdf` makes them.
class PdfDocument {
 public:
  virtual ~PdfDocument() = default;
  // Adds the page of a sized (ok) result; false with *error when it cannot.
  virtual bool Add(const CaseResult& result, std::string* error) = 0;
  // Completes the document into *pdf; false with *error (a document without pages, say).
  virtual bool Finish(std::string* pdf, std::string* error) = 0;
};

// What a document's pages share, known before the first is drawn, as the batch plans its
// PDF: the pages it will have (the sized cases) and the latest date of the case file's date
// column (empty when none).
struct PdfPlan {
  int pages = 0;
  std::string date;
};

class PdfSheets {
 public:
  virtual ~PdfSheets() = default;
  // Starts a document whose title blocks take `defaults` where a case gives none (the date,
  // when empty too, is the plan's, else today's); every page says which of plan.pages it is.
  // Null with *error when no PDF can be made (the font is missing). May be called from
  // several threads; documents are made one at a time, so a call may wait for the document
  // before it to be finished or dropped.
  virtual std::unique_ptr<PdfDocument> Start(const TitleBlock& defaults, const PdfPlan& plan,
                                             std::string* error) = 0;
};

}  // namespace orifice
