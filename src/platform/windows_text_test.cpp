#include "platform/windows_text.h"

#include <gtest/gtest.h>

#include <string>

namespace orifice {
namespace {

std::string Bytes(std::u8string_view utf8) { return {reinterpret_cast<const char*>(utf8.data()), utf8.size()}; }

TEST(WindowsTextTest, Utf8AndUtf16BothWays) {
  struct Case {
    std::string utf8;
    std::wstring wide;
  } cases[] = {
      {"", L""},
      {"index.csv", L"index.csv"},
      {Bytes(u8"計装\\結果 ν─ｱ.csv"), L"計装\\結果 ν─ｱ.csv"},
      {Bytes(u8"😀"), L"\xD83D\xDE00"},  // outside the BMP: a surrogate pair
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WideFromUtf8(c.utf8), c.wide) << c.utf8;
    EXPECT_EQ(Utf8FromWide(c.wide), c.utf8) << c.utf8;
  }
  // What is no text becomes U+FFFD, never a character of some code page.
  EXPECT_EQ(WideFromUtf8("a\xFF" "b"), L"a\xFFFD" L"b");
  EXPECT_EQ(Utf8FromWide(std::wstring(L"a") + L'\xD800' + L"b"), Bytes(u8"a\uFFFDb"));
}

TEST(WindowsTextTest, ShiftJisByCodePage932) {
  // These literals are compiled to Shift-JIS.
  EXPECT_EQ(WideFromShiftJis("PRN"), L"PRN");
  EXPECT_EQ(WideFromShiftJis("計装\\帳票.prn"), L"計装\\帳票.prn");
  EXPECT_EQ(WideFromShiftJis("ｱ−～"), L"ｱ\xFF0D\xFF5E");  // CP932's own readings
}

}  // namespace
}  // namespace orifice
