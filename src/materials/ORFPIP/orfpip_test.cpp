#include "materials/ORFPIP/orfpip.h"

#include <gtest/gtest.h>

#include "console/fake_env.h"

namespace orifice {
namespace {

std::string Written(void (*write)(Io&)) {
  FakeEnv env;
  Io io(&env);
  write(io);
  env.Flush();
  return env.out;
}

TEST(MaterialListTest, IsSixteenBoxLinesOf44ColumnsBehindOneBlankThenAnEmptyRecord) {
  std::string out = Written([](Io& io) { MaterialList(io, kConsoleUnit); });
  // A fresh console: the first record has no line end before it.
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t end = out.find("\r\n", start);
    lines.push_back(out.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 2;
  }
  ASSERT_EQ(lines.size(), 17u);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(lines[i].size(), 45u) << i;
    EXPECT_EQ(lines[i].substr(0, 2), " *") << i;
    EXPECT_EQ(lines[i].back(), '*') << i;
  }
  EXPECT_EQ(lines[16], "");  // the empty record only ends the line
  EXPECT_EQ(lines[0], " " + std::string(44, '*'));
  EXPECT_EQ(lines[1], " *" + std::string(42, ' ') + "*");
  EXPECT_EQ(lines[3], " *  ----------  一  覧  表  --------------  *");
  EXPECT_EQ(lines[7], " *  3\xA5\xA5" "FC20  (FC20,FCBM,SC49,etc.)          *");
  EXPECT_EQ(lines[12], " *  8\xA5\xA5HC    (H-C etc.)                     *");
  EXPECT_EQ(lines[14].substr(33, 9), "May.26,92");  // columns 33 to 41
}

TEST(MaterialLineTest, PutsTheSheetTextInColumn36) {
  FakeEnv env;
  Io io(&env);
  PipeMaterialLine(io, kConsoleUnit, SUS410);
  OrificeMaterialLine(io, kConsoleUnit, FC20);
  env.Flush();
  EXPECT_EQ(env.out,
            "      配 管 の 材 質：             SUS410(SUS410 SUS430 SUS630 SUS440A etc.)\r\n"
            "      オリフィス材質：             FC20(FC20 FCBM SC49 etc.)");
  // The longest record is 76 printed columns.
  EXPECT_EQ(env.out.find("\r\n"), 76u);
}

TEST(MaterialLineTest, WritesNothingForACodeOutsideTheCatalogue) {
  FakeEnv env;
  Io io(&env);
  for (int code : {0, 10, -1}) {
    PipeMaterialLine(io, kConsoleUnit, MaterialCode(code));
    OrificeMaterialLine(io, kConsoleUnit, MaterialCode(code));
  }
  env.Flush();
  EXPECT_EQ(env.out, "");
  EXPECT_FALSE(io.console().lineOpen);
}

}  // namespace
}  // namespace orifice
