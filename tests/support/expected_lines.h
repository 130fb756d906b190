// Test support: printed lines assembled from (column, text) pieces, and console or printer
// bytes split back into printed lines, so that a test states every column of a line.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace orifice {

struct Piece {
  int column;  // first printed column of the text, counted in bytes from 1
  std::string_view text;
};

// Blanks up to each piece's column, then its text. The pieces must come in column order and
// must not overlap; a test that miscounts fails here rather than in the comparison.
inline std::string Line(std::initializer_list<Piece> pieces) {
  std::string line;
  for (const Piece& piece : pieces) {
    size_t start = static_cast<size_t>(piece.column - 1);
    EXPECT_GE(start, line.size()) << "piece at column " << piece.column << " overlaps";
    if (start > line.size()) line.append(start - line.size(), ' ');
    line.append(piece.text);
  }
  return line;
}

// The printed lines of `bytes`, which hold only CR LF line ends: the text before the first
// line end is the first line, the text after the last one the last line.
inline std::vector<std::string> PrintedLines(std::string_view bytes) {
  std::vector<std::string> lines;
  while (true) {
    size_t end = bytes.find("\r\n");
    lines.emplace_back(bytes.substr(0, end));
    if (end == std::string_view::npos) return lines;
    bytes.remove_prefix(end + 2);
  }
}

inline std::string JoinLines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) bytes += "\r\n";
    bytes += lines[i];
  }
  return bytes;
}

}  // namespace orifice
