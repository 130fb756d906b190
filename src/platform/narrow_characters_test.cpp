/*
 * Checks DrawnNarrow against a width worked out afresh for each code. The codes are walked in
 * ascending order, so that neighbouring narrow ones merge into ranges as they come. Differences
 * are gathered rather than asserted one by one, and reported together after the thread's earlier
 * locale is back.
 */
#include "platform/narrow_characters.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <locale.h>
#include <wchar.h>

#include <cstdio>
#include <string>

namespace orifice {
namespace {

// The table against the C library itself, code by code: CP932 by iconv, the width by wcwidth
// under C.UTF-8. On a difference the message is the table as it should read.
TEST(NarrowCharactersTest, TableIsTheCLibrarysWidthOfEveryCp932Character) {
  locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  ASSERT_NE(utf8, static_cast<locale_t>(0));
  iconv_t cd = iconv_open("WCHAR_T", "CP932");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
  locale_t previous = uselocale(utf8);
  std::string differences, table;
  int first = -1, last = -1, narrow_count = 0;
  auto close_range = [&] {
    if (first < 0) return;
    char line[32];
    snprintf(line, sizeof line, "    {0x%04X, 0x%04X},\n", first, last);
    table += line;
    first = -1;
  };
  int differing = 0;
  for (int code = 0x8140; code <= 0xFCFC; ++code) {
    int lead = code >> 8, trail = code & 0xFF;
    bool double_byte = ((lead >= 0x81 && lead <= 0x9F) || lead >= 0xE0) && trail >= 0x40 &&
                       trail != 0x7F && trail <= 0xFC;
    if (!double_byte) {
      EXPECT_FALSE(DrawnNarrow(static_cast<uint16_t>(code))) << code;
      continue;
    }
    char in[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    wchar_t out[4];
    char* in_ptr = in;
    size_t in_left = 2;
    char* out_ptr = reinterpret_cast<char*>(out);
    size_t out_left = sizeof out;
    // Returns the converter to its initial state, so that a code that failed leaves nothing behind
    // for this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    bool assigned = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) != static_cast<size_t>(-1) &&
                    in_left == 0;
    // `assigned` comes first because out[0] is unset after a failed conversion. Below 2 also takes
    // in wcwidth's 0 and -1.
    bool narrow = assigned && wcwidth(out[0]) < 2;
    if (narrow) {
      ++narrow_count;
      // A range grows only by the very next code: 0x817E and 0x8180 stay apart even if both are
      // narrow, since trail 0x7F is skipped.
      if (first >= 0 && last + 1 == code) {
        last = code;
      } else {
        close_range();
        first = last = code;
      }
    }
    // Every difference is counted, but only the first 20 are listed.
    if (narrow != DrawnNarrow(static_cast<uint16_t>(code)) && ++differing <= 20) {
      char line[48];
      snprintf(line, sizeof line, " 0x%04X(%s)", code, narrow ? "narrow" : "wide");
      differences += line;
    }
  }
  // The last range is still open when the loop ends.
  close_range();
  uselocale(previous);
  iconv_close(cd);
  freelocale(utf8);
  EXPECT_GT(narrow_count, 2000);  // Greek, Cyrillic, box drawing, the user-defined area...
  EXPECT_EQ(differing, 0) << "first differences:" << differences
                          << "\nthe table should read:\n" << table;
}

}  // namespace
}  // namespace orifice
