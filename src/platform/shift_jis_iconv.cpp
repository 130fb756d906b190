// The system's Shift-JIS conversion by glibc's iconv.
#include <iconv.h>

#include "platform/encoding_bytes.h"
#include "platform/shift_jis_system.h"

namespace orifice {
namespace {

// One iconv conversion descriptor, used one character at a time so that a character it
// cannot convert is known exactly.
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

class IconvShiftJis : public SystemShiftJis {
 public:
  bool ok() const { return from_.ok() && to_.ok(); }

  char32_t ToUnicode(std::string_view sjis) override {
    std::string utf8;
    if (!from_.Convert(sjis, &utf8) || Utf8SequenceLength(utf8) != utf8.size()) return 0;
    return Utf8CodePoint(utf8);
  }

  std::string FromUnicode(char32_t c) override {
    std::string utf8, sjis;
    AppendUtf8(c, &utf8);
    if (!to_.Convert(utf8, &sjis)) sjis.clear();
    return sjis;
  }

 private:
  Converter from_{"UTF-8", "CP932"};
  Converter to_{"CP932", "UTF-8"};
};

}  // namespace

std::unique_ptr<SystemShiftJis> SystemShiftJis::Open() {
  auto system = std::make_unique<IconvShiftJis>();
  if (!system->ok()) return nullptr;
  return system;
}

}  // namespace orifice
