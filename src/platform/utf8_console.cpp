#include "platform/utf8_console.h"

namespace orifice {
namespace {

constexpr char kEraseDisplay[] = "\x1b[2J";
constexpr char kCursorHome[] = "\x1b[H";

}  // namespace

Utf8Console::~Utf8Console() {
  std::string rest;
  out_.Finish(&rest);
  if (!rest.empty()) base_->Write(rest);
  rest.clear();
  err_.Finish(&rest);
  if (!rest.empty()) base_->WriteError(rest);
}

LineStatus Utf8Console::ReadLine(InputLine* line) {
  InputLine typed;
  LineStatus status = base_->ReadLine(&typed);
  line->bytes.clear();
  line->last_byte = 0;
  if (status != LineStatus::kLine) return status;
  line->bytes = Utf8ToShiftJis(typed.bytes);
  bool cut = line->bytes.size() > InputLine::kMaxKeptBytes;
  if (cut) line->bytes.resize(InputLine::kMaxKeptBytes);
  // The last byte tells whether the line ends in Ctrl-Z. An ASCII byte is the same in both
  // encodings; otherwise it is a trail byte, never Ctrl-Z, and when the line was too long
  // to keep whole it is no longer known: the substitute's trail byte stands for it.
  auto typed_last = static_cast<unsigned char>(typed.last_byte);
  if (typed_last < 0x80) {
    line->last_byte = typed.last_byte;
  } else if (typed.bytes.size() < InputLine::kMaxKeptBytes && !cut && !line->bytes.empty()) {
    line->last_byte = line->bytes.back();
  } else {
    line->last_byte = kShiftJisSubstitute[1];
  }
  return status;
}

void Utf8Console::Write(std::string_view bytes) {
  std::string utf8;
  out_.Decode(bytes, &utf8);
  // The DOS console's erase-display also put the cursor in the top left corner; today's
  // terminals leave it where it was, so the next screen would start at the bottom. The
  // cursor-home sequence after it restores what the user saw. (Raw Shift-JIS output stays
  // byte for byte as it was.) A clearing is one record, so it never straddles two writes.
  for (size_t at = utf8.find(kEraseDisplay); at != std::string::npos;
       at = utf8.find(kEraseDisplay, at + 1)) {
    at += sizeof kEraseDisplay - 1;
    utf8.insert(at, kCursorHome);
  }
  if (!utf8.empty()) base_->Write(utf8);
}

void Utf8Console::WriteError(std::string_view bytes) {
  std::string utf8;
  err_.Decode(bytes, &utf8);
  if (!utf8.empty()) base_->WriteError(utf8);
}

void Utf8Console::RunCommand(const std::string& command_line) {
  base_->RunCommand(ShiftJisToUtf8(command_line, ShiftJisDecoder::Columns::kPlain));
}

}  // namespace orifice
