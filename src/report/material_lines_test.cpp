#include "report/material_lines.h"

#include <gtest/gtest.h>

#include "platform/byte_sink.h"

namespace orifice {
namespace {

TEST(MaterialLineTest, PutsTheSheetTextInColumn36) {
  MemorySink sink;
  RecordDevice out(&sink);
  PipeMaterialLine(out, SUS410);
  OrificeMaterialLine(out, FC20);
  EXPECT_EQ(sink.bytes,
            "      配 管 の 材 質：             SUS410(SUS410 SUS430 SUS630 SUS440A etc.)\r\n"
            "      オリフィス材質：             FC20(FC20 FCBM SC49 etc.)");
  // The longest record is 76 printed columns.
  EXPECT_EQ(sink.bytes.find("\r\n"), 76u);
}

TEST(MaterialLineTest, WritesNothingForACodeOutsideTheCatalogue) {
  MemorySink sink;
  RecordDevice out(&sink);
  for (int code : {0, 10, -1}) {
    PipeMaterialLine(out, MaterialCode(code));
    OrificeMaterialLine(out, MaterialCode(code));
  }
  EXPECT_EQ(sink.bytes, "");
  EXPECT_FALSE(out.lineOpen);
}

}  // namespace
}  // namespace orifice
