// Compiled with the execution character set UTF-8 (CMakeLists.txt): C++20's <chrono>, which
// Asio includes, holds a "µs" that Shift-JIS cannot write. This file has no text of its own
// but ASCII.
#include "web/http_server.h"

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include <boost/asio/dispatch.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "web/responses.h"

namespace orifice {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using ErrorCode = beast::error_code;

class Session;

}  // namespace

struct HttpServer::State {
  explicit State(int thread_count)
      : io(thread_count), threads(thread_count), control(net::make_strand(io)), signals(control),
        stop_timer(control) {}

  net::io_context io;
  int threads;
  // The acceptor, the signals and the stop's timer are used on this strand only.
  net::strand<net::io_context::executor_type> control;
  std::optional<tcp::acceptor> acceptor;
  ListenAddress address;
  net::signal_set signals;
  net::steady_timer stop_timer;
  const WebApi* api = nullptr;

  std::atomic<bool> stopping{false};
  std::mutex sessions_mutex;
  std::unordered_map<Session*, std::weak_ptr<Session>> sessions;

  void Accept();
  void BeginStop();
  void Register(const std::shared_ptr<Session>& session);
  void Unregister(Session* session);
};

namespace {

// The response of an error found by the server itself (a head too long, a body too large, a
// request that is no HTTP), in the API's form.
HttpResponse ServerError(int status, std::string message) { return ErrorResponse(status, "", message); }

// One connection: requests read and answered one after another (keep-alive), on its own
// strand, so that its steps never run at once.
class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, HttpServer::State& server) : stream_(std::move(socket)), server_(server) {}
  ~Session() { server_.Unregister(this); }

  void Start() {
    net::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->ReadHead(); });
  }

  // On a stop: a connection waiting for its next request is closed; one with a request under
  // way finishes it and closes then.
  void CloseIfIdle() {
    net::dispatch(stream_.get_executor(), [self = shared_from_this()] {
      ErrorCode ignored;
      if (self->idle_) self->stream_.socket().close(ignored);
    });
  }

 private:
  void ReadHead() {
    if (server_.stopping) return Close();
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(kHeadLimit));
    parser_->body_limit(kBodyLimit);
    idle_ = buffer_.size() == 0;
    stream_.expires_after(std::chrono::seconds(kRequestSeconds));
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = shared_from_this()](ErrorCode ec, size_t) { self->OnHead(ec); });
  }

  void OnHead(ErrorCode ec) {
    idle_ = false;
    if (ec) return OnReadError(ec);
    const auto& message = parser_->get();
    request_ = HttpRequest{};
    request_.method = std::string(message.method_string());
    request_.target = std::string(message.target());
    for (const auto& field : message) {
      request_.headers.push_back({std::string(field.name_string()), std::string(field.value())});
    }
    head_only_ = message.method() == http::verb::head;
    keep_alive_ = message.keep_alive();
    if (std::optional<HttpResponse> refusal = server_.api->Refusal(request_)) {
      // The body is not read: the connection cannot go on after the answer.
      return Send(std::move(*refusal), true);
    }
    if (beast::iequals(message[http::field::expect], "100-continue")) {
      continue_.emplace(http::status::continue_, message.version());
      http::async_write(stream_, *continue_, [self = shared_from_this()](ErrorCode ec, size_t) {
        if (ec) return self->Close();
        self->ReadBody();
      });
      return;
    }
    ReadBody();
  }

  void ReadBody() {
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](ErrorCode ec, size_t) { self->OnBody(ec); });
  }

  void OnBody(ErrorCode ec) {
    if (ec) return OnReadError(ec);
    request_.body = std::move(parser_->get().body());
    parser_.reset();
    Send(server_.api->Respond(std::move(request_)), false);
  }

  void OnReadError(ErrorCode ec) {
    if (ec == http::error::header_limit) {
      return Send(ServerError(431, "the request's head is over " + std::to_string(kHeadLimit / 1024) +
                                       " KiB"),
                  true);
    }
    if (ec == http::error::body_limit) {
      return Send(ServerError(413, "the body is over " + std::to_string(kBodyLimit / (1024 * 1024)) +
                                       " MiB, the most the server takes"),
                  true);
    }
    if (ec.category() == http::make_error_code(http::error::end_of_stream).category() &&
        ec != http::error::end_of_stream && ec != http::error::partial_message) {
      return Send(ServerError(400, "the request is not HTTP/1.1: " + ec.message()), true);
    }
    Close();  // the client closed, went silent for too long, or the server stops
  }

  // Sends `response`; `close` ends the connection afterwards.
  void Send(HttpResponse response, bool close) {
    close = close || !keep_alive_ || server_.stopping;
    stream_.expires_after(std::chrono::seconds(kWriteSeconds));
    if (response.stream && !head_only_) return SendStream(std::move(response), close);
    whole_.emplace();
    whole_->result(static_cast<unsigned>(response.status));
    for (const HttpHeader& header : response.headers) whole_->set(header.name, header.value);
    whole_->keep_alive(!close);
    whole_->content_length(response.body.size());
    if (!head_only_) whole_->body() = std::move(response.body);
    http::async_write(stream_, *whole_, [self = shared_from_this(), close](ErrorCode ec, size_t) {
      self->whole_.reset();
      self->OnSent(ec, close);
    });
  }

  void SendStream(HttpResponse response, bool close) {
    body_ = std::move(response.stream);
    head_.emplace();
    head_->result(static_cast<unsigned>(response.status));
    for (const HttpHeader& header : response.headers) head_->set(header.name, header.value);
    head_->keep_alive(!close);
    head_->chunked(true);
    head_serializer_.emplace(*head_);
    http::async_write_header(stream_, *head_serializer_, [self = shared_from_this(), close](ErrorCode ec, size_t) {
      if (ec) return self->Close();
      self->SendPiece(close);
    });
  }

  // The next piece of a streamed body as a chunk, then the last chunk.
  void SendPiece(bool close) {
    piece_.clear();
    bool more = true;
    while (more && piece_.empty()) more = body_(&piece_);
    auto then = [self = shared_from_this(), close, more](ErrorCode ec, size_t) {
      if (ec) return self->Close();
      if (more) return self->SendPiece(close);
      self->SendLastChunk(close);
    };
    stream_.expires_after(std::chrono::seconds(kWriteSeconds));
    if (piece_.empty()) return SendLastChunk(close);
    net::async_write(stream_, http::make_chunk(net::buffer(piece_)), std::move(then));
  }

  void SendLastChunk(bool close) {
    net::async_write(stream_, http::make_chunk_last(), [self = shared_from_this(), close](ErrorCode ec, size_t) {
      self->body_ = nullptr;
      self->head_serializer_.reset();
      self->head_.reset();
      self->OnSent(ec, close);
    });
  }

  void OnSent(ErrorCode ec, bool close) {
    if (ec || close) return Close();
    ReadHead();
  }

  // Ends the connection: the server's side first, then what the client still sends (the
  // body of a refused request, say) is read and dropped until it closes its side too, for a
  // short while, so that it gets the answer rather than a reset.
  void Close() {
    ErrorCode ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    if (!stream_.socket().is_open()) return;
    stream_.expires_after(std::chrono::seconds(kLingerSeconds));
    Drain();
  }

  void Drain() {
    drained_.resize(64 * 1024);
    stream_.async_read_some(net::buffer(drained_), [self = shared_from_this()](ErrorCode ec, size_t) {
      if (!ec) return self->Drain();
      ErrorCode ignored;
      self->stream_.socket().close(ignored);
    });
  }

  beast::tcp_stream stream_;
  HttpServer::State& server_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  HttpRequest request_;
  bool head_only_ = false;
  bool keep_alive_ = true;
  bool idle_ = false;  // waiting for the next request, nothing of it received
  std::optional<http::response<http::empty_body>> continue_;
  std::optional<http::response<http::string_body>> whole_;
  std::optional<http::response<http::empty_body>> head_;
  std::optional<http::response_serializer<http::empty_body>> head_serializer_;
  BodyStream body_;
  std::string piece_;
  std::string drained_;
};

std::string ListenError(const ServerOptions& options, const ErrorCode& ec) {
  const std::string where = "port " + std::to_string(options.port) + " of " + options.host;
  if (ec == net::error::address_in_use) {
    return where + " is in use (another orifice serve, or another program); choose another "
                   "with --port";
  }
  if (ec == net::error::access_denied) {
    return "not allowed to listen on " + where + " (ports below 1024 need privileges); choose "
                                                 "another with --port";
  }
  if (ec == boost::system::errc::address_not_available) {
    return options.host + " is not an address of this machine";
  }
  return "cannot listen on " + where + ": " + ec.message();
}

}  // namespace

// On the control strand, as the acceptor's handlers.
void HttpServer::State::Accept() {
  acceptor->async_accept(net::make_strand(io), [this](ErrorCode ec, tcp::socket socket) {
    if (ec == net::error::operation_aborted || !acceptor->is_open()) return;
    if (!ec) {
      ErrorCode ignored;
      socket.set_option(tcp::no_delay(true), ignored);
      auto session = std::make_shared<Session>(std::move(socket), *this);
      Register(session);
      session->Start();
    }
    Accept();
  });
}

void HttpServer::State::Register(const std::shared_ptr<Session>& session) {
  std::lock_guard<std::mutex> lock(sessions_mutex);
  sessions.emplace(session.get(), session);
}

void HttpServer::State::Unregister(Session* session) {
  std::lock_guard<std::mutex> lock(sessions_mutex);
  sessions.erase(session);
  // The last connection of a stop: nothing is left to wait for.
  if (stopping && sessions.empty()) net::post(control, [this] { stop_timer.cancel(); });
}

// On the control strand.
void HttpServer::State::BeginStop() {
  if (stopping.exchange(true)) return;
  ErrorCode ignored;
  signals.cancel(ignored);
  acceptor->close(ignored);
  stop_timer.expires_after(std::chrono::seconds(kStopSeconds));
  stop_timer.async_wait([this](ErrorCode ec) {
    if (!ec) io.stop();  // the requests still under way are cut
  });
  std::vector<std::shared_ptr<Session>> open;
  {
    std::lock_guard<std::mutex> lock(sessions_mutex);
    for (auto& [raw, weak] : sessions) {
      if (std::shared_ptr<Session> session = weak.lock()) open.push_back(std::move(session));
    }
  }
  if (open.empty()) stop_timer.cancel();
  for (const std::shared_ptr<Session>& session : open) session->CloseIfIdle();
}

HttpServer::HttpServer(std::unique_ptr<State> state) : state_(std::move(state)) {}
HttpServer::~HttpServer() = default;

std::unique_ptr<HttpServer> HttpServer::Listen(const ServerOptions& options, std::string* error) {
  ErrorCode ec;
  net::ip::address ip = net::ip::make_address(options.host, ec);
  if (ec) {
    *error = "'" + options.host + "' is not an IP address (127.0.0.1, ::1, 0.0.0.0, ...)";
    return nullptr;
  }
  if (options.port < 0 || options.port > 65535) {
    *error = "port " + std::to_string(options.port) + " is not a port (0 to 65535)";
    return nullptr;
  }
  int threads = options.threads > 0 ? options.threads
                                    : std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 2, 64);
  auto state = std::make_unique<State>(threads);
  tcp::endpoint endpoint(ip, static_cast<unsigned short>(options.port));
  try {
    // Windows' SO_REUSEADDR would let the server share a port already in use; elsewhere it
    // only lets it listen again at once after a stop.
#ifdef _WIN32
    constexpr bool kReuseAddress = false;
#else
    constexpr bool kReuseAddress = true;
#endif
    state->acceptor.emplace(state->control, endpoint, kReuseAddress);
  } catch (const boost::system::system_error& e) {
    *error = ListenError(options, e.code());
    return nullptr;
  }
  state->address = ListenAddress{options.host, state->acceptor->local_endpoint(ec).port()};
  if (ec) {
    *error = ListenError(options, ec);
    return nullptr;
  }
  return std::unique_ptr<HttpServer>(new HttpServer(std::move(state)));
}

const ListenAddress& HttpServer::address() const { return state_->address; }

void HttpServer::Serve(const WebApi& api) {
  State& s = *state_;
  s.api = &api;
  s.signals.add(SIGINT);
  s.signals.add(SIGTERM);
  s.signals.async_wait([&s](ErrorCode ec, int) {
    if (!ec) s.BeginStop();
  });
  net::dispatch(s.control, [&s] { s.Accept(); });
  std::vector<std::thread> pool;
  for (int i = 1; i < s.threads; ++i) pool.emplace_back([&s] { s.io.run(); });
  s.io.run();
  for (std::thread& thread : pool) thread.join();
}

void HttpServer::Stop() {
  net::post(state_->control, [state = state_.get()] { state->BeginStop(); });
}

}  // namespace orifice
