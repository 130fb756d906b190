#include "platform/utf8_transcode.h"

#include <cstdint>

#include "platform/encoding_bytes.h"
#include "platform/narrow_characters.h"
#include "platform/shift_jis_mapping.h"

namespace orifice {
namespace {

bool IsHalfWidthKatakana(unsigned char b) { return b >= 0xA1 && b <= 0xDF; }

}  // namespace

void ShiftJisDecoder::Bad(std::string_view shown, std::string* utf8) {
  ++bad_count_;
  utf8->append(bad_ == BadBytes::kShown ? shown : std::string_view("\xEF\xBF\xBD"));  // U+FFFD
}

void ShiftJisDecoder::DecodePair(unsigned char lead, unsigned char trail, std::string* utf8) {
  const auto code = static_cast<uint16_t>(lead << 8 | trail);
  char32_t c = ShiftJisToUnicode(code);
  if (c == 0) {
    Bad("\xE3\x80\x93", utf8);  // 〓 (U+3013), two columns
    return;
  }
  AppendUtf8(c, utf8);
  if (columns_ == Columns::kKeep && DrawnNarrow(code)) utf8->push_back(' ');
}

void ShiftJisDecoder::Decode(std::string_view sjis, std::string* utf8) {
  for (char ch : sjis) {
    auto b = static_cast<unsigned char>(ch);
    if (lead_ != 0) {
      unsigned char lead = lead_;
      lead_ = 0;
      if (IsShiftJisTrail(b)) {
        DecodePair(lead, b, utf8);
        continue;
      }
      Bad("?", utf8);  // a lead byte without its trail; `b` starts afresh
    }
    if (b < 0x80) {
      utf8->push_back(ch);
    } else if (IsShiftJisLead(b)) {
      lead_ = b;
    } else {
      char32_t c = IsHalfWidthKatakana(b) ? ShiftJisToUnicode(b) : 0;
      if (c != 0) {
        AppendUtf8(c, utf8);
      } else {
        Bad("?", utf8);
      }
    }
  }
}

void ShiftJisDecoder::Finish(std::string* utf8) {
  if (lead_ != 0) Bad("?", utf8);
  lead_ = 0;
}

std::string ShiftJisToUtf8(std::string_view sjis, ShiftJisDecoder::Columns columns) {
  ShiftJisDecoder decoder(columns);
  std::string utf8;
  decoder.Decode(sjis, &utf8);
  decoder.Finish(&utf8);
  return utf8;
}

bool Cp932ToUtf8(std::string_view cp932, std::string* utf8) {
  ShiftJisDecoder decoder(ShiftJisDecoder::Columns::kPlain, ShiftJisDecoder::BadBytes::kMarked);
  utf8->clear();
  decoder.Decode(cp932, utf8);
  decoder.Finish(utf8);
  return decoder.bad() == 0;
}

std::string Utf8ToShiftJis(std::string_view utf8) {
  std::string sjis;
  size_t pos = 0;
  while (pos < utf8.size()) {
    auto b = static_cast<unsigned char>(utf8[pos]);
    if (b < 0x80) {
      sjis.push_back(utf8[pos++]);
      continue;
    }
    size_t skip = 1;
    size_t length = Utf8SequenceLength(utf8.substr(pos), &skip);
    uint16_t code = length == 0 ? 0 : UnicodeToShiftJis(Utf8CodePoint(utf8.substr(pos, length)));
    pos += length == 0 ? skip : length;
    if (code == 0) {
      sjis.append(kShiftJisSubstitute);
    } else if (code < 0x100) {
      sjis.push_back(static_cast<char>(code));
    } else {
      sjis.push_back(static_cast<char>(code >> 8));
      sjis.push_back(static_cast<char>(code & 0xFF));
    }
  }
  return sjis;
}

}  // namespace orifice
