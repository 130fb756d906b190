// Io on a console that fails: unreadable input, the end of the input at reads and pauses, a
// console whose output is lost, and hostile answers.
#include <string>

#include <gtest/gtest.h>

#include "fake_env.h"
#include "console/io.h"

namespace orifice {
namespace {

std::string Report(const char* code, const char* description) {
  return std::string("\r\nrun-time error ") + code + ": READ(CON)\r\n- " + description + "\r\n";
}

TEST(IoFaultTest, UnreadableInputIsTheInputErrorF6500) {
  FakeEnv env("1\n");
  env.input_unreadable = true;
  Io io(&env);
  int32_t v = 0;
  RunStatus status = io.ReadInteger(&v);
  EXPECT_EQ(status.error(), InputError::kUnreadable);
  EXPECT_EQ(io.EndRun(status), 1);
  EXPECT_EQ(env.err, Report("F6500", "the standard input cannot be read"));
  EXPECT_EQ(env.input_consumed(), 0u);
}

TEST(IoFaultTest, EndOfInputAtAPauseContinuesAndTheNextReadMeetsIt) {
  for (std::string input : {"", "dir\x1a\n", "dir\x1a"}) {
    FakeEnv env(input);
    Io io(&env);
    EXPECT_TRUE(io.PauseRun().going_on()) << input;
    EXPECT_TRUE(env.commands.empty()) << input;  // the Ctrl-Z line runs nothing
    int32_t v = 0;
    RunStatus status = io.ReadInteger(&v);
    EXPECT_EQ(status.error(), InputError::kEndOfInput) << input;
    EXPECT_EQ(io.EndRun(status), 1);
    EXPECT_EQ(env.err, Report("F6501", "end of input"));
  }
}

TEST(IoFaultTest, UnreadableInputAtAPauseContinuesAndTheNextReadFails) {
  FakeEnv env("1\n");
  env.input_unreadable = true;
  Io io(&env);
  EXPECT_TRUE(io.PauseRun().going_on());
  int32_t v = 0;
  EXPECT_EQ(io.ReadInteger(&v).error(), InputError::kUnreadable);
}

TEST(IoFaultTest, ThePauseTakesOnlyTheFirst128CharactersOfItsAnswer) {
  std::string answer = std::string(127, 'a') + " " + std::string(1000, 'b');
  FakeEnv env(answer + "\n");
  Io io(&env);
  EXPECT_TRUE(io.PauseRun().going_on());
  ASSERT_EQ(env.commands.size(), 1u);
  // Column 128 is the blank, trimmed off with the rest.
  EXPECT_EQ(env.commands[0], std::string(127, 'a'));
}

TEST(IoFaultTest, ALostConsoleEndsTheRunQuietlyWithStatus1) {
  FakeEnv env("1\n");
  env.output_capacity = 0;
  Io io(&env);
  io.ClearScreen();
  int32_t v = 0;
  RunStatus status = io.ReadInteger(&v);
  EXPECT_EQ(status.error(), InputError::kOutputLost);
  EXPECT_EQ(env.input_consumed(), 0u);  // nobody sees the prompt: nothing is read
  EXPECT_EQ(io.EndRun(status), 1);
  EXPECT_EQ(env.err, "");
  EXPECT_EQ(env.out, "");
}

TEST(IoFaultTest, AConsoleLostAtTheLastFlushAfterTheStopIsStillAFailure) {
  FakeEnv env("3\n");
  Io io(&env);
  io.WriteList(kConsoleUnit, {"menu"});
  int32_t v = 0;
  ASSERT_TRUE(io.ReadInteger(&v).going_on());
  env.output_capacity = static_cast<long>(env.out.size()) + 4;  // the stop message is cut
  RunStatus status = io.StopRun();
  EXPECT_EQ(io.EndRun(status), 1);
  EXPECT_EQ(env.out, "menu\r\nStop");
}

TEST(IoFaultTest, HostileAnswersGiveTheirValueOrAClearInputError) {
  const std::string mega(1 << 20, 'x');
  struct Case {
    std::string line;  // one line of input, its LF included
    char field;        // 'I' BN,I2   'F' BN,F10.0   'A' BN,A20
    InputError error;
    int32_t integer;
    float real;
    std::string text;
  } cases[] = {
      {"12" + mega + "\n", 'I', InputError::kNone, 12, 0, ""},
      {"2.5       " + mega + "\n", 'F', InputError::kNone, 0, 2.5f, ""},
      {mega + "\n", 'A', InputError::kNone, 0, 0, std::string(20, 'x')},
      {mega + "\x1a\n", 'A', InputError::kEndOfInput, 0, 0, ""},
      {std::string("\0\n", 2), 'I', InputError::kNotInteger, 0, 0, ""},
      {std::string("1\0\n", 3), 'F', InputError::kNotReal, 0, 0, ""},
      {std::string("a\0b\n", 4), 'A', InputError::kNone, 0, 0, std::string("a\0b", 3) + std::string(17, ' ')},
      {"\x81\n", 'I', InputError::kNotInteger, 0, 0, ""},
      {"\x81\n", 'A', InputError::kNone, 0, 0, "\x81" + std::string(19, ' ')},
      {"1234567890123456789\x81\n", 'A', InputError::kNone, 0, 0, "1234567890123456789\x81"},
      {"1234567890123456789\x81\x40 more\n", 'A', InputError::kNone, 0, 0, "1234567890123456789\x81"},
      {"12\x1a\n", 'I', InputError::kEndOfInput, 0, 0, ""},
      {"12\x1a\r\n", 'I', InputError::kEndOfInput, 0, 0, ""},
      {"12\x1a", 'I', InputError::kEndOfInput, 0, 0, ""},
      {"1\x1a" "2\n", 'I', InputError::kNotInteger, 0, 0, ""},
      {"12\r\n", 'I', InputError::kNone, 12, 0, ""},
      {"abc\r\n", 'A', InputError::kNone, 0, 0, "abc" + std::string(17, ' ')},
      {"1\r2\n", 'I', InputError::kNotInteger, 0, 0, ""},  // a CR inside the line is no blank
      {"7", 'I', InputError::kNone, 7, 0, ""},             // a last line without LF
      {"\t1\t2\n", 'I', InputError::kNone, 1, 0, ""},  // the tab takes column 1
      {"1\t5\t0\t0\n", 'F', InputError::kNone, 0, 1500.0f, ""},
      {"1E39\n", 'F', InputError::kRealOverflow, 0, 0, ""},
      {"-1E39\n", 'F', InputError::kRealOverflow, 0, 0, ""},
      {"1E39\n", 'I', InputError::kNotInteger, 0, 0, ""},
      {"1E-50\n", 'F', InputError::kNone, 0, 0.0f, ""},
      {"+\n", 'F', InputError::kNone, 0, 0.0f, ""},
      {".\n", 'F', InputError::kNone, 0, 0.0f, ""},
      {"+\n", 'I', InputError::kNone, 0, 0, ""},
      {".\n", 'I', InputError::kNotInteger, 0, 0, ""},
      {"1.5+\n", 'F', InputError::kNotReal, 0, 0, ""},
      {"1.5E\n", 'F', InputError::kNotReal, 0, 0, ""},
      {"E5\n", 'F', InputError::kNotReal, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line.substr(0, 40));
    FakeEnv env(c.line);
    Io io(&env);
    int32_t integer = -1;
    float real = -1;
    Text20 text;
    RunStatus status = c.field == 'I' ? io.ReadInteger(&integer)
                       : c.field == 'F' ? io.ReadReal(&real)
                                        : io.ReadText(&text);
    EXPECT_EQ(status.error(), c.error);
    EXPECT_EQ(env.input_consumed(), c.line.size());
    if (c.error != InputError::kNone) continue;
    if (c.field == 'I') {
      EXPECT_EQ(integer, c.integer);
    } else if (c.field == 'F') {
      EXPECT_EQ(real, c.real);
    } else {
      EXPECT_EQ(text.view(), c.text);
    }
  }
}

TEST(IoFaultTest, AMegabyteAnswerAtAPauseRunsOnlyItsFirst128Characters) {
  FakeEnv env(std::string(1 << 20, 'y') + "\n1\n");
  Io io(&env);
  EXPECT_TRUE(io.PauseRun().going_on());
  ASSERT_EQ(env.commands.size(), 1u);
  EXPECT_EQ(env.commands[0], std::string(128, 'y'));
  int32_t v = 0;
  ASSERT_TRUE(io.ReadInteger(&v).going_on());  // the next answer is the next line
  EXPECT_EQ(v, 1);
}

}  // namespace
}  // namespace orifice
