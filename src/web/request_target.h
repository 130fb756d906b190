// The target of a request: its path and its query parameters, percent-decoded.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orifice {

struct RequestTarget {
  std::string path;  // as sent: "/api/v1/batch" (never decoded: the server's paths are ASCII)
  std::vector<std::pair<std::string, std::string>> parameters;  // in order, decoded
};

// Reads an origin-form target ("/path?name=value&..."): '+' is a blank and %XX a byte in a
// parameter's name and value, which must then be UTF-8. False for a target that does not
// begin with "/", a bad %-escape or a parameter that is not UTF-8.
bool ParseRequestTarget(std::string_view target, RequestTarget* out);

// A media type as a Content-Type header gives it: "text/csv; charset=Shift_JIS".
struct MediaType {
  std::string type;     // "text/csv", in lower case
  std::string charset;  // "shift_jis", in lower case; empty when not given
};

// False for a header that holds no type/subtype.
bool ParseMediaType(std::string_view header, MediaType* out);

}  // namespace orifice
