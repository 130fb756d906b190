// ISO 8601 calendar dates, as case files and the title blocks of PDF sheets hold them.
#pragma once

#include <string_view>

namespace orifice {

// True for "YYYY-MM-DD" naming a day that exists in the Gregorian calendar (leap years
// counted); nothing before or after it.
bool IsIsoDate(std::string_view text);

}  // namespace orifice
