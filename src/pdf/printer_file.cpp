#include "pdf/printer_file.h"

#include <cstdio>

#include "records/printed_lines.h"
#include "platform/encoding_bytes.h"
#include "platform/utf8_transcode.h"

namespace orifice {
namespace {

bool StartsWithByteOrderMark(std::string_view bytes) {
  return bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom;
}

std::string Describe(const char* what, std::string_view bytes, size_t offset) {
  char text[96];
  snprintf(text, sizeof text, "not %s text (byte 0x%02X at offset %zu)", what,
           static_cast<unsigned char>(bytes[offset]), offset);
  return text;
}

}  // namespace

std::string Utf8PrinterTextToShiftJis(std::string_view utf8) {
  if (StartsWithByteOrderMark(utf8)) utf8.remove_prefix(kUtf8Bom.size());
  std::string sjis;
  size_t i = 0;
  while (i < utf8.size()) {
    size_t length = Utf8SequenceLength(utf8.substr(i));
    if (length <= 1) {  // ASCII; a malformed byte (not checked first) goes the same way
      sjis += utf8[i];
      ++i;
      continue;
    }
    std::string character = Utf8ToShiftJis(utf8.substr(i, length));
    i += length;
    sjis += character;
    // The printer gave a narrow double-byte character one blank more; it is not the sheet's.
    if (character.size() == 2 && i < utf8.size() && utf8[i] == ' ' &&
        ShiftJisToUtf8(character, ShiftJisDecoder::Columns::kKeep).back() == ' ') {
      ++i;
    }
  }
  return sjis;
}

bool ReadPrinterFile(std::string_view bytes, PrinterEncoding encoding, PrinterFile* file,
                     std::string* error) {
  if (bytes.empty()) {
    *error = "the file is empty";
    return false;
  }
  TextCheck utf8 = CheckUtf8Text(bytes);
  bool detected = encoding == PrinterEncoding::kDetect;
  if (detected) {
    encoding = utf8.ok ? PrinterEncoding::kUtf8 : PrinterEncoding::kShiftJis;
  }
  if (encoding == PrinterEncoding::kUtf8) {
    if (!utf8.ok) {
      *error = Describe("UTF-8", bytes, utf8.bad_offset);
      return false;
    }
    file->pages = PrintedPages(Utf8PrinterTextToShiftJis(bytes));
  } else {
    TextCheck sjis = CheckShiftJisText(bytes);
    if (!sjis.ok) {
      *error = Describe(detected ? "Shift-JIS or UTF-8" : "Shift-JIS", bytes, sjis.bad_offset);
      return false;
    }
    file->pages = PrintedPages(bytes);
  }
  file->encoding = encoding;
  if (file->pages.empty()) {
    *error = "the file prints nothing (no text between its page ejects)";
    return false;
  }
  return true;
}

std::string SheetTagNumber(const std::vector<std::string>& lines) {
  constexpr std::string_view kLabel = "      ＴＡＧ Ｎｏ：";
  constexpr size_t kValueColumn = 35;  // column 36, counted from 0
  for (const std::string& line : lines) {
    if (line.compare(0, kLabel.size(), kLabel) != 0 || line.size() <= kValueColumn) continue;
    std::string tag = line.substr(kValueColumn, 20);
    size_t end = tag.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : tag.substr(0, end + 1);
  }
  return {};
}

}  // namespace orifice
