// The parts every response of the server shares: the headers that keep a page of the server
// to itself, and errors as JSON.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "web/http_message.h"

namespace orifice {

// The Content-Security-Policy of every response: the page's own scripts, styles and images
// only (no inline script or style, nothing from another site), requests to the server only,
// never framed.
inline constexpr std::string_view kContentSecurityPolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; "
    "connect-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

// Sets the headers every response carries: the policy above, no sniffing of types, no
// referrer, no framing, no sharing with other origins (and no CORS header, ever), no caching.
void AddStandardHeaders(HttpResponse* response);

// A response of `status` whose body is `json` (application/json), with the standard headers.
HttpResponse JsonResponse(int status, std::string json);

// An error: {"error":{"status":400,"field":"dp","line":1,"message":"..."}}, with the
// standard headers. `field` names what the error is about: a column of a case ("dp"), a
// header ("Content-Type"), a parameter ("format"); empty for none (null). `line` is given
// for an error of a case file.
HttpResponse ErrorResponse(int status, std::string_view field, std::string_view message,
                           std::optional<size_t> line = std::nullopt);

}  // namespace orifice
