// Shift-JIS mapping by glibc's iconv.
#include <iconv.h>

#include "platform/shift_jis_mapping.h"

namespace orifice {
namespace {

// One iconv conversion descriptor, used one character at a time so that a character it
// cannot convert is known exactly and replaced.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts one whole character; false when iconv cannot.
  bool Convert(std::string_view in, std::string* out) {
    if (!ok()) return false;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char buffer[16];
    char* in_ptr = const_cast<char*>(in.data());
    size_t in_left = in.size();
    char* out_ptr = buffer;
    size_t out_left = sizeof(buffer);
    if (iconv(cd_, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<size_t>(-1) ||
        in_left != 0 || out_ptr == buffer) {
      return false;
    }
    out->append(buffer, static_cast<size_t>(out_ptr - buffer));
    return true;
  }

 private:
  iconv_t cd_;
};

Converter& FromShiftJis() {
  static Converter converter("UTF-8", "CP932");
  return converter;
}

Converter& ToShiftJis() {
  static Converter converter("CP932", "UTF-8");
  return converter;
}

}  // namespace

bool ShiftJisMappingAvailable() { return FromShiftJis().ok() && ToShiftJis().ok(); }

bool MapShiftJisCharacter(std::string_view sjis, std::string* utf8) {
  return FromShiftJis().Convert(sjis, utf8);
}

bool MapUnicodeCharacter(std::string_view utf8, std::string* sjis) {
  return ToShiftJis().Convert(utf8, sjis);
}

}  // namespace orifice
