/*
 * Builds the JSON and error responses on one shared set of headers. An error is written as JSON
 * text first and then passed through JsonResponse, so it gets the same type and headers as an
 * answer.
 */
#include "web/responses.h"

#include <utility>

#include "records/result_json.h"

namespace orifice {

void AddStandardHeaders(HttpResponse* response) {
  response->SetHeader("Content-Security-Policy", std::string(kContentSecurityPolicy));
  response->SetHeader("X-Content-Type-Options", "nosniff");
  response->SetHeader("Referrer-Policy", "no-referrer");
  response->SetHeader("X-Frame-Options", "DENY");
  response->SetHeader("Cross-Origin-Opener-Policy", "same-origin");
  response->SetHeader("Cross-Origin-Resource-Policy", "same-origin");
  response->SetHeader("Cache-Control", "no-store");
}

HttpResponse JsonResponse(int status, std::string json) {
  HttpResponse response;
  response.status = status;
  response.SetHeader("Content-Type", "application/json");
  response.body = std::move(json);
  AddStandardHeaders(&response);
  return response;
}

HttpResponse ErrorResponse(int status, std::string_view field, std::string_view message,
                           std::optional<size_t> line) {
  std::string json = "{\"error\":{\"status\":" + std::to_string(status) + ",\"field\":";
  // AppendJsonString writes the quotes itself, so null can stand here bare. Without a line number
  // the "line" key is left out instead of being null.
  if (field.empty()) {
    json += "null";
  } else {
    AppendJsonString(field, &json);
  }
  if (line) json += ",\"line\":" + std::to_string(*line);
  json += ",\"message\":";
  // The message can quote text from the request, so it must be written as a JSON string and not
  // pasted in.
  AppendJsonString(message, &json);
  json += "}}";
  return JsonResponse(status, std::move(json));
}

}  // namespace orifice
