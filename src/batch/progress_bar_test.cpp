/*
 * Checks the progress line in two layers: ProgressLine as a pure function over a table of inputs,
 * then ProgressBar through the exact bytes it appends to a MemorySink. The clock is passed in as
 * plain numbers, so nothing here waits. Within a ProgressBar test the calls build on one another,
 * since the bar keeps its last drawing time and width.
 */
#include "batch/progress_bar.h"

#include <string>

#include <gtest/gtest.h>

namespace orifice {
namespace {

// The time left is seconds * (1 - share) / share: 1 of 100 bytes in 100 s leaves 9900 s, shown as
// 2 h 45 min. With no byte read there is no share to divide by, so that part is left out.
TEST(ProgressLineTest, TheShareOfTheFileTheRateAndTheTimeLeft) {
  const struct {
    uint64_t cases;
    double seconds;
    uint64_t read;
    std::optional<uint64_t> total;
    std::string line;
  } cases[] = {
      {0, 1, 0, 1000, "[                    ]   0%  0 cases  0 cases/s"},
      {250000, 2.5, 500, 1000, "[##########          ]  50%  250000 cases  100000 cases/s  3 s left"},
      {95000, 1.2, 470, 1000, "[#########           ]  47%  95000 cases  79167 cases/s  1 s left"},
      {1000, 100, 1, 100, "[                    ]   1%  1000 cases  10 cases/s  2 h 45 min left"},
      {1000, 10, 10, 100, "[##                  ]  10%  1000 cases  100 cases/s  1 min 30 s left"},
      {400000, 4, 1000, 1000, "[####################] 100%  400000 cases  100000 cases/s  0 s left"},
      // Bytes read ahead of a file that grew: never above 100 %.
      {400000, 4, 2000, 1000, "[####################] 100%  400000 cases  100000 cases/s  0 s left"},
      // No size (a pipe): the cases, the rate and the time so far.
      {120000, 3.04, 5000, std::nullopt, "120000 cases  39474 cases/s  3 s"},
      {0, 0, 0, 0, "0 cases  0 cases/s  0 s"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ProgressLine(c.cases, c.seconds, c.read, c.total), c.line) << c.cases << " " << c.seconds;
    // A line that wrapped could not be redrawn in place, as a carriage return goes back only to
    // the start of the last row.
    EXPECT_LT(ProgressLine(c.cases, c.seconds, c.read, c.total).size(), 80u);
  }
}

TEST(ProgressBarTest, DrawnAfterASecondAtMostFourTimesASecondAndErased) {
  MemorySink terminal;
  ProgressBar bar(terminal, 100.0, 1000);
  bar.Update(100.5, 10, 100);
  bar.Erase();
  EXPECT_EQ(terminal.bytes, "") << "a short run shows nothing";
  // Exactly kDelaySeconds after the start: the limit itself already draws.
  bar.Update(101.0, 20, 500);
  const std::string first = "\r[##########          ]  50%  20 cases  20 cases/s  1 s left";
  EXPECT_EQ(terminal.bytes, first);
  bar.Update(101.2, 30, 600);
  EXPECT_EQ(terminal.bytes, first) << "redrawn too soon";
  // 0.25 s after the drawing at 101.0; the skipped call at 101.2 did not restart the interval.
  bar.Update(101.25, 40, 800);
  const std::string second = "\r[################    ]  80%  40 cases  32 cases/s  0 s left";
  EXPECT_EQ(terminal.bytes, first + second);
  bar.Erase();
  // The width leaves out the leading carriage return, hence size() - 1.
  const std::string blank = "\r" + std::string(second.size() - 1, ' ') + "\r";
  EXPECT_EQ(terminal.bytes, first + second + blank);
  bar.Erase();
  EXPECT_EQ(terminal.bytes, first + second + blank) << "erased once";
  // Erased, the line is drawn again no sooner than the interval after the last drawing.
  bar.Update(101.3, 41, 800);
  EXPECT_EQ(terminal.bytes, first + second + blank);
  // Erase reset the width, so no padding follows.
  bar.Update(101.5, 42, 1000);
  EXPECT_EQ(terminal.bytes, first + second + blank +
                                "\r[####################] 100%  42 cases  28 cases/s  0 s left");
}

TEST(ProgressBarTest, AShorterLineBlanksTheRestOfTheLonger) {
  MemorySink terminal;
  ProgressBar bar(terminal, 0, std::nullopt);
  bar.Update(1, 123456, 0);
  // 123457 / 2 rounds to 61729, one digit fewer than before: 32 characters after 33, so one blank
  // is added.
  bar.Update(2, 123457, 0);
  EXPECT_EQ(terminal.bytes, "\r123456 cases  123456 cases/s  1 s\r123457 cases  61729 cases/s  2 s ");
  bar.Erase();
  // 32, not 33: the width kept is that of the text without its padding.
  EXPECT_TRUE(terminal.bytes.ends_with("\r" + std::string(32, ' ') + "\r")) << terminal.bytes;
}

}  // namespace
}  // namespace orifice
