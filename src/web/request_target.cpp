/*
 * Splits a request target into its path and decoded parameters, and a Content-Type header into
 * type and charset. Both parsers reset their output first, then cut views from the input and copy
 * out the pieces they keep. A target refused midway leaves the path and earlier parameters filled
 * in, so the output counts only after true.
 */
#include "web/request_target.h"

#include "platform/encoding_bytes.h"

namespace orifice {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// UTF-8 is checked on the whole decoded text, since one character may span several escapes: %C3%A9
// is two bytes but one character.
bool Decode(std::string_view text, std::string* out) {
  out->clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out->push_back(' ');
    } else if (text[i] == '%') {
      // Both digits must be there: for "%4", i is 0 and 0 + 2 reaches the size 2, so it is
      // refused.
      if (i + 2 >= text.size()) return false;
      int high = HexValue(text[i + 1]), low = HexValue(text[i + 2]);
      if (high < 0 || low < 0) return false;
      out->push_back(static_cast<char>(high * 16 + low));
      i += 2;
    } else {
      out->push_back(text[i]);
    }
  }
  return IsValidUtf8(*out);
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

bool ParseRequestTarget(std::string_view target, RequestTarget* out) {
  *out = RequestTarget{};
  if (target.empty() || target[0] != '/') return false;
  size_t question = target.find('?');
  out->path = target.substr(0, question);
  if (question == std::string_view::npos) return true;
  std::string_view query = target.substr(question + 1);
  while (!query.empty()) {
    size_t amp = query.find('&');
    // Pairs are cut before decoding, so an escaped %26 or %3D stays part of a name or value.
    std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    if (pair.empty()) continue;
    size_t equals = pair.find('=');
    std::string name, value;
    // Without '=' the whole pair is the name and the value stays empty.
    if (!Decode(pair.substr(0, equals), &name)) return false;
    if (equals != std::string_view::npos && !Decode(pair.substr(equals + 1), &value)) return false;
    out->parameters.emplace_back(std::move(name), std::move(value));
  }
  return true;
}

bool ParseMediaType(std::string_view header, MediaType* out) {
  *out = MediaType{};
  size_t semicolon = header.find(';');
  std::string_view type = Trim(header.substr(0, semicolon));
  size_t slash = type.find('/');
  // A slash at either end means the type or the subtype is empty.
  if (slash == std::string_view::npos || slash == 0 || slash + 1 == type.size()) return false;
  out->type = Lower(type);
  while (semicolon != std::string_view::npos) {
    // The position counts from the start of the shortened header, so it is found anew after each
    // cut.
    header.remove_prefix(semicolon + 1);
    semicolon = header.find(';');
    std::string_view parameter = Trim(header.substr(0, semicolon));
    size_t equals = parameter.find('=');
    if (equals == std::string_view::npos) continue;
    if (Lower(Trim(parameter.substr(0, equals))) != "charset") continue;
    std::string_view value = Trim(parameter.substr(equals + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    // When charset is given more than once, the last one stays.
    out->charset = Lower(value);
  }
  return true;
}

}  // namespace orifice
