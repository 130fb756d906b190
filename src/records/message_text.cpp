/*
 * Steps through the text one UTF-8 sequence at a time, so that valid characters are kept whole
 * when it escapes or cuts.
 */
#include "records/message_text.h"

#include <cstdio>

#include "platform/encoding_bytes.h"

namespace orifice {

std::string QuotedForMessage(std::string_view text, char quote) {
  constexpr size_t kShown = 60;
  std::string out(1, quote);
  size_t i = 0;
  while (i < text.size()) {
    size_t length = Utf8SequenceLength(text.substr(i));
    // The limit counts bytes of the input: 60 control bytes are still shown in full, as 240
    // characters.
    if (i + (length == 0 ? 1 : length) > kShown) {
      out += "...";
      break;
    }
    unsigned char b = static_cast<unsigned char>(text[i]);
    if (length == 0 || b < 0x20 || b == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
      i += 1;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  out += quote;
  return out;
}

}  // namespace orifice
