// Whole runs on a failing platform: the printer that cannot be opened or written, an
// unreadable or exhausted input, a console that is lost. Every answer is 1, which each
// prompt of the calculator accepts, so the run goes round printing sheets until the input
// ends.
#include <string>

#include <gtest/gtest.h>

#include "case/orifice_case.h"
#include "fake_env.h"
#include "console/io.h"
#include "flow/program_flow.h"

namespace orifice {
namespace {

constexpr char kPrintPrompt[] = "( 1...印字する　2...印字しない。): ";
constexpr char kPageEject[] = "\r\n\f\b \r";
constexpr char kEndOfInputReport[] = "\r\nrun-time error F6501: READ(CON)\r\n- end of input\r\n";

std::string Ones(int lines) {
  std::string s;
  for (int i = 0; i < lines; ++i) s += "1\n";
  return s;
}

// A printer whose faults are gone from its second opening on.
class TransientPrinterEnv : public FakeEnv {
 public:
  using FakeEnv::FakeEnv;
  std::unique_ptr<PrinterPort> OpenPrinter(std::string* error) override {
    if (printer_opens >= 1) printer_open_fails = printer_write_fails = false;
    return FakeEnv::OpenPrinter(error);
  }
};

int RunOn(FakeEnv& env) {
  Io io(&env);
  OrificeCase c;
  return io.EndRun(RunCalculator(io, c));
}

size_t Count(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

TEST(ProgramFlowFaultTest, UnreadableInputAtThePrintQuestion) {
  FakeEnv env("1\n");
  env.input_unreadable = true;
  EXPECT_EQ(RunOn(env), 1);
  EXPECT_EQ(env.err, "\r\nrun-time error F6500: READ(CON)\r\n- the standard input cannot be read\r\n");
  // The prompt's line is ended by the end of the run.
  EXPECT_TRUE(env.out.ends_with(std::string("\r\n") + kPrintPrompt + "\r\n"));
}

TEST(ProgramFlowFaultTest, EndOfInputAtThePrintQuestion) {
  FakeEnv env("");
  EXPECT_EQ(RunOn(env), 1);
  EXPECT_EQ(env.err, kEndOfInputReport);
  EXPECT_TRUE(env.out.ends_with(std::string("\r\n") + kPrintPrompt + "\r\n"));
}

TEST(ProgramFlowFaultTest, ALostConsoleEndsTheRunQuietly) {
  for (long capacity : {0L, 100L, 1000L}) {
    FakeEnv env(Ones(200));
    env.output_capacity = capacity;
    EXPECT_EQ(RunOn(env), 1) << capacity;
    EXPECT_EQ(env.err, "") << capacity;
    EXPECT_EQ(env.out.size(), static_cast<size_t>(capacity));
    EXPECT_LT(env.input_consumed(), Ones(200).size());  // the run stopped early, not at the end
  }
}

TEST(ProgramFlowFaultTest, APrinterThatCannotBeOpenedPutsTheSheetOnTheScreen) {
  for (bool open_fails : {true, false}) {
    SCOPED_TRACE(open_fails ? "cannot be opened" : "cannot be written");
    FakeEnv env(Ones(60));
    env.printer_open_fails = open_fails;
    env.printer_write_fails = !open_fails;
    EXPECT_EQ(RunOn(env), 1);
    EXPECT_EQ(env.err, kEndOfInputReport);  // the run ends as the input does, not by the printer
    EXPECT_EQ(env.printer, "");
    ASSERT_GE(env.printer_opens, 1);
    std::string message = std::string(" プリンターに印字できません: ") +
                          (open_fails ? "PRN: Permission denied" : "PRN: No space left on device");
    size_t shown = env.out.find(message);
    ASSERT_NE(shown, std::string::npos);
    // The sheet, ended by its page eject, is on the screen before the message; the key pause
    // follows it.
    EXPECT_NE(env.out.rfind(kPageEject, shown), std::string::npos);
    EXPECT_NE(env.out.find(" キーをどれか押して下さい。 \r\n", shown), std::string::npos);
    // Every sheet tried the printer again and said so.
    EXPECT_EQ(Count(env.out, message), static_cast<size_t>(env.printer_opens));
  }
}

TEST(ProgramFlowFaultTest, LaterSheetsReachThePrinterAfterATransientFault) {
  for (bool open_fails : {true, false}) {
    SCOPED_TRACE(open_fails ? "cannot be opened once" : "cannot be written once");
    TransientPrinterEnv env(Ones(120));
    env.printer_open_fails = open_fails;
    env.printer_write_fails = !open_fails;
    EXPECT_EQ(RunOn(env), 1);
    EXPECT_EQ(env.err, kEndOfInputReport);
    EXPECT_EQ(Count(env.out, " プリンターに印字できません: "), 1u);
    EXPECT_EQ(env.printer_opens, 2);  // once failing, once for every later sheet
    ASSERT_FALSE(env.printer.empty());
    // The failed sheet left no trace on the printer's line: the first delivered sheet begins
    // on a closed line ("0": CR LF), and the end of the run ends the last line.
    EXPECT_TRUE(env.printer.starts_with("\r\n")) << env.printer.substr(0, 8);
    EXPECT_FALSE(env.printer.starts_with("\r\n\r\n"));
    EXPECT_TRUE(env.printer.ends_with(std::string(kPageEject) + "\r\n"));
  }
}

}  // namespace
}  // namespace orifice
