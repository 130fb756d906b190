// The program's name and version, as `orifice --version` prints it and as the creator of the
// documents it writes; the version of the calculator whose sheets it prints ("Ver 4.61").
#pragma once

#include <string_view>

namespace orifice {

inline constexpr std::string_view kProgramNameAndVersion = "orifice 4.61";

}  // namespace orifice
