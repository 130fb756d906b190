// Why a read failed, and why a run ends: errors as values, handed up to the one place that
// ends the run (EndRun).
#pragma once

#include <string_view>

#include "fields/input_error.h"

namespace orifice {

// The run-time error code of an input error ("F6101"), empty for kNone and kOutputLost.
std::string_view InputErrorCode(InputError error);
// The one-line description printed after "- " in the error report.
std::string_view InputErrorDescription(InputError error);

// The state of a run: going on, stopped by the user, or ended by a failed read.
class [[nodiscard]] RunStatus {
 public:
  static RunStatus GoOn() { return RunStatus(Kind::kGoOn, InputError::kNone); }
  static RunStatus Stopped() { return RunStatus(Kind::kStopped, InputError::kNone); }
  static RunStatus Failed(InputError error) { return RunStatus(Kind::kFailed, error); }

  bool going_on() const { return kind_ == Kind::kGoOn; }
  bool stopped() const { return kind_ == Kind::kStopped; }
  InputError error() const { return error_; }

 private:
  enum class Kind { kGoOn, kStopped, kFailed };
  RunStatus(Kind kind, InputError error) : kind_(kind), error_(error) {}
  Kind kind_;
  InputError error_;
};

// Hands a status that ends the run up to the caller.
#define ORIFICE_RETURN_IF_ENDED(expr)                 \
  do {                                                \
    ::orifice::RunStatus orifice_status_ = (expr);    \
    if (!orifice_status_.going_on()) return orifice_status_; \
  } while (0)

}  // namespace orifice
