/*
 * Runs the calculator's web server from its options to its stop. It binds the address first, since
 * only then is the real port known, then builds the API on it, announces the page and hands
 * control to Serve. The objects the API points to are locals of RunServeCommand, which stays in
 * Serve until the server stops.
 */
#include "app/serve_command.h"

#include <signal.h>
#include <stdio.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/command_line.h"
#include "app/command_options.h"
#include "app/web_ports.h"
#if ORIFICE_PDF
#include "app/web_pdf.h"
#endif
#include "platform/browser.h"
#include "web/http_server.h"
#include "web/web_api.h"

namespace orifice {
namespace {

CommandText ServeText() {
  CommandText text;
  text.name = "orifice serve";
  text.usages = {"orifice serve [OPTION]..."};
  text.summary =
      "Serve the calculator as a web page on this machine: a form for one case with its "
      "result, warnings, calculation sheet and transmitter table as you type, and a tab that "
      "sizes a whole case file; behind it a JSON API (docs/web-api.md). Open the address it "
      "prints in a browser. It listens on 127.0.0.1 only unless --host says otherwise; "
      "Ctrl-C (SIGINT) or SIGTERM stops it.";
  text.exit_statuses = {{"0", "the server was stopped"},
                        {"1", "the help or the version could not be written"},
                        {"2", "the command line was wrong, or it cannot listen"}};
  return text;
}

// Flushed at once because the server runs on: in a pipe or a log file the address would otherwise
// sit in the buffer.
void Line(FILE* stream, const std::string& text) {
  std::string line = "orifice serve: " + text + "\n";
  fwrite(line.data(), 1, line.size(), stream);
  fflush(stream);
}

// An address only this machine reaches.
bool IsLoopback(const std::string& host) { return host == "::1" || host.rfind("127.", 0) == 0; }

// The address to open: for every address of the machine, its loopback one.
std::string PageUrl(const ListenAddress& address) {
  std::string host = address.host == "0.0.0.0" ? "127.0.0.1" : address.host == "::" ? "::1" : address.host;
  if (host.find(':') != std::string::npos) host = "[" + host + "]";
  return "http://" + host + ":" + std::to_string(address.port) + "/";
}

}  // namespace

int RunServeCommand(std::span<const std::string_view> arguments) {
  CLI::App app("", "orifice serve");
  AddHelpAndVersion(app);
  ServerOptions options;
  bool open = false;
  // The variable keeps its default from ServerOptions when the option is absent; the 8155 here is
  // only help text, so the two must be changed together.
  app.add_option("--port", options.port, "the port to listen on (default 8155; 0: any free port)")
      ->type_name("PORT")
      ->check(CLI::Range(0, 65535));
  app.add_option("--host", options.host,
                 "the address to listen on (default 127.0.0.1, this machine only; localhost is "
                 "127.0.0.1). Any other, such as 0.0.0.0, lets other machines use the "
                 "calculator: the server has no login and no encryption")
      ->type_name("ADDRESS");
  app.add_flag("--open", open, "also open the page in the default web browser");
  // The range is checked only for a value that is typed; the default does not pass through it.
  app.add_option("--threads", options.threads,
                 "how many requests are answered at once (default: one a processor)")
      ->check(CLI::Range(1, 256));
  if (std::optional<int> status = ParseCommand(app, ServeText(), arguments)) return *status;
  // Has to come before Listen and IsLoopback, which both take the address as text: "localhost"
  // itself would not count as loopback and would set off the warning below.
  if (options.host == "localhost") options.host = "127.0.0.1";

#ifndef _WIN32
  // A client that goes away shows up as a failed write, never as a signal.
  signal(SIGPIPE, SIG_IGN);
#endif
  std::string error;
  std::unique_ptr<HttpServer> server = HttpServer::Listen(options, &error);
  if (!server) {
    Line(stderr, error);
    return kMisuseExitStatus;
  }
  if (!IsLoopback(options.host)) {
    Line(stderr, "warning: listening on " + options.host +
                     ": other machines that reach this one can use the calculator; the server "
                     "has no login and no encryption");
  }
  // Handed to the API by address, so it is declared before `api` and must live until Serve has
  // returned.
  BatchCaseFiles case_files;
#if ORIFICE_PDF
  BatchPdfSheets pdf_sheets;
  PdfSheets* pdf = &pdf_sheets;
#else
  PdfSheets* pdf = nullptr;  // the page's print view is the way to a PDF here
#endif
  WebApi api(server->address(), &case_files, pdf);
  // Built from the server's own address, not from the options: with --port 0 only the server knows
  // which port it got.
  const std::string url = PageUrl(server->address());
  Line(stdout, "the calculator is at " + url + " (Ctrl-C stops it)");
  // The address is already bound when the browser asks for it. A browser that does not open costs
  // only a warning, as the page can still be opened by hand.
  if (open && !OpenInBrowser(url, &error)) Line(stderr, "warning: no browser opened: " + error);
  // Blocks until the server is stopped, so the line after it marks an orderly end.
  server->Serve(api);
  Line(stdout, "stopped");
  return 0;
}

}  // namespace orifice
