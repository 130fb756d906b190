#include "fields/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

// The fixed and significant-digit forms are std::to_chars with a precision, which writes
// printf's text in the "C" locale with exact digits (libstdc++ works them out with Ryu's
// printf algorithm): one implementation on every system, where the C libraries' printf need
// not agree with one another.

namespace orifice {
namespace {

// The most characters a double's whole part takes in fixed notation: DBL_MAX has 309 digits.
constexpr size_t kLongestWholePart = 309;

template <typename Value>
char* WriteShortest(Value value, char* out) {
  if (std::isnan(value)) {
    std::memcpy(out, "nan", 3);
    return out + 3;
  }
  return WriteShortestDecimal(value, out);
}

template <typename Value>
void AppendShortest(Value value, std::string* out) {
  char text[kShortestNumberBufferSize];
  out->append(text, WriteShortest(value, text));
}

// The room of the texts written on the stack: every text but a fixed one of more than some
// seventy decimals.
constexpr size_t kStackRoom = 384;

// Appends std::to_chars(value, format, precision), whose text is at most `room` characters.
void AppendToChars(double value, std::chars_format format, int precision, size_t room, std::string* out) {
  if (room <= kStackRoom) {
    // Written beside and appended: the string grows by the text alone, not by the room (whose
    // bytes a resize would set first, and whose size would make a short string allocate).
    char text[kStackRoom];
    const std::to_chars_result written = std::to_chars(text, text + room, value, format, precision);
    if (written.ec == std::errc{}) out->append(text, written.ptr);
    return;
  }
  const size_t start = out->size();
  out->resize(start + room);
  char* first = out->data() + start;
  const std::to_chars_result written = std::to_chars(first, first + room, value, format, precision);
  // The room is enough for every value: a shorter text is the only outcome.
  out->resize(written.ec == std::errc{} ? static_cast<size_t>(written.ptr - out->data()) : start);
}

}  // namespace

char* WriteShortestNumber(float value, char* out) { return WriteShortest(value, out); }
char* WriteShortestNumber(double value, char* out) { return WriteShortest(value, out); }

void AppendShortestNumber(float value, std::string* out) { AppendShortest(value, out); }
void AppendShortestNumber(double value, std::string* out) { AppendShortest(value, out); }

void AppendFixed(double value, int decimals, std::string* out) {
  // A sign, the whole part, the point and the decimals.
  const size_t room = 2 + kLongestWholePart + static_cast<size_t>(decimals);
  AppendToChars(value, std::chars_format::fixed, decimals, room, out);
}

void AppendSignificant(double value, int digits, std::string* out) {
  if (digits == 0) digits = 1;
  // A sign, the digits, the point, and either "e-308" or "0.000" before them.
  const size_t room = 8 + static_cast<size_t>(digits);
  AppendToChars(value, std::chars_format::general, digits, room, out);
}

void AppendSignificantFixed(double value, int digits, bool trim_zeros, std::string* out) {
  if (digits < 1) digits = 1;
  if (digits > 17) digits = 17;  // a double has no more
  if (!std::isfinite(value) || value == 0) {
    AppendFixed(value, 0, out);
    return;
  }
  // The rounded digits and the decimal exponent of the rounded value, from the scientific
  // form: "-2.288e+05".
  char text[32];
  const std::to_chars_result written = std::to_chars(
      text, text + sizeof text, value, std::chars_format::scientific, digits - 1);
  const char* e = std::find(text, written.ptr, 'e');
  int exponent = 0;
  std::from_chars(e + 1 + (e[1] == '+'), written.ptr, exponent);
  const int decimals = digits - 1 - exponent;
  // The text is AppendFixed's at `decimals`, and its digits are these: the fixed form rounds
  // the same value at the same place, and where the rounding carried into a new place (9999.6
  // to 1.000e+04) it rounds one place higher, to the same power of ten. So the digits are set
  // around the point here rather than worked out again.
  char significant[17];
  int count = 0;
  for (const char* c = text; c != e; ++c) {
    if (*c == '-') {
      out->push_back('-');
    } else if (*c != '.') {
      significant[count++] = *c;
    }
  }
  if (decimals <= 0) {
    // A whole number: the digits, then zeros for the places past them.
    out->append(significant, static_cast<size_t>(count));
    out->append(static_cast<size_t>(-decimals), '0');
    return;
  }
  if (exponent >= 0) {
    const size_t whole = static_cast<size_t>(exponent) + 1;
    out->append(significant, whole);
    out->push_back('.');
    out->append(significant + whole, static_cast<size_t>(count) - whole);
  } else {
    out->append("0.");
    out->append(static_cast<size_t>(-exponent - 1), '0');
    out->append(significant, static_cast<size_t>(count));
  }
  if (!trim_zeros) return;
  size_t end = out->size();
  while ((*out)[end - 1] == '0') --end;
  if ((*out)[end - 1] == '.') --end;
  out->resize(end);
}

void AppendSignedPercent(double value, int decimals, std::string* out) {
  if (!std::signbit(value)) out->push_back('+');
  AppendFixed(value, decimals, out);
  out->push_back('%');
}

}  // namespace orifice
