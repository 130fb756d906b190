// A request and a response of the local web server, as plain data: the API answers one with
// the other (web/web_api.h) and knows no socket; the server (web/http_server.h) carries them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orifice {

struct HttpHeader {
  std::string name;  // as sent; compared with ASCII case ignored
  std::string value;
};

// True when `a` and `b` are the same text with ASCII case ignored.
bool SameAsciiText(std::string_view a, std::string_view b);

struct HttpRequest {
  std::string method;  // "GET", "POST", ... as sent (methods are case-sensitive)
  std::string target;  // "/api/v1/batch?format=csv"
  std::vector<HttpHeader> headers;
  std::string body;    // empty while only the head has been read

  // The value of the first header named `name`, or null when there is none.
  const std::string* Header(std::string_view name) const;
};

// A body sent as it is made (chunked): each call appends the next piece to *piece (which may
// stay empty) and returns false when that was the last. Called on one thread at a time.
using BodyStream = std::function<bool(std::string* piece)>;

struct HttpResponse {
  int status = 200;
  std::vector<HttpHeader> headers;  // Content-Type and the rest; no Content-Length
  std::string body;
  BodyStream stream;  // when set, the body is the stream's and `body` is empty

  void SetHeader(std::string name, std::string value);
  const std::string* Header(std::string_view name) const;
};

}  // namespace orifice
