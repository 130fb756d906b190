#include "flow/material_list.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/byte_sink.h"

namespace orifice {
namespace {

TEST(MaterialListTest, IsSixteenBoxLinesOf44ColumnsBehindOneBlankThenAnEmptyRecord) {
  MemorySink sink;
  RecordDevice device(&sink);
  MaterialList(device);
  const std::string& out = sink.bytes;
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

}  // namespace
}  // namespace orifice
