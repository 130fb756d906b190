// The command line of `orifice serve`: the calculator as a local web page and a JSON API
// (web/web_api.h), served until SIGINT or SIGTERM.
#pragma once

#include <span>
#include <string_view>

namespace orifice {

// Runs `orifice serve` with the arguments after "serve". Help goes to standard output (exit
// 0); a misuse, or an address or port the server cannot listen on, to standard error with
// exit status 2. Otherwise prints the page's address, serves, and exits 0 after a clean stop.
int RunServeCommand(std::span<const std::string_view> arguments);

}  // namespace orifice
