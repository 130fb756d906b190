#include "report/screen_summary.h"

#include <gtest/gtest.h>

#include "expected_lines.h"
#include "platform/byte_sink.h"

namespace orifice {
namespace {

struct SummaryCase {
  float Dt, dt, d20, BETA, REDmax, REDav;
  // The printed fields: F9.3, F9.3, F9.3, F8.5, F11.1, F11.1.
  const char *Dt_text, *dt_text, *d20_text, *BETA_text, *REDmax_text, *REDav_text;
};

const SummaryCase kSummaryCases[] = {
    {102.3f, 61.38f, 61.37f, 0.6f, 12340, 9250,
     "  102.300", "   61.380", "   61.370", "  .60000", "    12340.0", "     9250.0"},
    // Too wide for the field: asterisks; below 1: no 0 before the point.
    {100000, 99999.99f, 0.5f, 0.05f, 1e9f, 0,
     "*********", "99999.990", "     .500", "  .05000", "***********", "         .0"},
    // At T1 20 the two bores show the same number.
    {80, 40.125f, 40.125f, 0.50156f, 9990, 10,
     "   80.000", "   40.125", "   40.125", "  .50156", "     9990.0", "       10.0"},
};

TEST(ScreenSummaryTest, WritesTheMainResultsInTheirColumnsBelowTheRangeCheck) {
  for (const SummaryCase& s : kSummaryCases) {
    MemorySink sink;
    RecordDevice console(&sink);
    console.WriteList({" range check box"});  // the line the summary follows
    OrificeCase c;
    c.Dt = s.Dt;
    c.dt = s.dt;
    c.d20 = s.d20;
    c.BETA = s.BETA;
    c.REDmax = s.REDmax;
    c.REDav = s.REDav;
    WriteScreenSummary(console, c);

    std::vector<std::string> expected = {
        " range check box",  // a list-directed text item keeps its leading blank
        "",
        Line({{7, "管内径（使用状態）"}, {36, "Dt"}, {44, s.Dt_text}, {58, "(mm)"}}),
        Line({{7, "絞り径（使用状態）"}, {36, "dt"}, {44, s.dt_text}, {58, "(mm)"}}),
        Line({{7, "絞り径（20 DEG-C）"}, {36, "d20"}, {44, s.d20_text}, {58, "(mm)"}}),
        Line({{7, "絞り直径比"}, {36, "BETA"}, {47, s.BETA_text}}),
        Line({{7, "レイノルズ数（最大流量時）"}, {36, "RED"}, {40, s.REDmax_text}}),
        Line({{19, "（平均流量時）"}, {36, "RED"}, {40, s.REDav_text}}),
        "",
    };
    EXPECT_EQ(PrintedLines(sink.bytes), expected) << s.Dt_text;
    // The final empty record leaves its line open for the pause to end.
    EXPECT_TRUE(console.lineOpen);
  }
}

TEST(ScreenSummaryTest, LabelsAreFullWidthShiftJis) {
  // Column counting rests on the labels being two bytes a character: check one label's bytes.
  MemorySink sink;
  RecordDevice console(&sink);
  OrificeCase c;
  WriteScreenSummary(console, c);
  // "管内径" in Shift-JIS, right after the empty record's line end and six blanks.
  EXPECT_EQ(sink.bytes.substr(0, 14), "\r\n      \x8a\xc7\x93\xe0\x8c\x61");
}

}  // namespace
}  // namespace orifice
