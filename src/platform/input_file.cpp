/*
 * Appends what is left of an InputFile to a string, one bounded read after another.
 */
#include "platform/input_file.h"

namespace orifice {

bool ReadToEnd(InputFile& file, std::string* bytes, std::string* error) {
  constexpr size_t kPieceBytes = 64 * 1024;
  while (true) {
    const size_t had = bytes->size();
    bytes->resize(had + kPieceBytes);
    size_t got = 0;
    ReadStatus status = file.Read(std::span(bytes->data() + had, kPieceBytes), &got, error);
    // Cuts off the unfilled tail; `got` counts only with kBytes, so pieces read before an error
    // stay.
    bytes->resize(had + (status == ReadStatus::kBytes ? got : 0));
    if (status == ReadStatus::kEnd) return true;
    if (status == ReadStatus::kError) return false;
  }
}

}  // namespace orifice
