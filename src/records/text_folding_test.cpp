/*
 * Checks folding and the capped edit distance on headings, units and codes as they are typed.
 */
#include "records/text_folding.h"

#include <string>

#include <gtest/gtest.h>

namespace orifice {
namespace {

// In C++20 a u8 literal is made of char8_t, so its bytes are copied into a plain string.
std::string U8(std::u8string_view s) { return {reinterpret_cast<const char*>(s.data()), s.size()}; }

TEST(TextFoldingTest, FullWidthFormsBlanksAndCaseFoldToOneText) {
  // "\xFF" "A" is split because A is a hex digit and would otherwise join the escape.
  const struct {
    std::string in, folded;
  } cases[] = {
      {U8(u8"ＳＵＳ３０４"), "sus304"},
      {U8(u8"差圧（ｋＰａ）"), U8(u8"差圧(kpa)")},
      {U8(u8"  TAG\u3000 No "), "tag no"},
      {U8(u8"m³/h"), "m3/h"},
      {"dp\t[ kPa ]", "dp [ kpa ]"},
      {"\xFF" "A", "\xFF" "a"},  // not UTF-8: kept
  };
  for (const auto& c : cases) EXPECT_EQ(FoldForMatching(c.in), c.folded) << c.in;
  EXPECT_EQ(FoldWithoutBlanks(U8(u8"ＴＡＧ Ｎｏ")), "tagno");
  EXPECT_EQ(FoldWithoutBlanks(U8(u8"製　番")), U8(u8"製番"));
}

TEST(TextFoldingTest, EditDistanceCountsUpToItsLimit) {
  EXPECT_EQ(EditDistance("viscosity", "viscosty", 2), 1u);
  EXPECT_EQ(EditDistance("d_pipe", "d_pipe", 1), 0u);
  EXPECT_EQ(EditDistance("pipe_materal", "pipe_material", 2), 1u);
  EXPECT_EQ(EditDistance("plate_material", "pipe_material", 2), 3u);  // never one for the other
  EXPECT_EQ(EditDistance("remarks", "rho_ref", 2), 3u);  // above the limit: limit + 1
  EXPECT_EQ(EditDistance("", "abc", 5), 3u);
  // The lengths differ by 5, above the limit of 2, so the answer is 3 without any table.
  EXPECT_EQ(EditDistance("abcdef", "a", 2), 3u);
}

}  // namespace
}  // namespace orifice
