// How fast `orifice serve` sizes: POST /api/v1/size with keep-alive from several clients at
// once, each request timed, against CalculateCase alone and the API without its socket in the
// same run (the machines are shared: only figures of one run compare).
//
//   serve_bench [--clients 8] [--requests 20000] [--threads 0] [--rounds 3]
//
// Each round starts a server and loads it anew; every round is reported, and the median
// one's figures are held to the goal (the machine is shared: one round may meet a busy
// moment).
//
// The server listens on 127.0.0.1 on a free port, in this process; the clients talk to it and
// to nothing else, a bounded number of requests each. Compiled with the execution character
// set UTF-8, as the server is (Asio's <chrono>).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "app/web_ports.h"
#include "records/size_record.h"
#include "sizing/calculate_case.h"
#include "web/http_server.h"
#include "web/web_api.h"

namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

// The template's example case, as the page sends it.
constexpr std::string_view kCase =
    R"({"tag":"FT-101","serial":"J-2026-001","fluid":"WATER","taps":"1","q_max":"50","q_avg":"37.5",)"
    R"("rho":"992.2","rho_ref":"1000","t":"40","p":"3","viscosity":"0.656","pipe_material":"1",)"
    R"("plate_material":"6","d_pipe":"102.3","dp":"2500"})";

struct Options {
  int clients = 8;
  int requests = 20000;  // a client's, after its warm-up
  int warmup = 1000;
  int threads = 0;
  int rounds = 3;
};

Options ReadOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string_view name = argv[i];
    int value = std::atoi(argv[i + 1]);
    if (name == "--clients") options.clients = std::max(1, value);
    if (name == "--requests") options.requests = std::max(1, value);
    if (name == "--threads") options.threads = std::max(0, value);
    if (name == "--rounds") options.rounds = std::max(1, value);
  }
  return options;
}

// One client: a connection kept alive, requests one after another, each one's time noted.
bool RunClient(int port, int warmup, int requests, std::vector<double>* microseconds) {
  net::io_context io;
  tcp::socket socket(io);
  beast::error_code ec;
  socket.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)), ec);
  if (ec) return false;
  socket.set_option(tcp::no_delay(true), ec);
  http::request<http::string_body> request(http::verb::post, "/api/v1/size", 11);
  request.set(http::field::host, "127.0.0.1:" + std::to_string(port));
  request.set(http::field::content_type, "application/json");
  request.keep_alive(true);
  request.body() = std::string(kCase);
  request.prepare_payload();
  beast::flat_buffer buffer;
  microseconds->reserve(requests);
  for (int i = 0; i < warmup + requests; ++i) {
    Clock::time_point start = Clock::now();
    http::write(socket, request, ec);
    if (ec) return false;
    http::response<http::string_body> response;
    http::read(socket, buffer, response, ec);
    if (ec || response.result_int() != 200) return false;
    if (i >= warmup) {
      microseconds->push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
  }
  return true;
}

double Percentile(const std::vector<double>& sorted, double p) {
  size_t at = static_cast<size_t>(p / 100 * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[std::min(at, sorted.size() - 1)];
}

// Cases a second of `work`, run `count` times on each of `threads` threads.
template <typename Work>
double PerSecond(int threads, int count, Work work) {
  std::vector<std::thread> pool;
  Clock::time_point start = Clock::now();
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([&] {
      for (int i = 0; i < count; ++i) work();
    });
  }
  for (std::thread& thread : pool) thread.join();
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return threads * static_cast<double>(count) / seconds;
}

// One round: a server on a free port of 127.0.0.1, the clients against it, then a stop.
struct Round {
  double rate = 0;  // requests a second, over the time the clients ran
  std::vector<double> microseconds;  // every measured request's, sorted
};

bool RunRound(const Options& options, orifice::CaseFiles& case_files, Round* round, int* port) {
  std::string listen_error;
  orifice::ServerOptions server_options;
  server_options.port = 0;
  server_options.threads = options.threads;
  auto server = orifice::HttpServer::Listen(server_options, &listen_error);
  if (!server) {
    std::fprintf(stderr, "serve_bench: %s\n", listen_error.c_str());
    return false;
  }
  *port = server->address().port;
  orifice::WebApi api(server->address(), &case_files, nullptr);
  std::thread serving([&] { server->Serve(api); });
  std::vector<std::vector<double>> times(options.clients);
  std::atomic<int> failed{0};
  std::vector<std::thread> clients;
  Clock::time_point start = Clock::now();
  for (int c = 0; c < options.clients; ++c) {
    clients.emplace_back([&, c] {
      if (!RunClient(server->address().port, options.warmup, options.requests, &times[c])) ++failed;
    });
  }
  for (std::thread& client : clients) client.join();
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  server->Stop();
  serving.join();
  if (failed > 0) {
    std::fprintf(stderr, "serve_bench: %d clients failed\n", failed.load());
    return false;
  }
  for (const std::vector<double>& t : times) round->microseconds.insert(round->microseconds.end(), t.begin(), t.end());
  std::sort(round->microseconds.begin(), round->microseconds.end());
  // Warm-up included in the time and the count alike.
  round->rate = static_cast<double>(options.clients) * (options.warmup + options.requests) / wall;
  return true;
}

void PrintRound(const char* name, const Round& r) {
  const std::vector<double>& all = r.microseconds;
  std::printf("  %-18s %9.0f requests/s   latency p50 %.0f us, p90 %.0f us, p99 %.0f us, "
              "p99.9 %.0f us, max %.0f us\n",
              name, r.rate, Percentile(all, 50), Percentile(all, 90), Percentile(all, 99),
              Percentile(all, 99.9), all.back());
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = ReadOptions(argc, argv);
  orifice::BatchCaseFiles case_files;

  // The case as the server reads it, for CalculateCase alone.
  orifice::CaseError error;
  auto cases = case_files.Open(kCase, orifice::CaseFileFormat::kJson, orifice::TextEncoding::kDetect, &error);
  orifice::CaseRecord record;
  if (!cases || cases->Next(&record, &error) != orifice::CaseStream::Status::kRecord) {
    std::fprintf(stderr, "serve_bench: the case cannot be read: %s\n", error.message.c_str());
    return 1;
  }

  std::printf("POST /api/v1/size, keep-alive, %d clients x %d requests (after %d each to warm up), "
              "%d server threads\n",
              options.clients, options.requests, options.warmup,
              options.threads > 0 ? options.threads
                                  : std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 2, 64));
  std::vector<Round> rounds(options.rounds);
  int port = 0;
  for (int i = 0; i < options.rounds; ++i) {
    if (!RunRound(options, case_files, &rounds[i], &port)) return 1;
    PrintRound(("through HTTP, " + std::to_string(i + 1)).c_str(), rounds[i]);
  }
  std::vector<Round*> by_rate;
  for (Round& r : rounds) by_rate.push_back(&r);
  std::sort(by_rate.begin(), by_rate.end(), [](const Round* a, const Round* b) { return a->rate < b->rate; });
  const Round& median = *by_rate[by_rate.size() / 2];

  // The same case without the socket: the API alone, and CalculateCase alone.
  orifice::WebApi api(orifice::ListenAddress{"127.0.0.1", port}, &case_files, nullptr);
  orifice::HttpRequest request{"POST", "/api/v1/size",
                               {{"Host", "127.0.0.1:" + std::to_string(port)},
                                {"Content-Type", "application/json"}},
                               std::string(kCase)};
  std::atomic<size_t> sink{0};
  const int kCount = 20000;
  const double api_one = PerSecond(1, kCount, [&] { sink += api.Respond(request).body.size(); });
  const double api_all = PerSecond(options.clients, kCount, [&] { sink += api.Respond(request).body.size(); });
  auto calculate = [&] {
    orifice::OrificeCase c = record.inputs;
    orifice::CalculateCase(c);
    sink += static_cast<size_t>(c.d20 > 0);
  };
  const double calc_one = PerSecond(1, 10 * kCount, calculate);
  const double calc_all = PerSecond(options.clients, 10 * kCount, calculate);

  PrintRound("the median round", median);
  std::printf("  the API, no socket %9.0f requests/s on 1 thread, %9.0f on %d\n", api_one, api_all,
              options.clients);
  std::printf("  CalculateCase alone%9.0f cases/s on 1 thread,    %9.0f on %d\n", calc_one, calc_all,
              options.clients);
  std::printf("  through HTTP, against the API alone on %d threads: %.0f %%; against CalculateCase: %.1f %%\n",
              options.clients, 100 * median.rate / api_all, 100 * median.rate / calc_all);
  std::printf("  goal, 20000 requests/s and p99 under 2000 us: %s\n",
              median.rate >= 20000 && Percentile(median.microseconds, 99) < 2000 ? "met" : "NOT met");
  return sink.load() == 0 ? 1 : 0;
}
