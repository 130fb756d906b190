// What a fuzz target does when an invariant of the program breaks: says which, with the
// start of the input that broke it in hex, and aborts, so that libFuzzer keeps the input.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzz {

// The input being run (a case file, a printer file, the typed lines of a session): set at
// the start of each run, quoted by Fail.
inline std::string_view g_input;

[[noreturn]] inline void Fail(const std::string& what) {
  std::fprintf(stderr, "invariant broken: %s\ninput (%zu bytes):", what.c_str(), g_input.size());
  for (unsigned char c : g_input.substr(0, 300)) std::fprintf(stderr, " %02x", c);
  std::fprintf(stderr, "\n");
  std::abort();
}

}  // namespace fuzz
