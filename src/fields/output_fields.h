// The output editing of the layout fields: Fw.d, Iw, Aw. Widths are bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orifice {

// Fw.d: the value rounded half up at the d-th decimal from its exact decimal expansion,
// keeping at most 7 significant digits (further digits print as 0), right-justified in w
// columns; no 0 before the point unless nothing else would be printed; no minus sign on a
// value that rounds to zero. w asterisks when the text needs more than w columns or the
// value is not finite.
std::string FormatReal(float value, int w, int d);

// The same field worked out digit by digit from the full exact decimal expansion: the
// definition of Fw.d. FormatReal takes it for the floats its exact integers cannot hold (and
// its tests compare the two); slower, the same text.
std::string FormatRealByExpansion(float value, int w, int d);

// Iw: the integer right-justified in w columns; w asterisks when it needs more.
std::string FormatInteger(int32_t value, int w);

// Aw: blanks in front of a shorter text; the first w bytes of a longer one.
std::string FormatText(std::string_view text, int w);

// The same fields appended to *out, for records built in one buffer.
void AppendReal(float value, int w, int d, std::string* out);
void AppendInteger(int32_t value, int w, std::string* out);
void AppendText(std::string_view text, int w, std::string* out);

}  // namespace orifice
