// Every one of the 2^32 float bit patterns through WriteShortestDecimal and std::to_chars: the
// two texts must be the same. Too long for every test run (minutes); run it after a change to
// fields/shortest_decimal:
//
//   all_floats_check [FIRST LAST]     (bit patterns in hex, both included; default all)
//
// Prints the first differences and their count; exit status 0 when there is none.
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fields/shortest_decimal.h"

int main(int argc, char** argv) {
  uint32_t first = 0, last = 0xFFFFFFFFu;
  if (argc == 3) {
    first = static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 16));
    last = static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 16));
  } else if (argc != 1) {
    std::fprintf(stderr, "usage: all_floats_check [FIRST LAST]\n");
    return 2;
  }
  uint64_t differences = 0, checked = 0;
  for (uint32_t bits = first;; ++bits) {
    const float value = std::bit_cast<float>(bits);
    char expected[64], written[orifice::kShortestDecimalBufferSize];
    char* expected_end = std::to_chars(expected, expected + sizeof expected, value).ptr;
    char* written_end = orifice::WriteShortestDecimal(value, written);
    const auto length = static_cast<size_t>(expected_end - expected);
    if (static_cast<size_t>(written_end - written) != length || std::memcmp(expected, written, length) != 0) {
      if (++differences <= 20) {
        std::printf("%08x: %.*s, not %.*s\n", bits, static_cast<int>(written_end - written), written,
                    static_cast<int>(length), expected);
      }
    }
    ++checked;
    if ((bits & 0x0FFFFFFFu) == 0x0FFFFFFFu) {
      std::printf("up to %08x: %llu differences\n", bits, static_cast<unsigned long long>(differences));
      std::fflush(stdout);
    }
    if (bits == last) break;
  }
  std::printf("%llu floats, %llu differences\n", static_cast<unsigned long long>(checked),
              static_cast<unsigned long long>(differences));
  return differences == 0 ? 0 : 1;
}
