// The API and the page of `orifice serve`, as a function from a request to its response: the
// routes, the checks that keep the server to its own pages (Host, Origin, types, sizes), and
// the answers, sized with the records layer and written with the batch's own writers (through
// web/ports.h). No socket here: web/http_server.h carries the requests.
//
//   GET  /                      the page (and /app.js, /app.css, /favicon.svg)
//   GET  /api/v1/info           the program, whether it makes PDF, the body limit
//   GET  /api/v1/template       the columns of a case file and the example case (JSON)
//   GET  /api/v1/template.csv   the template file of `orifice batch --template`
//   GET  /api/v1/materials      the material catalogue
//   POST /api/v1/size           one case (JSON) -> its result, its sheet and its page blocks
//   POST /api/v1/batch          a case file -> results, streamed (?format=jsonl|json|csv)
//   POST /api/v1/sheets         a case file -> the calculation sheets as the printer gets them
//   POST /api/v1/pdf            a case file -> the PDF of `orifice batch --pdf`
//
// docs/web-api.md describes each one, its answers and its errors.
#pragma once

#include <atomic>
#include <cstddef>
#include <optional>

#include "web/http_message.h"
#include "web/own_host.h"
#include "web/ports.h"

namespace orifice {

// The largest request body the server takes: an instrument index of some 100 000 cases.
inline constexpr size_t kBodyLimit = 32 * 1024 * 1024;

class WebApi {
 public:
  // `case_files` must outlive the API; `pdf_sheets` too, or null for a build without PDF.
  WebApi(ListenAddress address, CaseFiles* case_files, PdfSheets* pdf_sheets)
      : address_(std::move(address)), case_files_(case_files), pdf_sheets_(pdf_sheets) {}

  // The refusal of a request from its head alone (method, target, headers), before its body
  // is read: a Host that is not this server (400), an unknown path (404), a method the path
  // does not take (405, with Allow), an Origin of another site on a POST (403), a parameter
  // the path does not take (400), a body of the wrong type (415) or over kBodyLimit by its
  // Content-Length (413). Nothing for a request that may go on.
  std::optional<HttpResponse> Refusal(const HttpRequest& head) const;

  // True for a request answered in a moment, whatever its body: the page's files, the
  // catalogues and one case (whose reading stops at 1 MiB); false for a case file's results,
  // sheets and PDF, which take as long as the file is. The server makes the quick answers on
  // the connection's own thread and the others on its workers.
  bool IsQuick(const HttpRequest& head) const;

  // The response to `request`, its refusal included. HEAD is answered as GET (the server
  // then sends the head only). Any number of threads may call this at once.
  HttpResponse Respond(HttpRequest request) const;

  const ListenAddress& address() const { return address_; }

  // From any thread, when the server stops and cuts what is still under way: an answer being
  // made that takes long (the PDF of an index) gives up at its next case with 503, so that its
  // worker is free at once. For good: every later one gives up too.
  void Cancel() { cancelled_ = true; }

 private:
  ListenAddress address_;
  CaseFiles* case_files_;
  PdfSheets* pdf_sheets_;
  std::atomic<bool> cancelled_{false};
};

}  // namespace orifice
