#include "platform/console_text.h"

namespace orifice {
namespace {

constexpr std::u16string_view kEraseDisplay = u"\x1b[2J";
constexpr std::u16string_view kCursorHome = u"\x1b[H";
constexpr char16_t kReplacement = 0xFFFD;

bool IsUtf8Lead(unsigned char b) { return b >= 0xC2 && b <= 0xF4; }

void AppendUtf16(char32_t c, std::u16string* out) {
  if (c < 0x10000) {
    out->push_back(static_cast<char16_t>(c));
  } else {
    c -= 0x10000;
    out->push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out->push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  }
}

// Appends the UTF-16 of `utf8` to *out, a malformed sequence as U+FFFD. Returns how many
// bytes were taken: all of them when `end`, else all but a sequence cut by the end.
size_t ConvertUtf8(std::string_view utf8, bool end, std::u16string* out) {
  size_t at = 0;
  while (at < utf8.size()) {
    std::string_view rest = utf8.substr(at);
    size_t skip = 1;
    size_t length = Utf8SequenceLength(rest, &skip);
    if (length > 0) {
      AppendUtf16(Utf8CodePoint(rest.substr(0, length)), out);
      at += length;
      continue;
    }
    if (!end && IsUtf8Lead(static_cast<unsigned char>(rest[0])) && skip == rest.size()) break;
    out->push_back(kReplacement);
    at += skip;
  }
  return at;
}

}  // namespace

ConsoleText::ConsoleText(ConsoleScreen* screen, TextEncoding encoding, bool escapes)
    : screen_(screen), encoding_(encoding), escapes_(escapes) {}

bool ConsoleText::Write(std::string_view bytes) {
  if (failed_) return false;
  if (encoding_ == TextEncoding::kCp932) {
    sjis_.Decode(bytes, &utf8_);
  } else {
    utf8_.append(bytes);
  }
  if (at_start_ && encoding_ != TextEncoding::kCp932) {
    // The byte order mark of a UTF-8 file says nothing on a screen.
    if (utf8_.size() < kUtf8Bom.size() && kUtf8Bom.starts_with(utf8_)) return true;
    if (utf8_.starts_with(kUtf8Bom)) utf8_.erase(0, kUtf8Bom.size());
  }
  at_start_ = false;
  utf8_.erase(0, ConvertUtf8(utf8_, false, &units_));
  return Send(false);
}

bool ConsoleText::Finish() {
  if (failed_) return false;
  if (encoding_ == TextEncoding::kCp932) sjis_.Finish(&utf8_);
  ConvertUtf8(utf8_, true, &units_);
  utf8_.clear();
  return Send(true);
}

bool ConsoleText::Send(bool end) {
  std::u16string run;  // characters to write at once
  size_t at = 0;
  while (at < units_.size()) {
    std::u16string_view rest = std::u16string_view(units_).substr(at);
    const bool clear = rest.starts_with(kEraseDisplay);
    const bool home = rest.starts_with(kCursorHome);
    if (!clear && !home) {
      if (rest[0] == u'\x1b' && !end &&
          (kEraseDisplay.starts_with(rest) || kCursorHome.starts_with(rest))) {
        break;  // the rest of the sequence comes with the next piece
      }
      run.push_back(rest[0]);
      homed_ = false;
      ++at;
      continue;
    }
    at += clear ? kEraseDisplay.size() : kCursorHome.size();
    if (home && homed_) continue;  // the cursor is there already
    if (escapes_) {
      run.append(clear ? u"\x1b[2J\x1b[H" : kCursorHome);
    } else if (!Out(run) || !(clear ? screen_->Clear() : screen_->Home())) {
      failed_ = true;
      return false;
    } else {
      run.clear();
    }
    homed_ = true;
  }
  units_.erase(0, at);
  return Out(run);
}

bool ConsoleText::Out(std::u16string_view text) {
  if (failed_) return false;
  if (!text.empty() && !screen_->Write(text)) failed_ = true;
  return !failed_;
}

}  // namespace orifice
