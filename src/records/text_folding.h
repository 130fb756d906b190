// Texts of a case file's headings and codes as people type them, folded to one form for
// matching: a spreadsheet's Japanese input method writes full-width letters, digits and
// brackets ("ＳＵＳ３０４", "差圧（kPa）"), an ideographic blank, or a superscript in a unit
// ("m³/h"), where the program's own names are ASCII.
#pragma once

#include <string>
#include <string_view>

namespace orifice {

// `utf8` with every full-width ASCII form (U+FF01 to U+FF5E) as its ASCII character, the
// ideographic blank U+3000 and tabs as a blank, the superscripts ² and ³ as 2 and 3, ASCII
// letters in lower case, blanks trimmed at both ends and each run of them inside one blank.
// Bytes that are not UTF-8 are kept as they are.
std::string FoldForMatching(std::string_view utf8);

// FoldForMatching's text without any blank: "ＴＡＧ Ｎｏ" and "tag no" both give "tagno".
std::string FoldWithoutBlanks(std::string_view utf8);

// The edit distance (insertions, deletions, substitutions of bytes) of `a` and `b`, counted
// only up to `limit`: any distance above it is limit + 1.
size_t EditDistance(std::string_view a, std::string_view b, size_t limit);

}  // namespace orifice
