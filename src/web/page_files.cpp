/*
 * Looks up an embedded page file by exact, case-sensitive path comparison.
 */
#include "web/page_files.h"

namespace orifice {

const PageFile* FindPageFile(std::string_view path) {
  for (const PageFile& file : PageFiles()) {
    if (file.path == path) return &file;
  }
  return nullptr;
}

}  // namespace orifice
