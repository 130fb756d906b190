#include "web/web_api.h"

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/web_ports.h"
#if ORIFICE_PDF
#include "app/web_pdf.h"
#endif

namespace orifice {
namespace {

constexpr int kPort = 8155;
constexpr char kHost[] = "127.0.0.1:8155";

// The template's example case as a JSON case.
constexpr char kExampleCase[] =
    R"({"tag":"FT-101","serial":"J-2026-001","fluid":"WATER","taps":"corner","q_max":50,"q_avg":37.5,)"
    R"("rho":992.2,"rho_ref":1000,"t":40,"p":3,"viscosity":0.656,"pipe_material":"SS41P",)"
    R"("plate_material":"SUS304","d_pipe":102.3,"dp":2500})";

HttpRequest Request(std::string method, std::string target, std::vector<HttpHeader> headers = {},
                    std::string body = "") {
  HttpRequest request{std::move(method), std::move(target), std::move(headers), std::move(body)};
  if (request.Header("Host") == nullptr) request.headers.push_back({"Host", kHost});
  return request;
}

HttpRequest Post(std::string target, std::string type, std::string body, std::vector<HttpHeader> headers = {}) {
  headers.push_back({"Content-Type", std::move(type)});
  return Request("POST", std::move(target), std::move(headers), std::move(body));
}

// The whole body of a response, a streamed one read to its end (and in how many pieces).
std::string BodyOf(const HttpResponse& response, int* pieces = nullptr) {
  if (!response.stream) return response.body;
  std::string body, piece;
  int count = 0;
  for (bool more = true; more;) {
    piece.clear();
    more = response.stream(&piece);
    body += piece;
    count += piece.empty() ? 0 : 1;
  }
  if (pieces) *pieces = count;
  return body;
}

nlohmann::json ErrorOf(const HttpResponse& response) {
  return nlohmann::json::parse(response.body).at("error");
}

class WebApiTest : public ::testing::Test {
 protected:
  BatchCaseFiles case_files_;
  WebApi api_{ListenAddress{"127.0.0.1", kPort}, &case_files_, nullptr};
};

// Every request is answered, the good ones and the refused ones, with the status, the field
// and the headers its kind calls for; every answer carries the policy and no CORS header.
TEST_F(WebApiTest, AnswersATableOfRequests) {
  const std::string bad_dp = std::string(kExampleCase).replace(std::string(kExampleCase).find("2500"), 4, "\"2,500\"");
  struct Case {
    HttpRequest request;
    int status;
    std::string field;      // of an error ("" for none, or for a success)
    std::string type;       // the Content-Type's start
    bool by_body = false;    // answered from the body: a success, or a case that cannot be sized
    std::string allow = {};  // the Allow header of a 405
  };
  const Case cases[] = {
      {Request("GET", "/"), 200, "", "text/html", true},
      {Request("HEAD", "/"), 200, "", "text/html", true},
      {Request("GET", "/app.js"), 200, "", "text/javascript", true},
      {Request("GET", "/app.css"), 200, "", "text/css", true},
      {Request("GET", "/api/v1/info"), 200, "", "application/json", true},
      {Request("GET", "/api/v1/template"), 200, "", "application/json", true},
      {Request("GET", "/api/v1/template.csv"), 200, "", "text/csv", true},
      {Request("GET", "/api/v1/materials"), 200, "", "application/json", true},
      {Request("GET", "/api/v1/info", {{"Host", "localhost:8155"}}), 200, "", "application/json", true},
      {Post("/api/v1/size", "application/json", kExampleCase), 200, "", "application/json", true},
      {Post("/api/v1/size", "application/json; charset=utf-8", kExampleCase,
            {{"Origin", "http://localhost:8155"}}),
       200, "", "application/json", true},
      {Post("/api/v1/batch", "application/json", kExampleCase), 200, "", "application/x-ndjson", true},
      {Post("/api/v1/batch?format=csv", "application/json", kExampleCase), 200, "", "text/csv", true},
      {Post("/api/v1/sheets", "application/json", kExampleCase), 200, "", "text/plain; charset=Shift_JIS", true},
      // Not this server: DNS rebinding, a missing Host.
      {Request("GET", "/api/v1/info", {{"Host", "evil.example:8155"}}), 400, "Host", "application/json"},
      {Request("GET", "/", {{"Host", "127.0.0.1"}}), 400, "Host", "application/json"},
      {HttpRequest{"GET", "/", {}, ""}, 400, "Host", "application/json"},
      // Another site's page posting here.
      {Post("/api/v1/size", "application/json", kExampleCase, {{"Origin", "http://evil.example"}}), 403,
       "Origin", "application/json"},
      {Post("/api/v1/size", "application/json", kExampleCase, {{"Origin", "null"}}), 403, "Origin",
       "application/json"},
      {Request("GET", "/nothing"), 404, "", "application/json"},
      {Request("GET", "/api/v1/"), 404, "", "application/json"},
      {Request("GET", "/api/v2/info"), 404, "", "application/json"},
      {Request("POST", "/api/v1/info"), 405, "", "application/json", false, "GET, HEAD"},
      {Request("GET", "/api/v1/size"), 405, "", "application/json", false, "POST"},
      {Request("OPTIONS", "/api/v1/size", {{"Origin", "http://evil.example"}}), 405, "", "application/json", false, "POST"},
      {Request("DELETE", "/"), 405, "", "application/json", false, "GET, HEAD"},
      {Post("/api/v1/size", "text/plain", kExampleCase), 415, "Content-Type", "application/json"},
      {Post("/api/v1/size", "text/csv", "tag\nA\n"), 415, "Content-Type", "application/json"},
      {Request("POST", "/api/v1/size", {}, kExampleCase), 415, "Content-Type", "application/json"},
      {Post("/api/v1/batch", "text/csv; charset=latin1", "tag\n"), 415, "Content-Type", "application/json"},
      {Post("/api/v1/size", "application/json", "", {{"Content-Length", "33554433"}}), 413, "", "application/json"},
      {Post("/api/v1/size", "application/json", "", {{"Content-Length", "1e9"}}), 413, "", "application/json"},
      {Post("/api/v1/batch?format=xml", "application/json", kExampleCase), 400, "format", "application/json"},
      {Post("/api/v1/batch?sheets=1", "application/json", kExampleCase), 400, "sheets", "application/json"},
      {Request("GET", "/api/v1/info?x=1"), 400, "x", "application/json"},
      {Request("GET", "/api/v1/info?x=%FF"), 400, "", "application/json"},
      // Cases that cannot be sized.
      {Post("/api/v1/size", "application/json", bad_dp), 400, "dp", "application/json", true},
      {Post("/api/v1/size", "application/json", "[ ]"), 400, "", "application/json", true},
      {Post("/api/v1/size", "application/json", std::string(kExampleCase) + kExampleCase), 400, "",
       "application/json", true},
      {Post("/api/v1/size", "application/json", R"({"taps":1,"bore":3})"), 400, "", "application/json", true},
      {Post("/api/v1/size", "application/json", "{\"tag\":"), 400, "", "application/json", true},
      {Post("/api/v1/batch", "text/csv", "tag,colour\nA,red\n"), 400, "", "application/json", true},
      {Post("/api/v1/pdf", "application/json", kExampleCase), 501, "", "application/json", true},
      {Post("/api/v1/pdf?date=2026-02-30", "application/json", kExampleCase), 400, "date", "application/json"},
  };
  for (const Case& c : cases) {
    const std::string shown = c.request.method + " " + c.request.target;
    HttpResponse response = api_.Respond(c.request);
    EXPECT_EQ(response.status, c.status) << shown << ": " << response.body;
    ASSERT_NE(response.Header("Content-Type"), nullptr) << shown;
    EXPECT_EQ(response.Header("Content-Type")->rfind(c.type, 0), 0u) << shown << ": " << *response.Header("Content-Type");
    ASSERT_NE(response.Header("Content-Security-Policy"), nullptr) << shown;
    EXPECT_NE(response.Header("Content-Security-Policy")->find("default-src 'none'"), std::string::npos);
    EXPECT_EQ(response.Header("Access-Control-Allow-Origin"), nullptr) << shown;
    EXPECT_EQ(*response.Header("X-Content-Type-Options"), "nosniff") << shown;
    if (!c.allow.empty()) {
      ASSERT_NE(response.Header("Allow"), nullptr) << shown;
      EXPECT_EQ(*response.Header("Allow"), c.allow) << shown;
    }
    if (c.status >= 400) {
      nlohmann::json error = ErrorOf(response);
      EXPECT_EQ(error.at("status"), c.status) << shown;
      EXPECT_FALSE(error.at("message").get<std::string>().empty()) << shown;
      if (c.field.empty()) {
        EXPECT_TRUE(error.at("field").is_null()) << shown << ": " << response.body;
      } else {
        EXPECT_EQ(error.at("field"), c.field) << shown << ": " << response.body;
      }
    }
    // Every refusal but that of a case comes from the head alone, before any body is read.
    std::optional<HttpResponse> refusal =
        api_.Refusal(HttpRequest{c.request.method, c.request.target, c.request.headers, ""});
    if (c.by_body) {
      EXPECT_FALSE(refusal.has_value()) << shown;
    } else {
      ASSERT_TRUE(refusal.has_value()) << shown;
      EXPECT_EQ(refusal->status, c.status) << shown;
    }
  }
}

// The message of a case that cannot be sized is the case file's, beside the column it names;
// a bore that cannot be rated names d20.
TEST_F(WebApiTest, ACaseErrorSaysWhatTheCaseFileSaysAndNamesItsColumn) {
  std::string rating = kExampleCase;
  rating.replace(rating.find("\"dp\":2500"), 9, "\"d20\":150");
  HttpResponse response = api_.Respond(Post("/api/v1/size", "application/json", rating));
  ASSERT_EQ(response.status, 400) << response.body;
  nlohmann::json error = ErrorOf(response);
  EXPECT_EQ(error.at("field"), "d20");
  EXPECT_EQ(error.at("line"), 1);
  EXPECT_NE(error.at("message").get<std::string>().find("the bore d20 = 150 mm is no orifice in this pipe"),
            std::string::npos)
      << error;

  std::string empty_rho = kExampleCase;
  empty_rho.replace(empty_rho.find("992.2"), 5, "null");
  error = ErrorOf(api_.Respond(Post("/api/v1/size", "application/json", empty_rho)));
  EXPECT_EQ(error.at("field"), "rho");
  EXPECT_EQ(error.at("message"), "column 'rho' is empty");
}

// A sized case answers with its result, its sheet and the blocks of its page.
TEST_F(WebApiTest, ASizedCaseAnswersWithItsSheetAndItsPage) {
  HttpResponse response = api_.Respond(Post("/api/v1/size", "application/json", kExampleCase));
  ASSERT_EQ(response.status, 200) << response.body;
  nlohmann::json answer = nlohmann::json::parse(response.body);
  EXPECT_EQ(answer.at("status"), "ok");
  EXPECT_EQ(answer.at("solved"), "d20");
  EXPECT_EQ(answer.at("d20").get<double>(), 62.296375);
  const nlohmann::json& sheet = answer.at("sheet");
  ASSERT_GT(sheet.size(), 40u);
  bool bore_line = false;
  for (const nlohmann::json& line : sheet) {
    bore_line = bore_line || line.get<std::string>().find("62.296") != std::string::npos;
  }
  EXPECT_TRUE(bore_line) << sheet;
  const nlohmann::json& transmitter = answer.at("page").at("transmitter");
  ASSERT_EQ(transmitter.at("rows").size(), 11u);
  // Flow and DP at 100 % and at 50 % of the maximum flow: on the square law.
  EXPECT_EQ(transmitter.at("units").at(1), "m3/h");
  EXPECT_EQ(transmitter.at("units").at(3), "mmH2O");
  EXPECT_EQ(transmitter.at("rows").back().at("cells").at(1), "50.00");
  EXPECT_EQ(transmitter.at("rows").back().at("cells").at(3), "2500");
  EXPECT_EQ(transmitter.at("rows").at(5).at("cells").at(1), "25.00");
  EXPECT_EQ(transmitter.at("rows").at(5).at("cells").at(3), "625");
  EXPECT_FALSE(answer.at("page").at("comparison").at("rows").empty());
}

// A long case file is answered as it is sized, in pieces of some 64 KiB, never held whole.
TEST_F(WebApiTest, ALongCaseFileIsStreamedInPieces) {
  std::string csv = "tag,taps,q_max,q_avg,rho,rho_ref,t,p,viscosity,pipe_material,d_pipe,plate_material,dp\n";
  constexpr int kCases = 3000;
  for (int i = 0; i < kCases; ++i) {
    csv += "FT-" + std::to_string(i) + ",1,50,37.5,992.2,1000,40,3,0.656,1,102.3,6," + std::to_string(1000 + i) + "\n";
  }
  HttpResponse response = api_.Respond(Post("/api/v1/batch", "text/csv", csv));
  ASSERT_EQ(response.status, 200);
  ASSERT_TRUE(static_cast<bool>(response.stream));
  int pieces = 0;
  std::string piece;
  size_t largest = 0, lines = 0;
  for (bool more = true; more; ++pieces) {
    piece.clear();
    more = response.stream(&piece);
    largest = std::max(largest, piece.size());
    for (char c : piece) lines += c == '\n';
  }
  EXPECT_EQ(lines, static_cast<size_t>(kCases));
  EXPECT_GT(pieces, 10);
  EXPECT_LT(largest, 80u * 1024);
}

#if ORIFICE_PDF
TEST_F(WebApiTest, MakesThePdfOfTheBatch) {
  BatchPdfSheets pdf_sheets;
  WebApi api(ListenAddress{"127.0.0.1", kPort}, &case_files_, &pdf_sheets);
  HttpResponse response = api.Respond(Post("/api/v1/pdf?date=2026-01-31", "application/json", kExampleCase));
  ASSERT_EQ(response.status, 200) << response.body;
  EXPECT_EQ(*response.Header("Content-Type"), "application/pdf");
  EXPECT_EQ(response.body.rfind("%PDF-", 0), 0u);
  // A bad date of the title block, and a file none of whose cases is sized.
  EXPECT_EQ(ErrorOf(api.Respond(Post("/api/v1/pdf?date=2026-02-30", "application/json", kExampleCase))).at("field"),
            "date");
  std::string bad = kExampleCase;
  bad.replace(bad.find("2500"), 4, "0");
  nlohmann::json error = ErrorOf(api.Respond(Post("/api/v1/pdf", "application/json", bad)));
  EXPECT_EQ(error.at("field"), "dp");
  EXPECT_EQ(error.at("message"), "column 'dp': \"0\" must be greater than 0");
}
#endif

// Many threads asking at once get the bytes one thread gets.
TEST(WebApiThreadsTest, ParallelRequestsAnswerAsSerialOnes) {
  BatchCaseFiles case_files;
  WebApi api(ListenAddress{"127.0.0.1", kPort}, &case_files, nullptr);
  std::vector<HttpRequest> requests;
  for (int dp = 1000; dp < 1040; ++dp) {
    std::string body = kExampleCase;
    body.replace(body.find("2500"), 4, std::to_string(dp));
    requests.push_back(Post(dp % 2 ? "/api/v1/size" : "/api/v1/sheets", "application/json", body));
  }
  std::vector<std::string> serial;
  for (const HttpRequest& request : requests) serial.push_back(BodyOf(api.Respond(request)));
  constexpr int kThreads = 8;
  std::vector<std::vector<std::string>> parallel(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (size_t i = 0; i < requests.size(); ++i) {
        parallel[t].push_back(BodyOf(api.Respond(requests[(i + t) % requests.size()])));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    for (size_t i = 0; i < requests.size(); ++i) {
      EXPECT_EQ(parallel[t][i], serial[(i + t) % requests.size()]) << t << " " << i;
    }
  }
}

}  // namespace
}  // namespace orifice
