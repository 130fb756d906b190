#include "platform/temporary_name.h"

#include <time.h>

#include <random>

namespace orifice {
namespace {

constexpr std::string_view kSuffix = ".tmp-";
constexpr size_t kDrawn = 6;

// The first `max_bytes` bytes of `name` or fewer, not ending inside a UTF-8 sequence.
std::string_view CutName(std::string_view name, size_t max_bytes) {
  if (name.size() <= max_bytes) return name;
  size_t cut = max_bytes;
  // Back over continuation bytes to the start of the sequence they belong to.
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  return name.substr(0, cut);
}

}  // namespace

std::string TemporaryNameBeside(std::string_view path, std::string_view separators) {
  size_t cut = path.find_last_of(separators);
  std::string_view folder = cut == std::string_view::npos ? "" : path.substr(0, cut + 1);
  std::string_view name = cut == std::string_view::npos ? path : path.substr(cut + 1);
  if (name.empty()) return "";
  name = CutName(name, kMaxFileNameBytes - 1 - kSuffix.size() - kDrawn);
  // Each thread draws its own names; the clock keeps two runs apart even where the random
  // device is not random. A name taken already is only drawn again.
  thread_local std::mt19937_64 draw{std::random_device{}() ^
                                    static_cast<uint64_t>(time(nullptr)) << 20};
  constexpr std::string_view kCharacters =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string temporary = std::string(folder) + "." + std::string(name) + std::string(kSuffix);
  for (size_t i = 0; i < kDrawn; ++i) temporary += kCharacters[draw() % kCharacters.size()];
  return temporary;
}

}  // namespace orifice
