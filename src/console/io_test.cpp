#include "console/io.h"

#include <gtest/gtest.h>

#include "fake_env.h"

namespace orifice {
namespace {

class IoTest : public ::testing::Test {
 protected:
  IoTest() : io_(&env_) {}
  std::string Out() {
    env_.Flush();
    std::string out = env_.out;
    env_.out.clear();
    return out;
  }
  void SetInput(std::string input) { env_.SetInput(std::move(input)); }
  FakeEnv env_;
  Io io_;
};

TEST(SourceCharsetTest, LiteralsAreShiftJis) {
  EXPECT_EQ(std::string_view("−"), "\x81\x7C");
  EXPECT_EQ(std::string_view("･"), "\xA5");
  EXPECT_EQ(std::string_view("デ−タ"), "\x83\x66\x81\x7C\x83\x5E");
  EXPECT_EQ(std::string_view("表"), "\x95\x5C");  // a trail byte that is a backslash in ASCII
}

TEST_F(IoTest, CarriageControlPrefixesDependOnTheOpenLine) {
  io_.ClearScreen();  // the first record of the run: nothing before it
  EXPECT_EQ(Out(), "\x1b[2J");
  io_.WriteRecords(kConsoleUnit, Layout("'0abc'"));
  EXPECT_EQ(Out(), "\r\n\r\nabc");
  io_.WriteRecords(kConsoleUnit, Layout("' def'"));
  EXPECT_EQ(Out(), "\r\ndef");
  io_.WriteRecords(kConsoleUnit, Layout("'1'"));
  EXPECT_EQ(Out(), "\r\n\f\b \r");
  io_.WriteList(kConsoleUnit);  // an empty record: only its prefix
  EXPECT_EQ(Out(), "\r\n");
}

TEST_F(IoTest, ClosedLinePrefixes) {
  struct Case {
    Layout layout;
    const char* bytes;
  } cases[] = {
      {Layout("' x'"), "x"},
      {Layout("'0x'"), "\r\nx"},
      {Layout("'1x'"), "\r\n\f\b \rx"},
      {Layout("'?x'"), "x"},  // an unknown carriage control acts as a blank
  };
  for (const Case& c : cases) {
    FakeEnv env;
    Io io(&env);
    io.WriteRecords(kConsoleUnit, c.layout);
    env.Flush();
    EXPECT_EQ(env.out, c.bytes);
  }
}

TEST_F(IoTest, LayoutFieldsSlashesAndTrailingBlanks) {
  // Trailing nX of a record are not sent; a final slash adds an empty record; processing
  // stops at the first field without a value, after the literals before it.
  io_.WriteRecords(kConsoleUnit, Layout("' ',2X,'a',F6.2,3X,/,' b',A3,5X,/"), {1.5f, "xy"});
  EXPECT_EQ(Out(), "  a  1.50\r\nb xy\r\n");
  io_.WriteRecords(kConsoleUnit, Layout("' v=',F5.1,' mm',/,' w=',F5.1,' mm'"), {2.0f});
  EXPECT_EQ(Out(), "\r\nv=  2.0 mm\r\nw=");
  io_.WriteRecords(kConsoleUnit, Layout("' it''s'"));
  EXPECT_EQ(Out(), "\r\nit's");
}

TEST_F(IoTest, PromptKeepsTheAnswerOnItsLineAndAReadClosesTheLine) {
  SetInput("3\n");
  io_.WriteRecords(kConsoleUnit, Layout("' Number: ',\\"));
  int32_t n = 0;
  ASSERT_TRUE(io_.ReadInteger(&n).going_on());
  EXPECT_EQ(n, 3);
  io_.ClearScreen();  // right after a successful read: no line end before it
  io_.WriteRecords(kConsoleUnit, Layout("' next'"));
  EXPECT_EQ(Out(), "Number: \x1b[2J\r\nnext");
}

TEST_F(IoTest, ReadAfterAnOpenLineStartsANewLine) {
  SetInput("\n");
  io_.WriteRecords(kConsoleUnit, Layout("' text'"));
  float v = 1;
  ASSERT_TRUE(io_.ReadReal(&v).going_on());
  EXPECT_EQ(v, 0.0f);
  EXPECT_EQ(Out(), "text\r\n");
  EXPECT_FALSE(io_.console().lineOpen);
}

TEST_F(IoTest, RecordAfterAPromptAndAPauseIsSentWhole) {
  SetInput("\n");
  io_.WriteRecords(kConsoleUnit, Layout("' Load paper: ',\\"));
  ASSERT_TRUE(io_.PauseRun().going_on());
  io_.ClearScreen();
  EXPECT_EQ(Out(),
            "Load paper: \r\nPause - Please enter a blank line (to continue) or a DOS command.\r\n"
            " \x1b[2J");
}

TEST_F(IoTest, PauseChangesNoStateAndRunsCommandsOfTwoOrMoreCharacters) {
  SetInput("dir  \t\nx\n" + std::string(200, 'a') + "\n");
  io_.WriteList(kConsoleUnit, {" end"});
  ASSERT_TRUE(io_.PauseRun(" Press a key. ").going_on());
  EXPECT_TRUE(io_.console().lineOpen);
  ASSERT_TRUE(io_.PauseRun().going_on());
  ASSERT_TRUE(io_.PauseRun().going_on());
  io_.WriteList(kConsoleUnit, {"more"});
  std::string expected = " end\r\n Press a key. \r\n";
  for (int i = 0; i < 2; ++i)
    expected += "\r\nPause - Please enter a blank line (to continue) or a DOS command.\r\n";
  expected += "\r\nmore";
  EXPECT_EQ(Out(), expected);
  ASSERT_EQ(env_.commands.size(), 2u);
  EXPECT_EQ(env_.commands[0], "dir");
  EXPECT_EQ(env_.commands[1], std::string(128, 'a'));
}

TEST_F(IoTest, EndOfInputAtAPauseContinuesAndTheNextReadMeetsIt) {
  SetInput("\x1a\n3\n");
  ASSERT_TRUE(io_.PauseRun().going_on());
  int32_t n = 7;
  RunStatus status = io_.ReadInteger(&n);
  EXPECT_EQ(status.error(), InputError::kEndOfInput);
  EXPECT_EQ(n, 7);
  EXPECT_TRUE(env_.commands.empty());
}

TEST_F(IoTest, InputEndsAtNoBytesOrALineEndingInCtrlZ) {
  struct Case {
    const char* input;
    InputError first;
  } cases[] = {
      {"", InputError::kEndOfInput},
      {"12\x1a\n", InputError::kEndOfInput},
      {"12\x1a", InputError::kEndOfInput},
      {"12\r\n", InputError::kNone},
      {"12", InputError::kNone},  // a last line without LF is still a line
  };
  for (const Case& c : cases) {
    FakeEnv env(c.input);
    Io io(&env);
    int32_t n = 0;
    EXPECT_EQ(io.ReadInteger(&n).error(), c.first) << c.input;
    EXPECT_EQ(io.ReadInteger(&n).error(), InputError::kEndOfInput) << c.input;
  }
}

TEST_F(IoTest, FailedReadWithErrorExitKeepsTheLineOpen) {
  SetInput("abc\n5\n");
  io_.WriteRecords(kConsoleUnit, Layout("' Density: ',\\"));
  float v = 0;
  FieldTarget target = &v;
  EXPECT_EQ(io_.ReadFields(Layout("BN,F10.0"), {&target, 1}, true), InputError::kNotReal);
  EXPECT_TRUE(io_.console().lineOpen);
  io_.WriteList(kConsoleUnit);
  EXPECT_EQ(io_.ReadFields(Layout("BN,F10.0"), {&target, 1}, true), InputError::kNone);
  EXPECT_EQ(v, 5.0f);
  EXPECT_EQ(Out(), "Density: \r\n\r\n");
}

TEST_F(IoTest, InputErrorReportAndEndOfRun) {
  struct Case {
    const char* input;
    const char* report;
  } cases[] = {
      {"x\n", "\r\nrun-time error F6101: READ(CON)\r\n- the answer is not an integer\r\n"},
      {"", "\r\nrun-time error F6501: READ(CON)\r\n- end of input\r\n"},
  };
  for (const Case& c : cases) {
    FakeEnv env(c.input);
    Io io(&env);
    io.WriteRecords(kConsoleUnit, Layout("' Choice: ',\\"));
    int32_t n = 0;
    RunStatus status = io.ReadInteger(&n);
    EXPECT_EQ(io.EndRun(status), 1);
    EXPECT_EQ(env.err, c.report);
    EXPECT_EQ(env.out, "Choice: \r\n");  // the failed read left the line open
  }
  FakeEnv env;
  env.input_unreadable = true;
  Io io(&env);
  int32_t n = 0;
  EXPECT_EQ(io.EndRun(io.ReadInteger(&n)), 1);
  EXPECT_EQ(env.err, "\r\nrun-time error F6500: READ(CON)\r\n- the standard input cannot be read\r\n");
}

TEST_F(IoTest, StopEndsTheOpenLineFirst) {
  io_.WriteList(kConsoleUnit, {" bye"});
  RunStatus status = io_.StopRun();
  EXPECT_TRUE(status.stopped());
  EXPECT_EQ(io_.EndRun(status), 0);
  // The stop message changes no state, so the end of the run ends the line once more.
  EXPECT_EQ(Out(), " bye\r\nStop - Program terminated.\r\n\r\n");
  EXPECT_EQ(env_.err, "");
}

TEST_F(IoTest, PrinterLineStateCarriesOverFromSheetToSheet) {
  std::string error;
  io_.ConnectPrinter(kPrinterUnit);
  io_.WriteRecords(kPrinterUnit, Layout("'0Sheet',/' line'"));
  io_.WriteRecords(kPrinterUnit, Layout("'1'"));
  ASSERT_TRUE(io_.CommitPrinter(&error));
  io_.ConnectPrinter(kPrinterUnit);  // connecting again changes nothing
  io_.WriteRecords(kPrinterUnit, Layout("'0Sheet'"));
  ASSERT_TRUE(io_.CommitPrinter(&error));
  EXPECT_EQ(io_.EndRun(io_.StopRun()), 0);
  EXPECT_EQ(env_.printer, "\r\nSheet\r\nline\r\n\f\b \r\r\n\r\nSheet\r\n");
  EXPECT_EQ(env_.printer_opens, 1);
  EXPECT_EQ(Out(), "Stop - Program terminated.\r\n");  // nothing printed goes to the console
}

TEST_F(IoTest, FailedPrinterDeliveryLeavesThePrinterAsItWas) {
  std::string error;
  io_.ConnectPrinter(kPrinterUnit);
  env_.printer_write_fails = true;
  io_.WriteRecords(kPrinterUnit, Layout("'0Lost'"));
  EXPECT_FALSE(io_.CommitPrinter(&error));
  EXPECT_EQ(error, "PRN: No space left on device");
  EXPECT_FALSE(io_.printer().lineOpen);
  env_.printer_write_fails = false;
  io_.WriteRecords(kPrinterUnit, Layout("'0Kept'"));
  ASSERT_TRUE(io_.CommitPrinter(&error));
  EXPECT_EQ(env_.printer, "\r\nKept");
}

TEST_F(IoTest, ASpoolerGetsEverySheetAsAJobOfItsOwnAndNoLoneLineEnd) {
  std::string error;
  env_.printer_takes_jobs = true;
  io_.ConnectPrinter(kPrinterUnit);
  io_.WriteRecords(kPrinterUnit, Layout("'0One',/'1'"));
  ASSERT_TRUE(io_.CommitPrinter(&error));
  EXPECT_EQ(env_.printer_closes, 1);  // closed at once: the sheet prints now
  io_.WriteRecords(kPrinterUnit, Layout("'0Two',/'1'"));
  ASSERT_TRUE(io_.CommitPrinter(&error));
  EXPECT_EQ(io_.EndRun(io_.StopRun()), 0);
  EXPECT_EQ(env_.printer_opens, 2);
  EXPECT_EQ(env_.printer_closes, 2);  // no third job holding only the last line end
  EXPECT_EQ(env_.printer, "\r\nOne\r\n\f\b \r\r\n\r\nTwo\r\n\f\b \r");
}

TEST_F(IoTest, ASpoolerThatRefusesTheJobIsAFailedDelivery) {
  std::string error;
  env_.printer_takes_jobs = true;
  env_.printer_close_fails = true;
  io_.ConnectPrinter(kPrinterUnit);
  io_.WriteRecords(kPrinterUnit, Layout("'0One'"));
  EXPECT_FALSE(io_.CommitPrinter(&error));
  EXPECT_EQ(error, "|lp: the command failed");
  EXPECT_FALSE(io_.printer().lineOpen);
}

TEST_F(IoTest, LostOutputEndsTheRunQuietlyAtTheNextRead) {
  SetInput("1\n");
  env_.output_capacity = 3;
  io_.WriteList(kConsoleUnit, {" hello"});
  int32_t n = 0;
  RunStatus status = io_.ReadInteger(&n);
  EXPECT_EQ(status.error(), InputError::kOutputLost);
  EXPECT_EQ(io_.EndRun(status), 1);
  EXPECT_EQ(env_.err, "");
  EXPECT_EQ(env_.input_consumed(), 0u);
}

}  // namespace
}  // namespace orifice
