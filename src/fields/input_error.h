// Why a read failed: the faults a field conversion reports, and those of the input itself.
#pragma once

namespace orifice {

enum class InputError {
  kNone,
  kNotInteger,       // F6101
  kIntegerOverflow,  // F6100
  kNotReal,          // F6103
  kRealOverflow,     // F6104
  kEndOfInput,       // F6501: no byte at all, or a line ending in Ctrl-Z
  kUnreadable,       // F6500: the standard input cannot be read
  kOutputLost,       // the standard output is closed: the run ends quietly
};

// True for the faults that a field conversion reports (a read with an error exit takes its
// error branch for these); false for the end of input, an unreadable or lost console.
constexpr bool IsConversionError(InputError error) {
  return error == InputError::kNotInteger || error == InputError::kIntegerOverflow ||
         error == InputError::kNotReal || error == InputError::kRealOverflow;
}

}  // namespace orifice
