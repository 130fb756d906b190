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

std::string Describe(const char* what, unsigned char byte, size_t offset) {
  char text[96];
  snprintf(text, sizeof text, "not %s text (byte 0x%02X at offset %zu)", what, byte, offset);
  return text;
}

// The Shift-JIS of UTF-8 printer text, a byte order mark taken as any other character.
std::string ConvertUtf8PrinterText(std::string_view utf8) {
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

constexpr char kPageTooLong[] =
    "a page runs past 1 MiB of the file, without a page eject or 66 line ends (it is no "
    "printout of the calculator)";

}  // namespace

std::string Utf8PrinterTextToShiftJis(std::string_view utf8) {
  if (StartsWithByteOrderMark(utf8)) utf8.remove_prefix(kUtf8Bom.size());
  return ConvertUtf8PrinterText(utf8);
}

bool PrinterFileReader::Fail(std::string error, std::string* out) {
  error_ = std::move(error);
  *out = error_;
  return false;
}

bool PrinterFileReader::Add(std::string_view bytes, std::string* error) {
  if (!error_.empty()) return Fail(error_, error);
  // Line by line: no character of either encoding and no double-byte pair spans a LF.
  while (!bytes.empty()) {
    size_t end = bytes.find('\n');
    size_t length = end == std::string_view::npos ? bytes.size() : end + 1;
    if (line_.size() + length > kMaxPrinterPageBytes) {
      // A line without end: what is wrong with its bytes is said first (a device of zeros).
      line_.append(bytes.substr(0, kMaxPrinterPageBytes - line_.size()));
      if (!AddLine(line_, error)) return false;
      return Fail(kPageTooLong, error);
    }
    line_.append(bytes.substr(0, length));
    bytes.remove_prefix(length);
    if (line_.back() != '\n') break;
    if (!AddLine(line_, error)) return false;
    offset_ += line_.size();
    line_.clear();
  }
  return true;
}

bool PrinterFileReader::AddLine(std::string_view line, std::string* error) {
  if (encoding_ != PrinterEncoding::kDetect) return Print(line, offset_, error);
  // ASCII reads the same either way; from the first byte that is not, the lines are held
  // until there are enough to tell.
  if (held_.empty() && IsAscii(line)) return Print(line, offset_, error);
  if (held_.empty()) held_offset_ = offset_;
  held_.append(line);
  return held_.size() < kPrinterEncodingBytes || Decide(error);
}

bool PrinterFileReader::Decide(std::string* error) {
  encoding_ = CheckUtf8Text(held_).ok ? PrinterEncoding::kUtf8 : PrinterEncoding::kShiftJis;
  std::string held = std::move(held_);
  held_.clear();
  return Print(held, held_offset_, error);
}

bool PrinterFileReader::Print(std::string_view lines, size_t offset, std::string* error) {
  if (encoding_ == PrinterEncoding::kUtf8) {
    TextCheck utf8 = CheckUtf8Text(lines);
    if (!utf8.ok) {
      std::string message = Describe("UTF-8", lines[utf8.bad_offset], offset + utf8.bad_offset);
      if (asked_ == PrinterEncoding::kDetect) {
        message += ", though the file began as UTF-8; --encoding cp932 reads it as Shift-JIS";
      }
      return Fail(message, error);
    }
    // A byte order mark counts only at the start of the file.
    printer_.Feed(offset == 0 ? Utf8PrinterTextToShiftJis(lines) : ConvertUtf8PrinterText(lines));
  } else {  // Shift-JIS, or ASCII not yet told
    TextCheck sjis = CheckShiftJisText(lines);
    if (!sjis.ok) {
      return Fail(Describe(asked_ == PrinterEncoding::kDetect ? "Shift-JIS or UTF-8" : "Shift-JIS",
                           lines[sjis.bad_offset], offset + sjis.bad_offset),
                  error);
    }
    printer_.Feed(lines);
  }
  if (printer_.bytes_on_page() > kMaxPrinterPageBytes) return Fail(kPageTooLong, error);
  return true;
}

bool PrinterFileReader::End(std::string* error) {
  if (!error_.empty()) return Fail(error_, error);
  if (offset_ + line_.size() == 0) return Fail("the file is empty", error);
  if (!line_.empty()) {
    if (!AddLine(line_, error)) return false;
    offset_ += line_.size();
    line_.clear();
  }
  if (encoding_ == PrinterEncoding::kDetect && !held_.empty() && !Decide(error)) return false;
  if (encoding_ == PrinterEncoding::kDetect) encoding_ = PrinterEncoding::kUtf8;  // ASCII only
  printer_.Finish();
  if (printer_.pages() == 0) {
    return Fail("the file prints nothing (no text between its page ejects)", error);
  }
  return true;
}

bool ReadPrinterFile(std::string_view bytes, PrinterEncoding encoding, PrinterFile* file,
                     std::string* error) {
  PrinterFileReader reader(encoding);
  file->pages.clear();
  bool read = reader.Add(bytes, error) && reader.End(error);
  std::vector<std::string> page;
  while (reader.TakePage(&page)) file->pages.push_back(std::move(page));
  file->encoding = reader.encoding();
  return read;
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
