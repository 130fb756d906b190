/*
 * Turns a request into a response in two stages. ReadHead checks the head and fills a Head with
 * the route, parameters and body type, or gives the refusal; Respond then switches on the route.
 * Bodies with cases go through CaseFileBody, which owns the bytes and a SizedCases reading them.
 * Batch results and sheets are sized while they are sent, so their status is settled before the
 * first case is read; a PDF is finished in memory first, so a late failure can still change its
 * status. Handlers share no changing state but the cancel flag.
 */
#include "web/web_api.h"

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "console/record_device.h"
#include "fields/iso_date.h"
#include "platform/byte_sink.h"
#include "report/program_version.h"
#include "report/sheet_page.h"
#include "web/catalogue_answers.h"
#include "web/page_files.h"
#include "web/request_target.h"
#include "web/responses.h"
#include "web/size_answer.h"
#include "web/sized_cases.h"

namespace orifice {
namespace {

enum class Route { kPage, kInfo, kTemplate, kTemplateCsv, kMaterials, kSize, kBatch, kSheets, kPdf };

// What a POST takes as its body.
enum class Body { kNone, kJsonCase, kCaseFile };

// The PDF's title block, named as the batch's options name it (--prepared-by: prepared_by).
constexpr std::string_view kTitleParameters[] = {"client",      "project",    "title",
                                                 "document",    "revision",   "date",
                                                 "prepared_by", "checked_by", "approved_by"};
constexpr std::string_view kFormatParameter[] = {"format"};

// An empty parameter list means that any parameter is refused. The spans point at the constant
// arrays above, which live as long as the program.
struct RouteEntry {
  std::string_view path;
  Route route;
  Body body;  // kNone: GET (and HEAD)
  std::span<const std::string_view> parameters;
};

constexpr RouteEntry kRoutes[] = {
    {"/api/v1/info", Route::kInfo, Body::kNone, {}},
    {"/api/v1/template", Route::kTemplate, Body::kNone, {}},
    {"/api/v1/template.csv", Route::kTemplateCsv, Body::kNone, {}},
    {"/api/v1/materials", Route::kMaterials, Body::kNone, {}},
    {"/api/v1/size", Route::kSize, Body::kJsonCase, {}},
    {"/api/v1/batch", Route::kBatch, Body::kCaseFile, kFormatParameter},
    {"/api/v1/sheets", Route::kSheets, Body::kCaseFile, {}},
    {"/api/v1/pdf", Route::kPdf, Body::kCaseFile, kTitleParameters},
};

// The route of `path`: one of kRoutes, or a file of the page.
std::optional<RouteEntry> FindRoute(std::string_view path) {
  for (const RouteEntry& entry : kRoutes) {
    if (entry.path == path) return entry;
  }
  // This entry's path is a view of the caller's string, not a copy, so that string must outlive
  // the entry. ReadHead meets this by passing the path held in the same Head; copying or moving a
  // Head would leave the view on the old one.
  if (FindPageFile(path) != nullptr) return RouteEntry{path, Route::kPage, Body::kNone, {}};
  return std::nullopt;
}

// The bytes a streamed body is sent in.
constexpr size_t kPieceBytes = 64 * 1024;

// Whole MiB, rounded down: 33554432 bytes give "32 MiB".
std::string MiB(size_t bytes) { return std::to_string(bytes / (1024 * 1024)) + " MiB"; }

// A Content-Length of at most kBodyLimit (one that is no number is not).
bool IsWithinBodyLimit(std::string_view length) {
  // Twelve digits bound the value to 999999999999, which a 64-bit size_t holds, so the sum below
  // cannot wrap. The limit has only eight digits, so a longer text is refused even if it is all
  // leading zeros.
  if (length.empty() || length.size() > 12) return false;
  size_t value = 0;
  for (char c : length) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<size_t>(c - '0');
  }
  return value <= kBodyLimit;
}

// What a request's body is, from its Content-Type.
struct BodyType {
  CaseFileFormat format = CaseFileFormat::kJson;
  TextEncoding encoding = TextEncoding::kDetect;
};

constexpr std::string_view kCaseFileTypes =
    "text/csv, application/json or application/x-ndjson (JSON Lines)";

// The body type of a POST to `body`, or the 415 that refuses it.
std::optional<HttpResponse> ReadBodyType(const HttpRequest& request, Body body, BodyType* type) {
  const std::string* header = request.Header("Content-Type");
  const std::string_view wanted = body == Body::kJsonCase ? "application/json" : kCaseFileTypes;
  MediaType media;
  if (header == nullptr || !ParseMediaType(*header, &media)) {
    return ErrorResponse(415, "Content-Type", "the body needs a Content-Type: " + std::string(wanted));
  }
  // JSON is taken by both kinds of POST; the other types only where a whole case file is expected.
  if (media.type == "application/json") {
    type->format = CaseFileFormat::kJson;
  } else if (body == Body::kCaseFile && media.type == "text/csv") {
    type->format = CaseFileFormat::kCsv;
  } else if (body == Body::kCaseFile &&
             (media.type == "application/x-ndjson" || media.type == "application/jsonl" ||
              media.type == "application/x-jsonlines")) {
    type->format = CaseFileFormat::kJsonLines;
  } else {
    return ErrorResponse(415, "Content-Type",
                         "a body of type " + media.type + " is not taken here; send " + std::string(wanted));
  }
  const std::string& charset = media.charset;
  // The names are compared in lower case, which works because ParseMediaType has already lowered
  // the charset.
  if (charset.empty()) {
    type->encoding = TextEncoding::kDetect;
  } else if (charset == "utf-8" || charset == "utf8") {
    type->encoding = TextEncoding::kUtf8;
  } else if (charset == "shift_jis" || charset == "shift-jis" || charset == "sjis" ||
             charset == "cp932" || charset == "windows-31j" || charset == "x-sjis") {
    type->encoding = TextEncoding::kCp932;
  } else {
    return ErrorResponse(415, "Content-Type",
                         "the charset " + charset + " is not taken; a case file is UTF-8 or CP932 "
                         "(Shift_JIS), or give none to have it told from the bytes");
  }
  return std::nullopt;
}

// Everything a request's head decides: its route, its parameters and its body's type, or the
// response that refuses it.
struct Head {
  RouteEntry route;
  RequestTarget target;
  BodyType body;
};

// The first check that fails decides the answer, so the order matters: Host, target, path, method,
// Origin, parameters, and last the body's type and length. The parameter and body checks need the
// route found before them. Only the head is read here, so this can run before the body has
// arrived.
std::optional<HttpResponse> ReadHead(const HttpRequest& request, const ListenAddress& address,
                                     Head* head) {
  const std::string* host = request.Header("Host");
  if (host == nullptr) return ErrorResponse(400, "Host", "the request names no Host");
  if (!IsOwnHost(*host, address)) {
    return ErrorResponse(400, "Host",
                         "the Host '" + *host + "' is not this server; open the page at http://localhost:" +
                             std::to_string(address.port) + "/");
  }
  if (!ParseRequestTarget(request.target, &head->target)) {
    return ErrorResponse(400, "", "the request target is not a path with UTF-8 parameters");
  }
  std::optional<RouteEntry> route = FindRoute(head->target.path);
  if (!route) return ErrorResponse(404, "", "there is nothing at " + head->target.path);
  head->route = *route;
  // The method follows from the route: one that takes a body is a POST, the others are GET or
  // HEAD.
  const bool post = route->body != Body::kNone;
  const bool allowed = post ? request.method == "POST" : request.method == "GET" || request.method == "HEAD";
  if (!allowed) {
    HttpResponse refusal = ErrorResponse(
        405, "", head->target.path + " takes " + (post ? "POST" : "GET") + ", not " + request.method);
    // HTTP requires a 405 to list the methods that the path does take.
    refusal.SetHeader("Allow", post ? "POST" : "GET, HEAD");
    return refusal;
  }
  if (post) {
    const std::string* origin = request.Header("Origin");
    // A POST without an Origin passes, since programs other than browsers usually send none. One
    // that is present must be this server's own.
    if (origin != nullptr && !IsOwnOrigin(*origin, address)) {
      return ErrorResponse(403, "Origin", "a page of " + *origin + " may not post to this server");
    }
  }
  // Names are checked one by one, so a repeated parameter is not refused; Parameter() later takes
  // the first.
  for (const auto& [name, value] : head->target.parameters) {
    bool known = false;
    for (std::string_view parameter : route->parameters) known = known || parameter == name;
    if (!known) {
      std::string takes;
      // Joins the accepted names for the message, such as "client, project, title" and so on for
      // the PDF.
      for (std::string_view parameter : route->parameters) takes += (takes.empty() ? "" : ", ") + std::string(parameter);
      return ErrorResponse(400, name, "unknown parameter '" + name + "'; " + head->target.path +
                                          (takes.empty() ? " takes none" : " takes " + takes));
    }
  }
  // The names have passed by now, so "format" can only belong to the batch and "date" only to the
  // PDF, and no route needs to be compared. An empty date is accepted as no date, but an empty
  // format is refused.
  for (const auto& [name, value] : head->target.parameters) {
    if (name == "format" && value != "jsonl" && value != "json" && value != "csv") {
      return ErrorResponse(400, name, "format '" + value + "' is none of jsonl, json and csv");
    }
    if (name == "date" && !value.empty() && !IsIsoDate(value)) {
      return ErrorResponse(400, name, "date '" + value + "' is not a date YYYY-MM-DD");
    }
  }
  if (post) {
    if (std::optional<HttpResponse> refusal = ReadBodyType(request, route->body, &head->body)) return refusal;
    // Only a declared length is checked here; a request without Content-Length passes this step.
    if (const std::string* length = request.Header("Content-Length")) {
      if (!IsWithinBodyLimit(*length)) {
        return ErrorResponse(413, "", "the body is " + *length + " bytes; the server takes at most " +
                                          MiB(kBodyLimit));
      }
    }
  }
  return std::nullopt;
}

// Gives the first value of that name, or null when it is absent. The pointer is into `target` and
// lives only as long as it does.
const std::string* Parameter(const RequestTarget& target, std::string_view name) {
  for (const auto& [parameter, value] : target.parameters) {
    if (parameter == name) return &value;
  }
  return nullptr;
}

HttpResponse Bytes(std::string_view type, std::string body, std::string_view download = {}) {
  HttpResponse response;
  response.SetHeader("Content-Type", std::string(type));
  if (!download.empty()) {
    response.SetHeader("Content-Disposition", "attachment; filename=\"" + std::string(download) + "\"");
  }
  response.body = std::move(body);
  AddStandardHeaders(&response);
  return response;
}

// The body stays empty; the bytes come from calls to `stream`, which puts a piece in its argument
// and returns false with the last one. That last piece can still hold bytes.
HttpResponse Streamed(std::string_view type, std::string_view download, BodyStream stream) {
  HttpResponse response = Bytes(type, "", download);
  response.stream = std::move(stream);
  return response;
}

// The 400 of a case that cannot be sized: its message and the column it is about.
HttpResponse CaseErrorResponse(const CaseResult& result, const SizedCases& cases) {
  // Both arguments must describe the same record, so this has to be called before the next one is
  // read.
  return ErrorResponse(400, cases.error_column(), result.error, result.line);
}

// A case file's body being sized, record after record as its response is sent: the case
// file's bytes, the records and a sink the writer fills; each piece holds what is written.
class CaseFileBody {
 public:
  explicit CaseFileBody(std::string bytes) : bytes_(std::move(bytes)) {}
  // Opens a reader on the body, from its start (again, when called again); false with *error.
  bool Open(CaseFiles& files, const BodyType& type, CaseError* error) {
    // Opening again starts a new SizedCases, so its counts begin at zero. If it fails, the earlier
    // reader stays in place.
    std::unique_ptr<CaseStream> stream = files.Open(bytes_, type.format, type.encoding, error);
    if (!stream) return false;
    cases_ = std::make_unique<SizedCases>(std::move(stream));
    return true;
  }
  SizedCases& cases() { return *cases_; }

 private:
  std::string bytes_;  // the reader's, for as long as it reads
  std::unique_ptr<SizedCases> cases_;
};

// The results file of a case file, streamed: the batch's writer on a sink emptied piece by
// piece.
class ResultsBody {
 public:
  explicit ResultsBody(std::unique_ptr<CaseFileBody> body) : body_(std::move(body)) {}
  // Must run once before the first Next(), which uses the writer made here. The writer keeps a
  // pointer to the sink, so this object must stay where it is; the caller holds it by shared_ptr.
  void Start(CaseFiles& files, ResultsFileFormat format) {
    writer_ = files.NewWriter(format, &sink_);
    writer_->Begin();
  }
  bool Next(std::string* piece) {
    bool more = true;
    // The size is checked between records, so a piece can exceed 64 KiB by what the last record
    // added, and no record is split. Once this has returned false it must not be called again, or
    // the file would be ended twice.
    while (sink_.bytes.size() < kPieceBytes) {
      const CaseResult* result = body_->cases().Next();
      if (result == nullptr) {
        writer_->End();
        more = false;
        break;
      }
      writer_->Write(*result);
    }
    // The swap hands the bytes over without copying and leaves the caller's old piece in the sink,
    // so it must be cleared or those bytes would be sent again.
    piece->swap(sink_.bytes);
    sink_.bytes.clear();
    return more;
  }

 private:
  std::unique_ptr<CaseFileBody> body_;
  MemorySink sink_;
  // Declared after the sink it writes to, so that it is destroyed first.
  std::unique_ptr<ResultsWriter> writer_;
};

// The sheets of a case file, streamed: every sized case's sheet as the printer gets it, one
// after another on one device, and the line end a printer gets at the end of a run.
class SheetsBody {
 public:
  explicit SheetsBody(std::unique_ptr<CaseFileBody> body) : body_(std::move(body)), device_(&sink_) {}
  bool Next(std::string* piece) {
    bool more = true;
    // A failed case adds nothing, so the loop may pass many records before a piece fills. If no
    // case was sized, the output is just what EndLine() writes.
    while (sink_.bytes.size() < kPieceBytes) {
      const CaseResult* result = body_->cases().Next();
      if (result == nullptr) {
        device_.EndLine();
        more = false;
        break;
      }
      if (result->ok) WriteSheetPage(device_, result->sized);
    }
    piece->swap(sink_.bytes);
    sink_.bytes.clear();
    return more;
  }

 private:
  std::unique_ptr<CaseFileBody> body_;
  MemorySink sink_;
  // Built on the address of the sink, which must therefore be declared before it.
  RecordDevice device_;
};

// The program's name goes in unescaped, so that constant must hold no quote or backslash. The
// limit is given in bytes, 33554432.
std::string Info(bool pdf) {
  return "{\"program\":\"" + std::string(kProgramNameAndVersion) + "\",\"api\":\"v1\",\"pdf\":" +
         (pdf ? "true" : "false") + ",\"body_limit\":" + std::to_string(kBodyLimit) + "}";
}

}  // namespace

bool WebApi::IsQuick(const HttpRequest& head) const {
  RequestTarget target;
  // A target that cannot be parsed, like an unknown path below, leads only to a short refusal and
  // so counts as quick.
  if (!ParseRequestTarget(head.target, &target)) return true;
  std::optional<RouteEntry> route = FindRoute(target.path);
  return !route || route->body != Body::kCaseFile;
}

std::optional<HttpResponse> WebApi::Refusal(const HttpRequest& head) const {
  // What was read is dropped. Respond reads the head again, so it does not depend on this having
  // been called.
  Head read;
  return ReadHead(head, address_, &read);
}

HttpResponse WebApi::Respond(HttpRequest request) const {
  Head head;
  if (std::optional<HttpResponse> refusal = ReadHead(request, address_, &head)) return std::move(*refusal);
  const RequestTarget& target = head.target;

  // Moves the request's body into a CaseFileBody and opens it, or gives the 400 for a file that
  // cannot be opened. The request's body is spent afterwards, so each route calls this at most
  // once.
  auto read_cases = [&](std::unique_ptr<CaseFileBody>* body) -> std::optional<HttpResponse> {
    *body = std::make_unique<CaseFileBody>(std::move(request.body));
    CaseError error;
    if (!(*body)->Open(*case_files_, head.body, &error)) {
      return ErrorResponse(400, error.column, error.message, error.line);
    }
    return std::nullopt;
  };

  switch (head.route.route) {
    case Route::kPage: {
      // Not null here: FindRoute gives kPage only for a path that FindPageFile knows.
      const PageFile* file = FindPageFile(target.path);
      return Bytes(file->content_type, std::string(file->bytes));
    }
    case Route::kInfo:
      return JsonResponse(200, Info(pdf_sheets_ != nullptr));
    case Route::kTemplate:
      return JsonResponse(200, TemplateJson());
    case Route::kTemplateCsv:
      return Bytes("text/csv; charset=utf-8", TemplateCsv(), "template.csv");
    case Route::kMaterials:
      return JsonResponse(200, MaterialsJson());

    case Route::kSize: {
      std::unique_ptr<CaseFileBody> body;
      if (std::optional<HttpResponse> refusal = read_cases(&body)) return std::move(*refusal);
      SizedCases& cases = body->cases();
      const CaseResult* result = cases.Next();
      if (result == nullptr) return ErrorResponse(400, "", "the body holds no case");
      if (!result->ok) return CaseErrorResponse(*result, cases);
      // The answer is made before the next call of Next(), which may overwrite what `result`
      // points to. The call is still needed to see whether a second record follows; an unreadable
      // one counts too.
      std::string answer = SizeAnswerJson(*result);
      if (cases.Next() != nullptr) {
        return ErrorResponse(400, "", "the body holds more than one case; " + std::string(head.route.path) +
                                          " sizes one (post a case file to /api/v1/batch)");
      }
      return JsonResponse(200, std::move(answer));
    }

    case Route::kBatch: {
      // These defaults serve both a missing format and "jsonl"; ReadHead has refused anything but
      // the three names.
      ResultsFileFormat format = ResultsFileFormat::kJsonLines;
      std::string_view type = "application/x-ndjson", name = "results.jsonl";
      if (const std::string* value = Parameter(target, "format")) {
        if (*value == "csv") {
          format = ResultsFileFormat::kCsv;
          type = "text/csv; charset=utf-8";
          name = "results.csv";
        } else if (*value == "json") {
          format = ResultsFileFormat::kJson;
          type = "application/json";
          name = "results.json";
        }
      }
      std::unique_ptr<CaseFileBody> body;
      if (std::optional<HttpResponse> refusal = read_cases(&body)) return std::move(*refusal);
      auto results = std::make_shared<ResultsBody>(std::move(body));
      results->Start(*case_files_, format);
      // The lambda shares ownership of the results, so the body, the sink and the writer live on
      // after Respond returns, until the stream is dropped.
      return Streamed(type, name, [results](std::string* piece) { return results->Next(piece); });
    }

    case Route::kSheets: {
      std::unique_ptr<CaseFileBody> body;
      if (std::optional<HttpResponse> refusal = read_cases(&body)) return std::move(*refusal);
      auto sheets = std::make_shared<SheetsBody>(std::move(body));
      return Streamed("text/plain; charset=Shift_JIS", "sheets.prn",
                      [sheets](std::string* piece) { return sheets->Next(piece); });
    }

    case Route::kPdf: {
      if (pdf_sheets_ == nullptr) {
        return ErrorResponse(501, "",
                             "this build makes no PDF sheets (cairo and pango are not part of it); "
                             "print the page's sheet from the browser, or run orifice pdf on Linux");
      }
      TitleBlock title;
      // The order must match kTitleParameters, since the two are paired by index: "title" at 2
      // fills document_title and "document" at 3 fills document_number. A new parameter needs a
      // place in both.
      std::string* boxes[] = {&title.client,      &title.project,         &title.document_title,
                              &title.document_number, &title.revision,    &title.date,
                              &title.prepared_by, &title.checked_by,      &title.approved_by};
      for (size_t i = 0; i < std::size(kTitleParameters); ++i) {
        if (const std::string* value = Parameter(target, kTitleParameters[i])) *boxes[i] = *value;
      }
      std::unique_ptr<CaseFileBody> body;
      if (std::optional<HttpResponse> refusal = read_cases(&body)) return std::move(*refusal);
      // The plan first, as the batch makes it: every page states the count, and the date of
      // the pages without one is the case file's latest.
      PdfPlan plan;
      std::optional<HttpResponse> only_failure;  // the error of a file of one case that failed
      // The first pass sizes every case only to count the pages and find the latest date; the
      // results themselves are not kept, so memory does not grow with the file.
      for (SizedCases& cases = body->cases(); const CaseResult* result = cases.Next();) {
        if (cancelled_) return ErrorResponse(503, "", "the server is stopping");
        // ISO dates sort as texts; a record that could not be read has none.
        plan.date = std::max(plan.date, result->record.date);
        if (result->ok) ++plan.pages;
        // Built at once because the result is valid only until the next call. With two failed
        // records this is set at the first, but the count is then 2 and the general message below
        // is used.
        if (!result->ok && cases.records() == 1) only_failure = CaseErrorResponse(*result, cases);
      }
      if (plan.pages == 0) {
        // One record and no page means that this record failed, so only_failure is set. An empty
        // file has a count of 0 and gets the general message.
        if (body->cases().records() == 1) return std::move(*only_failure);
        return ErrorResponse(400, "", "no case of the file could be sized: a PDF needs one page at least");
      }
      std::string error;
      std::unique_ptr<PdfDocument> document = pdf_sheets_->Start(title, plan, &error);
      if (!document) return ErrorResponse(500, "", "no PDF can be made: " + error);
      CaseError reopen_error;
      // The second pass starts again from the bytes that the body still holds and sizes each case
      // anew, this time adding its page. Failed cases are skipped, as they were in the count.
      if (!body->Open(*case_files_, head.body, &reopen_error)) {
        return ErrorResponse(500, "", "the case file cannot be read again: " + reopen_error.message);
      }
      for (SizedCases& cases = body->cases(); const CaseResult* result = cases.Next();) {
        if (cancelled_) return ErrorResponse(503, "", "the server is stopping");
        if (result->ok && !document->Add(*result, &error)) {
          return ErrorResponse(500, "", "the PDF page of line " + std::to_string(result->line) + ": " + error,
                               result->line);
        }
      }
      std::string pdf;
      if (!document->Finish(&pdf, &error)) return ErrorResponse(500, "", "the PDF: " + error);
      return Bytes("application/pdf", std::move(pdf), "sheets.pdf");
    }
  }
  // Each route returns inside the switch; this return only covers a value outside the enum.
  return ErrorResponse(404, "", "there is nothing at " + target.path);
}

}  // namespace orifice
