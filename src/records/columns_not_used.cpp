#include "records/columns_not_used.h"

#include <algorithm>

namespace orifice {

std::vector<std::string> ColumnsNotUsedKeys(std::span<const std::string> headings) {
  std::vector<std::string> keys;
  auto taken = [&](const std::string& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end() ||
           std::find(headings.begin(), headings.end(), key) != headings.end();
  };
  for (const std::string& heading : headings) {
    if (std::find(keys.begin(), keys.end(), heading) == keys.end()) {
      keys.push_back(heading);
      continue;
    }
    // A count that no heading of the file is either: "remarks (2)" may be one.
    std::string key;
    for (int count = 2; key.empty() || taken(key); ++count) {
      key = heading + " (" + std::to_string(count) + ")";
    }
    keys.push_back(std::move(key));
  }
  return keys;
}

}  // namespace orifice
