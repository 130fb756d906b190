/*
 * Folds typed text to one form and measures how far two texts differ. Folding walks the UTF-8
 * input once and holds each blank back until a character follows it; the distance keeps a single
 * row of the usual table and stops early once the limit is out of reach.
 */
#include "records/text_folding.h"

#include <algorithm>
#include <vector>

#include "platform/encoding_bytes.h"

namespace orifice {

std::string FoldForMatching(std::string_view utf8) {
  std::string out;
  // A blank seen but not yet written. Leading blanks find `out` empty, trailing ones are never
  // written, and a run leaves one.
  bool blank = false;
  auto put = [&](char c) {
    if (c == ' ') {
      blank = true;
      return;
    }
    if (blank && !out.empty()) out += ' ';
    blank = false;
    out += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      put(b == '\t' ? ' ' : static_cast<char>(b));
      ++i;
      continue;
    }
    const size_t length = Utf8SequenceLength(utf8.substr(i));
    if (length == 0) {  // not UTF-8: kept
      if (blank && !out.empty()) out += ' ';
      blank = false;
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    const char32_t c = Utf8CodePoint(utf8.substr(i, length));
    if (c >= 0xFF01 && c <= 0xFF5E) {
      // U+FF21 gives 0x20 + 0x21 = 0x41, "A", which put then lowers to "a".
      put(static_cast<char>(c - 0xFF01 + 0x21));
    } else if (c == 0x3000) {
      put(' ');
    } else if (c == 0x00B2) {
      put('2');
    } else if (c == 0x00B3) {
      put('3');
    } else {
      if (blank && !out.empty()) out += ' ';
      blank = false;
      out.append(utf8.substr(i, length));
    }
    i += length;
  }
  return out;
}

std::string FoldWithoutBlanks(std::string_view utf8) {
  std::string folded = FoldForMatching(utf8);
  folded.erase(std::remove(folded.begin(), folded.end(), ' '), folded.end());
  return folded;
}

size_t EditDistance(std::string_view a, std::string_view b, size_t limit) {
  const size_t gap = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
  // Each byte of difference in length costs at least one edit.
  if (gap > limit) return limit + 1;
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    // Holds the previous row's value at j - 1, which row[j - 1] no longer has.
    size_t diagonal = row[0];
    row[0] = i;
    size_t best = row[0];
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
      best = std::min(best, row[j]);
    }
    // Row minima never fall from one row to the next, so the result could only be above the limit
    // too.
    if (best > limit) return limit + 1;
  }
  return std::min(row[b.size()], limit + 1);
}

}  // namespace orifice
