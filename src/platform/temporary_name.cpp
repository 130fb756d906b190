#include "platform/temporary_name.h"

#include <time.h>

#include <random>

namespace orifice {

std::string TemporaryNameBeside(std::string_view path, std::string_view separators) {
  size_t cut = path.find_last_of(separators);
  std::string_view folder = cut == std::string_view::npos ? "" : path.substr(0, cut + 1);
  std::string_view name = cut == std::string_view::npos ? path : path.substr(cut + 1);
  if (name.empty()) return "";
  // Each thread draws its own names; the clock keeps two runs apart even where the random
  // device is not random. A name taken already is only drawn again.
  thread_local std::mt19937_64 draw{std::random_device{}() ^
                                    static_cast<uint64_t>(time(nullptr)) << 20};
  constexpr std::string_view kCharacters =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string temporary = std::string(folder) + "." + std::string(name) + ".tmp-";
  for (int i = 0; i < 6; ++i) temporary += kCharacters[draw() % kCharacters.size()];
  return temporary;
}

}  // namespace orifice
