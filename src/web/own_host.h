// Whether a request is meant for this server: its Host header (a page of another site that a
// DNS name re-pointed at 127.0.0.1 sends that site's name: DNS rebinding) and the Origin of a
// page that posts to it (a page of another site posting across: request forgery).
#pragma once

#include <string>
#include <string_view>

namespace orifice {

// The address the server listens on, as given ("127.0.0.1", "::1", "0.0.0.0", "::"), and
// its port.
struct ListenAddress {
  std::string host;
  int port = 0;
};

// True for 0.0.0.0 and ::, every address of the machine.
bool IsWildcardAddress(std::string_view host);

// True when `host_header` ("127.0.0.1:8155", "localhost:8155", "[::1]:8155") names this
// server: the host is "localhost" or the address listened on (ASCII case ignored), or, when
// listening on every address, any IP address literal (a rebinding page always comes by a
// name, never by an address); and the port is the one listened on (a Host without a port
// means 80).
bool IsOwnHost(std::string_view host_header, const ListenAddress& address);

// True when `origin` ("http://localhost:8155") is that of a page of this server: "http://"
// and a host that IsOwnHost accepts.
bool IsOwnOrigin(std::string_view origin, const ListenAddress& address);

}  // namespace orifice
