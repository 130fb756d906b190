// Compiled with the execution character set UTF-8 (CMakeLists.txt): C++20's <chrono>, which
// Asio includes, holds a "µs" that Shift-JIS cannot write. This file has no text of its own
// but ASCII.
//
// Two kinds of threads: I/O threads, each running an io_context of its own, on which
// connections read, write and make the quick answers (a connection lives on one of them, so
// its steps never run at once and never wait for another thread); and a pool of workers that
// make the long answers of case files, so that the PDF of an index never holds up another
// connection.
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
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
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

// An io_context and the thread that runs it, kept running by its guard until the stop.
struct IoThread {
  net::io_context context{1};
  net::executor_work_guard<net::io_context::executor_type> guard{context.get_executor()};
  std::thread thread;
};

}  // namespace

struct HttpServer::State {
  State(int io_threads, int workers)
      : io(static_cast<size_t>(io_threads)), workers(static_cast<size_t>(workers)), worker_count(workers) {
    for (auto& thread : io) thread = std::make_unique<IoThread>();
    control.emplace(net::make_strand(io[0]->context));
    signals.emplace(*control);
    stop_timer.emplace(*control);
  }

  // After a cut stop, handlers that never ran still hold connections: they end here, the
  // I/O objects first, while what a connection unregisters from still exists.
  ~State() {
    ended = true;
    workers.stop();
    workers.join();
    stop_timer.reset();
    signals.reset();
    acceptor.reset();
    control.reset();
    io.clear();
  }

  std::vector<std::unique_ptr<IoThread>> io;
  net::thread_pool workers;
  int worker_count;
  size_t next_io = 0;
  // The acceptor, the signals and the stop's timer are used on this strand only.
  std::optional<net::strand<net::io_context::executor_type>> control;
  std::optional<tcp::acceptor> acceptor;
  std::optional<net::signal_set> signals;
  std::optional<net::steady_timer> stop_timer;
  ListenAddress address;
  WebApi* api = nullptr;

  std::atomic<bool> stopping{false};
  std::atomic<bool> ended{false};  // Serve has returned: nothing may be posted any more
  std::mutex sessions_mutex;
  std::unordered_map<Session*, std::weak_ptr<Session>> sessions;

  void Accept();
  void BeginStop();
  void EndStop();
  void Register(const std::shared_ptr<Session>& session);
  void Unregister(Session* session);
};

namespace {

// The response of an error found by the server itself (a head too long, a body too large, a
// request that is no HTTP), in the API's form.
HttpResponse ServerError(int status, std::string message) { return ErrorResponse(status, "", message); }

// One connection: requests read and answered one after another (keep-alive). Its reading,
// writing and quick answers run on its I/O thread; a long answer and each piece of a streamed
// one is made on a worker, and the connection waits meanwhile.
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
  // Runs `work` on a worker, then `then` with its result on this connection's thread.
  template <typename Work, typename Then>
  void OnWorker(Work work, Then then) {
    net::post(server_.workers, [self = shared_from_this(), work = std::move(work), then = std::move(then)]() mutable {
      auto result = work();
      net::post(self->stream_.get_executor(),
                [self, result = std::move(result), then = std::move(then)]() mutable { then(std::move(result)); });
    });
  }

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
    stream_.expires_never();  // the answer takes what it takes; each write has its own time
    if (server_.api->IsQuick(request_)) return Send(server_.api->Respond(std::move(request_)), false);
    OnWorker([self = shared_from_this(), request = std::move(request_)]() mutable {
               return self->server_.api->Respond(std::move(request));
             },
             [self = shared_from_this()](HttpResponse response) { self->Send(std::move(response), false); });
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

  // The next piece of a streamed body, made on a worker, sent as a chunk; then the last chunk.
  struct Piece {
    std::string bytes;
    bool more = true;
  };

  void SendPiece(bool close) {
    OnWorker([self = shared_from_this()] {
               Piece piece;
               while (piece.more && piece.bytes.empty()) piece.more = self->body_(&piece.bytes);
               return piece;
             },
             [self = shared_from_this(), close](Piece piece) {
               if (piece.bytes.empty()) return self->SendLastChunk(close);
               self->piece_ = std::move(piece.bytes);
               self->stream_.expires_after(std::chrono::seconds(kWriteSeconds));
               net::async_write(self->stream_, http::make_chunk(net::buffer(self->piece_)),
                                [self, close, more = piece.more](ErrorCode ec, size_t) {
                                  if (ec) return self->Close();
                                  if (more) return self->SendPiece(close);
                                  self->SendLastChunk(close);
                                });
             });
  }

  void SendLastChunk(bool close) {
    stream_.expires_after(std::chrono::seconds(kWriteSeconds));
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

// On the control strand, as the acceptor's handlers. Connections go to the I/O threads in
// turn.
void HttpServer::State::Accept() {
  net::io_context& next = io[next_io++ % io.size()]->context;
  acceptor->async_accept(next, [this](ErrorCode ec, tcp::socket socket) {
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
  if (stopping && !ended && sessions.empty()) net::post(*control, [this] { EndStop(); });
}

// On the control strand.
void HttpServer::State::BeginStop() {
  if (stopping.exchange(true)) return;
  ErrorCode ignored;
  signals->cancel(ignored);
  acceptor->close(ignored);
  stop_timer->expires_after(std::chrono::seconds(kStopSeconds));
  stop_timer->async_wait([this](ErrorCode ec) {
    if (ec) return;
    // The requests still under way are cut: their connections' threads stop, and an answer
    // being made gives up.
    api->Cancel();
    for (auto& thread : io) thread->context.stop();
  });
  std::vector<std::shared_ptr<Session>> open;
  {
    std::lock_guard<std::mutex> lock(sessions_mutex);
    for (auto& [raw, weak] : sessions) {
      if (std::shared_ptr<Session> session = weak.lock()) open.push_back(std::move(session));
    }
  }
  if (open.empty()) return EndStop();
  for (const std::shared_ptr<Session>& session : open) session->CloseIfIdle();
}

// On the control strand: every connection has ended; the I/O threads may end too.
void HttpServer::State::EndStop() {
  stop_timer->cancel();
  for (auto& thread : io) thread->guard.reset();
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
  const int workers = options.threads > 0
                          ? options.threads
                          : std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 2, 64);
  // As many connections answered at once as case files sized at once.
  auto state = std::make_unique<State>(workers, workers);
  tcp::endpoint endpoint(ip, static_cast<unsigned short>(options.port));
  try {
    // Windows' SO_REUSEADDR would let the server share a port already in use; elsewhere it
    // only lets it listen again at once after a stop.
#ifdef _WIN32
    constexpr bool kReuseAddress = false;
#else
    constexpr bool kReuseAddress = true;
#endif
    state->acceptor.emplace(*state->control, endpoint, kReuseAddress);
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

void HttpServer::Serve(WebApi& api) {
  State& s = *state_;
  s.api = &api;
  s.signals->add(SIGINT);
  s.signals->add(SIGTERM);
  s.signals->async_wait([&s](ErrorCode ec, int) {
    if (!ec) s.BeginStop();
  });
  net::dispatch(*s.control, [&s] { s.Accept(); });
  for (size_t i = 1; i < s.io.size(); ++i) s.io[i]->thread = std::thread([&s, i] { s.io[i]->context.run(); });
  s.io[0]->context.run();
  for (size_t i = 1; i < s.io.size(); ++i) s.io[i]->thread.join();
  // An answer still being made finishes on its worker (or gives up, cancelled).
  s.workers.join();
  s.ended = true;
}

void HttpServer::Stop() {
  net::post(*state_->control, [state = state_.get()] { state->BeginStop(); });
}

}  // namespace orifice
