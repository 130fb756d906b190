#include "console/run_status.h"

namespace orifice {

std::string_view InputErrorCode(InputError error) {
  switch (error) {
    case InputError::kNotInteger: return "F6101";
    case InputError::kIntegerOverflow: return "F6100";
    case InputError::kNotReal: return "F6103";
    case InputError::kRealOverflow: return "F6104";
    case InputError::kEndOfInput: return "F6501";
    case InputError::kUnreadable: return "F6500";
    case InputError::kNone:
    case InputError::kOutputLost: break;
  }
  return {};
}

std::string_view InputErrorDescription(InputError error) {
  switch (error) {
    case InputError::kNotInteger: return "the answer is not an integer";
    case InputError::kIntegerOverflow: return "integer overflow";
    case InputError::kNotReal: return "the answer is not a real number";
    case InputError::kRealOverflow: return "real overflow";
    case InputError::kEndOfInput: return "end of input";
    case InputError::kUnreadable: return "the standard input cannot be read";
    case InputError::kNone:
    case InputError::kOutputLost: break;
  }
  return {};
}

}  // namespace orifice
