// The local web server of `orifice serve`: HTTP/1.1 over TCP (Boost.Beast), a pool of threads
// answering requests in parallel with the API (web/web_api.h), limits on every request, and a
// clean stop on SIGINT or SIGTERM.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "web/own_host.h"
#include "web/web_api.h"

namespace orifice {

struct ServerOptions {
  std::string host = "127.0.0.1";  // an IP address: 127.0.0.1, ::1, 0.0.0.0, ...
  int port = 8155;                 // 0: a free port the system picks
  // How many connections are answered at once, and as many case files sized at once besides
  // (threads of their own); 0: one a processor (at least 2).
  int threads = 0;
};

// The limits of a request: the head (request line and headers, all together), the time to
// receive the whole request once the connection is ready for it (an idle connection is
// closed after it too), and the time for each piece of a response to be taken.
inline constexpr size_t kHeadLimit = 16 * 1024;
inline constexpr int kRequestSeconds = 30;
inline constexpr int kWriteSeconds = 30;
// After a stop is asked for, the requests under way get this long to finish; then they are cut.
inline constexpr int kStopSeconds = 10;
// A connection the server ends waits this long for the client to close its side.
inline constexpr int kLingerSeconds = 2;

class HttpServer {
 public:
  // Listens on options.host and options.port. Null with *error, one line saying what to do
  // ("port 8155 of 127.0.0.1 is in use ..."), when it cannot.
  static std::unique_ptr<HttpServer> Listen(const ServerOptions& options, std::string* error);
  ~HttpServer();

  // The address listened on, with the port as bound (never 0).
  const ListenAddress& address() const;

  // Answers every request with `api` until SIGINT or SIGTERM arrives or Stop is called: then
  // it takes no new connection, closes the idle ones, lets the requests under way finish
  // (after kStopSeconds they are cut, and `api` cancelled) and returns. Once.
  void Serve(WebApi& api);

  // Asks Serve to stop, from any thread.
  void Stop();

  struct State;  // the server's insides, in http_server.cpp

 private:
  explicit HttpServer(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace orifice
