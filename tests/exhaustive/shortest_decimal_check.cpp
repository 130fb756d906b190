// WriteShortestDecimal against std::to_chars, too long for every test run (minutes); run it
// after a change to fields/shortest_decimal:
//
//   shortest_decimal_check [FIRST LAST]       every float bit pattern from FIRST to LAST (hex,
//                                             both included; default all 2^32 of them)
//   shortest_decimal_check --doubles N SEED   N random doubles: bit patterns, and values of
//                                             the magnitudes the results hold
//
// Prints the first differences and their count; exit status 0 when there is none.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string_view>

#include "fields/shortest_decimal.h"

namespace {

uint64_t differences = 0;
uint64_t checked = 0;

template <typename T>
void Check(T value) {
  char expected[64], written[orifice::kShortestDecimalBufferSize];
  char* expected_end = std::to_chars(expected, expected + sizeof expected, value).ptr;
  char* written_end = orifice::WriteShortestDecimal(value, written);
  const auto length = static_cast<size_t>(expected_end - expected);
  ++checked;
  if (static_cast<size_t>(written_end - written) == length && std::memcmp(expected, written, length) == 0) return;
  if (++differences <= 20) {
    using Bits = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;
    std::printf("%llx: %.*s, not %.*s\n", static_cast<unsigned long long>(std::bit_cast<Bits>(value)),
                static_cast<int>(written_end - written), written, static_cast<int>(length), expected);
  }
}

void CheckFloats(uint32_t first, uint32_t last) {
  for (uint32_t bits = first;; ++bits) {
    Check(std::bit_cast<float>(bits));
    if ((bits & 0x0FFFFFFFu) == 0x0FFFFFFFu) {
      std::printf("up to %08x: %llu differences\n", bits, static_cast<unsigned long long>(differences));
      std::fflush(stdout);
    }
    if (bits == last) break;
  }
}

void CheckDoubles(uint64_t count, uint64_t seed) {
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> exponent(-12.0, 24.0);
  for (uint64_t i = 0; i < count; i += 3) {
    Check(std::bit_cast<double>(random()));
    const double magnitude = std::pow(10.0, exponent(random));
    Check(magnitude);
    Check(std::round(magnitude * 1000.0) / 1000.0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string_view(argv[1]) == "--doubles") {
    CheckDoubles(std::strtoull(argv[2], nullptr, 10), std::strtoull(argv[3], nullptr, 10));
  } else if (argc == 3) {
    CheckFloats(static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 16)),
                static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 16)));
  } else if (argc == 1) {
    CheckFloats(0, 0xFFFFFFFFu);
  } else {
    std::fprintf(stderr, "usage: shortest_decimal_check [FIRST LAST] | --doubles N SEED\n");
    return 2;
  }
  std::printf("%llu values, %llu differences\n", static_cast<unsigned long long>(checked),
              static_cast<unsigned long long>(differences));
  return differences == 0 ? 0 : 1;
}
