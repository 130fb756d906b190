// What every byte stream the program sends to the console or the printer must look like,
// whatever was typed: only the control bytes that the carriage-control prefixes, reads,
// pauses and the stop produce (CR LF, CR LF FF BS SP CR, ESC "[2J"), each in its place.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fuzzrules {

// Returns an empty string when `bytes` obey the rules, else what broke and where. Any
// occurrence of one of `echoed` (the texts of answers, which the sheet prints as typed) is
// left out of the check. With `cut` the bytes may stop anywhere (a console that was lost),
// also inside a control sequence.
std::string CheckDeviceBytes(std::string_view bytes, const std::vector<std::string>& echoed,
                             bool cut = false);

// The input error report on standard error: empty, or CR LF, "run-time error F65nn:
// READ(CON)", CR LF, "- ", one line of description, CR LF. Returns what broke, or empty.
std::string CheckErrorReport(std::string_view err);

}  // namespace fuzzrules
