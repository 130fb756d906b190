/*
 * Decides whether a Host or Origin header names this server. An origin loses its scheme and then
 * takes the same path as a Host header: split into host and port, compare the port, then match the
 * host with localhost, the address listened on or, for a wildcard address, the shape of an IP
 * literal. No name is looked up and nothing is kept between calls.
 */
#include "web/own_host.h"

#include <charconv>

#include "web/http_message.h"

namespace orifice {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Four decimal numbers 0 to 255 between dots.
bool IsIpv4Literal(std::string_view s) {
  for (int part = 0; part < 4; ++part) {
    size_t digits = 0;
    while (digits < s.size() && IsDigit(s[digits])) ++digits;
    // At most three digits reach from_chars, so the number cannot overflow and the call's result
    // needs no check.
    if (digits == 0 || digits > 3) return false;
    int value = 0;
    std::from_chars(s.data(), s.data() + digits, value);
    if (value > 255) return false;
    s.remove_prefix(digits);
    if (part < 3) {
      if (s.empty() || s[0] != '.') return false;
      s.remove_prefix(1);
    }
  }
  // Text left after the fourth number, as in 1.2.3.4.5, makes it no address.
  return s.empty();
}

// Hex digits, colons and dots (an IPv4 tail): the text between the brackets of an IPv6 host.
bool IsIpv6Literal(std::string_view s) {
  if (s.find(':') == std::string_view::npos) return false;
  for (char c : s) {
    bool hex = IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex && c != ':' && c != '.') return false;
  }
  return true;
}

// The host of `host_header` as written (an IPv6 address without its brackets) and its port;
// false for a text that is no host[:port].
bool SplitHost(std::string_view text, std::string_view* host, bool* ipv6, int* port) {
  std::string_view rest;
  *ipv6 = !text.empty() && text[0] == '[';
  if (*ipv6) {
    size_t close = text.find(']');
    if (close == std::string_view::npos) return false;
    *host = text.substr(1, close - 1);
    rest = text.substr(close + 1);
  } else {
    // The first colon ends the host, so an unbracketed ::1:8155 gives an empty host and is refused
    // below.
    size_t colon = text.find(':');
    *host = text.substr(0, colon);
    rest = colon == std::string_view::npos ? std::string_view() : text.substr(colon);
  }
  if (host->empty()) return false;
  if (rest.empty()) {
    *port = 80;
    return true;
  }
  // The size counts the colon, which leaves one to five digits: at most 99999, which fits an int.
  if (rest[0] != ':' || rest.size() < 2 || rest.size() > 6) return false;
  rest.remove_prefix(1);
  for (char c : rest) {
    if (!IsDigit(c)) return false;
  }
  std::from_chars(rest.data(), rest.data() + rest.size(), *port);
  return true;
}

}  // namespace

bool IsWildcardAddress(std::string_view host) { return host == "0.0.0.0" || host == "::"; }

bool IsOwnHost(std::string_view host_header, const ListenAddress& address) {
  std::string_view host;
  bool ipv6 = false;
  int port = 0;
  if (!SplitHost(host_header, &host, &ipv6, &port) || port != address.port) return false;
  if (!ipv6 && SameAsciiText(host, "localhost")) return true;
  if (SameAsciiText(host, address.host)) return ipv6 == (address.host.find(':') != std::string::npos);
  if (address.host == "0.0.0.0") return !ipv6 && IsIpv4Literal(host);
  if (address.host == "::") return ipv6 ? IsIpv6Literal(host) : IsIpv4Literal(host);
  return false;
}

bool IsOwnOrigin(std::string_view origin, const ListenAddress& address) {
  constexpr std::string_view kScheme = "http://";
  if (origin.size() <= kScheme.size() || !SameAsciiText(origin.substr(0, kScheme.size()), kScheme)) {
    return false;
  }
  return IsOwnHost(origin.substr(kScheme.size()), address);
}

}  // namespace orifice
