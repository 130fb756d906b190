/*
 * Hands a case file out in pieces while working out whether it is UTF-8 or CP932. Start loads the
 * first window into ahead_ and refuses UTF-16; Read gives that window out first and fills the
 * later pieces from the input. While encoding_ is still kDetect, Read looks in each piece for a
 * byte of 0x80 or more and lets Decide settle the encoding on the window that begins there.
 * ended_, failed_ and fault_ are not cleared once set, so a source goes through its file once.
 */
#include "batch/byte_source.h"

#include <algorithm>
#include <cstdio>

namespace orifice {
namespace {

size_t FirstNotAscii(std::string_view bytes) {
  if (IsAscii(bytes)) return std::string_view::npos;  // the usual piece, looked at the quicker way
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (static_cast<unsigned char>(bytes[i]) >= 0x80) return i;
  }
  return std::string_view::npos;
}

std::string Hex(unsigned char b) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", b);
  return text;
}

}  // namespace

ByteSource::ByteSource(InputFile& input, TextEncoding encoding) : input_(input), encoding_(encoding) {}

bool ByteSource::Fill(std::string* out, size_t limit) {
  out->clear();
  if (ended_ || failed_) return false;
  out->resize(limit);
  size_t got = 0;
  // A pipe gives what it holds: read on until the piece is full.
  while (got < limit) {
    size_t n = 0;
    ReadStatus status = input_.Read(std::span(out->data() + got, limit - got), &n, &read_error_);
    if (status == ReadStatus::kBytes) {
      got += n;
      continue;
    }
    if (status == ReadStatus::kEnd) ended_ = true;
    if (status == ReadStatus::kError) failed_ = true;
    break;
  }
  // Cut to what came. After an error the bytes read before it stay in *out although the result is
  // false, which is why Read tests for an empty piece and not for the result.
  out->resize(got);
  return !failed_;
}

void ByteSource::ReadAhead(size_t limit) {
  if (ahead_.size() >= limit || ended_ || failed_) return;
  // Fill clears the string it is given, so the new bytes need one of their own before they join
  // what is already ahead.
  std::string more;
  Fill(&more, limit - ahead_.size());
  ahead_ += more;
}

std::string ByteSource::FailureMessage(std::string_view tail) const {
  std::string message = "the file cannot be read";
  if (!tail.empty()) message += " " + std::string(tail);
  if (!read_error_.empty()) message += ": " + read_error_;
  return message;
}

bool ByteSource::Start(CaseError* error) {
  // With a given encoding only the two bytes of a UTF-16 mark are needed; detection needs the
  // whole window.
  ReadAhead(encoding_ == TextEncoding::kDetect ? kEncodingWindowBytes : 2);
  if (failed_) {
    *error = CaseError{1, FailureMessage()};
    return false;
  }
  // What a spreadsheet saves as "Unicode text": neither UTF-8 nor CP932 can hold it.
  if (ahead_.starts_with("\xFF\xFE") || ahead_.starts_with("\xFE\xFF")) {
    *error = CaseError{1, "the file is UTF-16; save it as UTF-8 or CP932"};
    return false;
  }
  if (encoding_ == TextEncoding::kDetect && !Decide(ahead_, ended_, {})) {
    *error = *fault_;
    return false;
  }
  return true;
}

std::string ByteSource::Position(std::string_view before, std::string_view window, size_t offset,
                                 size_t* line) const {
  const std::string_view head = window.substr(0, offset);
  *line = 1 + lines_ + static_cast<size_t>(std::count(before.begin(), before.end(), '\n') +
                                           std::count(head.begin(), head.end(), '\n'));
  // The last line end may lie in the window, in `before`, or in a piece already handed out; only
  // then does column_ count. With `before` "a\nb," and offset 2, the second branch gives 1 + 2 + 4
  // - 1 - 1 = 5.
  size_t column = 1;
  if (size_t lf = head.rfind('\n'); lf != std::string_view::npos) {
    column += head.size() - lf - 1;
  } else if (size_t lf_before = before.rfind('\n'); lf_before != std::string_view::npos) {
    column += head.size() + before.size() - lf_before - 1;
  } else {
    column += head.size() + before.size() + column_;
  }
  return "line " + std::to_string(*line) + ", column " + std::to_string(column) + " (byte " +
         Hex(static_cast<unsigned char>(window[offset])) + ")";
}

bool ByteSource::Decide(std::string_view window, bool whole, std::string_view before) {
  const EncodingEvidence evidence = DetectEncoding(window, whole);
  using Verdict = EncodingEvidence::Verdict;
  switch (evidence.verdict) {
    case Verdict::kAscii: return true;  // still open
    case Verdict::kUtf8: encoding_ = TextEncoding::kUtf8; return true;
    case Verdict::kCp932: encoding_ = TextEncoding::kCp932; return true;
    case Verdict::kNeither: break;
  }
  size_t utf8_line = 0, cp932_line = 0;
  const std::string utf8_at = Position(before, window, evidence.not_utf8, &utf8_line);
  const std::string cp932_at = Position(before, window, evidence.not_cp932, &cp932_line);
  fault_ = CaseError{std::min(utf8_line, cp932_line),
                     "the file is neither UTF-8 nor CP932: " + utf8_at + " is not UTF-8, " + cp932_at +
                         " is not CP932; name its encoding with --encoding utf-8 or --encoding cp932 "
                         "to read the cells that fit it"};
  return false;
}

bool ByteSource::Read(std::string* piece) {
  if (fault_) return false;
  if (!ahead_.empty()) {
    piece->swap(ahead_);
    ahead_.clear();
  } else {
    // Bytes read before a failure are handed out; the failure ends the next call.
    Fill(piece, kPieceBytes);
    if (piece->empty()) return false;
  }
  if (encoding_ != TextEncoding::kDetect) return true;
  const size_t first = FirstNotAscii(*piece);
  if (first != std::string_view::npos) {
    // The window: from the first byte that is not ASCII, kEncodingWindowBytes on.
    const size_t have = piece->size() - first;
    if (have < kEncodingWindowBytes) ReadAhead(kEncodingWindowBytes - have);
    // A copy to decide on: what was read ahead stays in ahead_ and comes out as the next piece.
    const std::string window = piece->substr(first) + ahead_;
    const std::string_view before = std::string_view(*piece).substr(0, first);
    if (!Decide(window, ended_, before)) {
      // The lines before the first byte that is not ASCII are read as they are.
      const size_t lf = before.rfind('\n');
      // Without a line end in `before` nothing is left to hand out, and this call already returns
      // false with fault_ set.
      piece->resize(lf == std::string_view::npos ? 0 : lf + 1);
      return !piece->empty();
    }
    if (encoding_ != TextEncoding::kDetect) return true;
  }
  // Still open: the lines handed out count for the position of a fault later on.
  lines_ += static_cast<size_t>(std::count(piece->begin(), piece->end(), '\n'));
  const size_t lf = piece->rfind('\n');
  // A piece "ab\ncd" leaves 5 - 2 - 1 = 2 bytes after its line end; a piece without one adds its
  // whole length.
  column_ = lf == std::string::npos ? column_ + piece->size() : piece->size() - lf - 1;
  return true;
}

}  // namespace orifice
