// WriteShortestDecimal against std::to_chars:
//
//   shortest_decimal_check [FIRST LAST]       every float bit pattern from FIRST to LAST (hex,
//                                             both included; default all 2^32 of them, some
//                                             four minutes: `make check-shortest-decimal`)
//   shortest_decimal_check --doubles N SEED   N random doubles: bit patterns, and values of
//                                             the magnitudes the results hold
//   shortest_decimal_check --sample N SEED    N random floats so drawn, then N doubles (a
//                                             ctest test: 10^7 of each, a few seconds)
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

// `count` random values: any bit pattern, a power of ten between 1e-12 and 1e24, and the
// same rounded to three decimals, in turn.
template <typename T>
void CheckRandom(uint64_t count, uint64_t seed) {
  using Bits = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<T> exponent(-12, 24);
  for (uint64_t i = 0; i < count; i += 3) {
    Check(std::bit_cast<T>(static_cast<Bits>(random())));
    const T magnitude = std::pow(T{10}, exponent(random));
    Check(magnitude);
    Check(std::round(magnitude * 1000) / 1000);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc == 4 ? argv[1] : "";
  if (mode == "--doubles" || mode == "--sample") {
    const uint64_t count = std::strtoull(argv[2], nullptr, 10);
    const uint64_t seed = std::strtoull(argv[3], nullptr, 10);
    if (mode == "--sample") CheckRandom<float>(count, seed);
    CheckRandom<double>(count, seed);
  } else if (argc == 3) {
    CheckFloats(static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 16)),
                static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 16)));
  } else if (argc == 1) {
    CheckFloats(0, 0xFFFFFFFFu);
  } else {
    std::fprintf(stderr, "usage: shortest_decimal_check [FIRST LAST] | --doubles N SEED | --sample N SEED\n");
    return 2;
  }
  std::printf("%llu values, %llu differences\n", static_cast<unsigned long long>(checked),
              static_cast<unsigned long long>(differences));
  return differences == 0 ? 0 : 1;
}
