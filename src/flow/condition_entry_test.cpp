#include "flow/condition_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_env.h"
#include "expected_console.h"

namespace orifice {
namespace {

using testing::Answers;
using testing::ConsoleBytes;

struct Entry {
  // A dialog that asks forever is cut off when its output passes a bound far beyond one
  // whole entry, and ends with kOutputLost instead of hanging the test.
  explicit Entry(std::string script) : env(std::move(script)), io(&env) { env.output_capacity = 100000; }
  RunStatus Run() {
    RunStatus status = ConditionEntry(io, c);
    env.Flush();
    return status;
  }
  FakeEnv env;
  Io io;
  OrificeCase c;
};

// One accepted answer per question, in the order asked, for the flows in m3/h.
enum Question { kTag, kSerial, kFluid, kTap, kUnit, kQmax, kQav, kGamma1, kGammaN, kT1, kP1,
                kViscosity, kPipe, kD20, kOrifice, kDP };
std::vector<std::string> AcceptedAnswers() {
  return {"FT-101", "", "WATER", "2", "1", "100", "80", "998.2",
          "1000", "-30", "3.5", "1.002", "1", "102.3", "6", "2.5E3"};
}
std::string Script(const std::vector<std::string>& answers) {
  std::string script;
  for (const std::string& a : answers) script += a + "\n";
  return script;
}

TEST(ConditionEntryTest, RefusedAnswersComeBackAsEachQuestionDoes) {
  Entry entry(Answers({
      "FT-101", "", "WATER",
      "5", "0", "2",           // tap type
      "3", "1",                // flow unit
      "0", "-5", "100",        // Qnmax
      "0", "80",               // Qnav
      "0", "998.2",            // GAMMA1
      "0", "abc", "1000",      // GAMMAn
      "-30",                   // T1
      "0", "3.5",              // P1
      "0", "1.002",            // IITA
      "10", "0", "1",          // pipe material
      "0", "102.3",            // D20
      "0", "10", "6",          // orifice material
      "0", "2500",             // DP
  }));
  ASSERT_TRUE(entry.Run().going_on());

  ConsoleBytes want;
  // Each question: the empty record opens the line (nothing is sent, the line is closed),
  // the prompt then begins with CR LF.
  want.Line("TAG No.(半角20字まで): ")
      .Line("製　番 (半角20字まで): ")
      .Line("流体名 (半角20字まで): ")
      // The tap box: "0" on a closed line sends one CR LF.
      .Line("***************************")
      .Line("*  1 ･･ コ−ナ−タップ    *")
      .Line("*  2 ･･ Ｄ・Ｄ／２タップ  *")
      .Line("*  3 ･･ フランジタップ    *")
      .Line("*  4 ･･ 縮　流　タップ    *")
      .Line("***************************")
      .Line()
      .Line("タップの種類を選んで下さい: ")
      .Text("タップの種類を選んで下さい: ")  // 5
      .Text("タップの種類を選んで下さい: ")  // 0
      .Line("流量の単位を選んで下さい。")
      .Line("( 1..m3/h   2..Kl/h ): ")
      .Line("流量の単位を選んで下さい。")  // 3: question and prompt again
      .Line("( 1..m3/h   2..Kl/h ): ")
      .Line("最大流量 Qnmax.(m3/h): ")
      .Line("最大流量 Qnmax.(m3/h): ")  // 0, after the empty line again
      .Line("最大流量 Qnmax.(m3/h): ")  // -5
      .Line("平均流量 Qnave.(m3/h): ")
      .Line("平均流量 Qnave.(m3/h): ")
      .Line("流体密度(使用状態) Gamma-1(Kg/m3): ")
      .Line("流体密度(使用状態) Gamma-1(Kg/m3): ")
      .Line("流体密度(基準状態) Gamma-N(Kg/m3): ")
      .Line("流体密度(基準状態) Gamma-N(Kg/m3): ")  // 0
      // abc: the failed read leaves the line open, so the empty record sends CR LF.
      .Line()
      .Line(" 入力エラーです")
      .Line()
      .Line("流体密度(基準状態) Gamma-N(Kg/m3): ")
      .Line("流体の温度 T(DEG-C): ")
      .Line("流体の圧力 P1(Kg/cm2 G): ")
      .Text("流体の圧力 P1(Kg/cm2 G): ")  // 0, the prompt alone
      .Line("流体の粘度 ν(cP): ")
      .Text("流体の粘度 ν(cP): ")
      .ClearScreen()
      .MaterialList()
      .Line("配管の材質： ")
      .Text("配管の材質： ")  // 10
      .Text("配管の材質： ")  // 0
      .Line("管内径 D(mm): ")
      .Text("管内径 D(mm): ")
      .ClearScreen()
      .MaterialList()
      .Line("オリフィスの材質: ")
      .Text("オリフィスの材質: ")
      .Text("オリフィスの材質: ")
      .Line("差圧(Delta-P) DP(mmH2O): ")
      .Text("差圧(Delta-P) DP(mmH2O): ");
  EXPECT_EQ(entry.env.out, want.str());
  EXPECT_FALSE(entry.io.console().lineOpen);  // the last read closed the line
}

TEST(ConditionEntryTest, StoresEveryAnswerAsRead) {
  Entry entry(Script(AcceptedAnswers()));
  entry.c.QnmaxKl = 9;
  entry.c.QnavKl = 10;
  entry.c.BETA = 0.5f;
  ASSERT_TRUE(entry.Run().going_on());
  EXPECT_EQ(entry.env.input_consumed(), Script(AcceptedAnswers()).size());

  const OrificeCase& c = entry.c;
  EXPECT_EQ(std::string(c.TagNo.view()), "FT-101              ");
  EXPECT_EQ(std::string(c.SerialNo.view()), std::string(20, ' '));
  EXPECT_EQ(std::string(c.FluidName.view()), "WATER               ");
  EXPECT_EQ(c.ITAP, kDAndDHalfTaps);
  EXPECT_EQ(c.FlowUnit, kCubicMetresPerHour);
  EXPECT_EQ(c.PipeMaterial, SS41P);
  EXPECT_EQ(c.OrificeMaterial, SUS304);
  struct {
    const char* name;
    float OrificeCase::*field;
    float want;
  } reals[] = {
      {"Qnmax", &OrificeCase::Qnmax, 100}, {"Qnav", &OrificeCase::Qnav, 80},
      {"QnmaxKl", &OrificeCase::QnmaxKl, 9}, {"QnavKl", &OrificeCase::QnavKl, 10},
      {"GAMMA1", &OrificeCase::GAMMA1, 998.2f}, {"GAMMAn", &OrificeCase::GAMMAn, 1000},
      {"T1", &OrificeCase::T1, -30}, {"P1", &OrificeCase::P1, 3.5f},
      {"IITA", &OrificeCase::IITA, 1.002f}, {"D20", &OrificeCase::D20, 102.3f},
      {"DP", &OrificeCase::DP, 2500}, {"BETA", &OrificeCase::BETA, 0.5f},
  };
  for (const auto& r : reals) EXPECT_EQ(c.*r.field, r.want) << r.name;
}

TEST(ConditionEntryTest, TextsKeepTheirFirstTwentyBytes) {
  struct {
    const char* answer;
    std::string want;
  } cases[] = {
      {"ABC", "ABC                 "},
      {"ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRST"},
      {"  FT\t101", "  FT\t101            "},  // leading blanks and tabs are text
      {"流量計測点のタグ番号ＡＢ", "流量計測点のタグ番号"},  // ten full-width characters fill it
      // あ is 0x82 0xA0 and straddles column 20: its first byte is kept alone.
      {"1234567890123456789あ", "1234567890123456789\x82"},
  };
  for (const auto& t : cases) {
    std::vector<std::string> answers = AcceptedAnswers();
    answers[kTag] = t.answer;
    answers[kFluid] = t.answer;
    Entry entry(Script(answers));
    ASSERT_TRUE(entry.Run().going_on()) << t.answer;
    EXPECT_EQ(std::string(entry.c.TagNo.view()), t.want) << t.answer;
    EXPECT_EQ(std::string(entry.c.FluidName.view()), t.want) << t.answer;
  }
}

TEST(ConditionEntryTest, AcceptsAnyTemperature) {
  struct {
    const char* answer;
    float want;
  } cases[] = {{"-30", -30}, {"0", 0}, {"", 0}, {"1 5.5", 15.5f}, {"-1.5+1", -15}};
  for (const auto& t : cases) {
    std::vector<std::string> answers = AcceptedAnswers();
    answers[kT1] = t.answer;
    Entry entry(Script(answers));
    entry.c.T1 = 99;
    ASSERT_TRUE(entry.Run().going_on()) << t.answer;
    EXPECT_EQ(entry.c.T1, t.want) << t.answer;
    EXPECT_EQ(entry.env.input_consumed(), Script(answers).size()) << t.answer;
  }
}

TEST(ConditionEntryTest, TheFlowsOfTheOtherUnitAreLeftAlone) {
  struct {
    const char* unit;
    float Qnmax, Qnav, QnmaxKl, QnavKl;
  } cases[] = {
      {"1", 50, 37.5f, 9, 10},
      {"2", 7, 8, 50, 37.5f},
  };
  for (const auto& t : cases) {
    std::vector<std::string> answers = AcceptedAnswers();
    answers[kUnit] = t.unit;
    answers[kQmax] = "50";
    answers[kQav] = "37.5";
    Entry entry(Script(answers));
    entry.c.Qnmax = 7;
    entry.c.Qnav = 8;
    entry.c.QnmaxKl = 9;
    entry.c.QnavKl = 10;
    ASSERT_TRUE(entry.Run().going_on()) << t.unit;
    EXPECT_EQ(entry.c.FlowUnit, std::stoi(t.unit));
    EXPECT_EQ(entry.c.Qnmax, t.Qnmax) << t.unit;
    EXPECT_EQ(entry.c.Qnav, t.Qnav) << t.unit;
    EXPECT_EQ(entry.c.QnmaxKl, t.QnmaxKl) << t.unit;
    EXPECT_EQ(entry.c.QnavKl, t.QnavKl) << t.unit;
  }
}

// The maximum flow in Kl/h comes back after an empty line, the average flow in Kl/h with its
// prompt alone.
TEST(ConditionEntryTest, KilolitreFlowsAreAskedWithTheirOwnPrompts) {
  std::vector<std::string> answers = AcceptedAnswers();
  answers[kUnit] = "2";
  answers[kQmax] = "0\n50";
  answers[kQav] = "0\n37.5";
  Entry entry(Script(answers));
  ASSERT_TRUE(entry.Run().going_on());
  ConsoleBytes want;
  want.Line("( 1..m3/h   2..Kl/h ): ")
      .Line("最大流量 Qnmax.(Kl/h): ")
      .Line("最大流量 Qnmax.(Kl/h): ")
      .Line("平均流量 Qnave.(Kl/h): ")
      .Text("平均流量 Qnave.(Kl/h): ")
      .Line("流体密度(使用状態) Gamma-1(Kg/m3): ");
  EXPECT_NE(entry.env.out.find(want.str()), std::string::npos) << entry.env.out;
  EXPECT_EQ(entry.env.out.find("(m3/h)"), std::string::npos);
}

// Every answer that is not a number at the reference density, overflow included, gets the
// message and the question again.
TEST(ConditionEntryTest, AnUnreadableReferenceDensityIsAskedAgainWithAMessage) {
  for (const char* answer : {"abc", "1.2.3", "1E39", "12x"}) {
    std::vector<std::string> answers = AcceptedAnswers();
    answers[kGammaN] = std::string(answer) + "\n1000";
    Entry entry(Script(answers));
    ASSERT_TRUE(entry.Run().going_on()) << answer;
    EXPECT_EQ(entry.c.GAMMAn, 1000) << answer;
    ConsoleBytes want;
    want.Line("流体密度(基準状態) Gamma-N(Kg/m3): ")
        .Line()
        .Line(" 入力エラーです")
        .Line()
        .Line("流体密度(基準状態) Gamma-N(Kg/m3): ")
        .Line("流体の温度 T(DEG-C): ");
    EXPECT_NE(entry.env.out.find(want.str()), std::string::npos) << answer;
  }
}

TEST(ConditionEntryTest, AnUnreadableAnswerOrTheEndOfInputEndsTheRun) {
  struct {
    const char* name;
    Question at;
    const char* answer;  // null: the input ends before this question
    InputError want;
  } cases[] = {
      {"letters for GAMMA1", kGamma1, "abc", InputError::kNotReal},
      {"letters for the tap type", kTap, "x", InputError::kNotInteger},
      {"letters for the temperature", kT1, "warm", InputError::kNotReal},
      {"overflow for DP", kDP, "1E39", InputError::kRealOverflow},
      {"end of input at the TAG No.", kTag, nullptr, InputError::kEndOfInput},
      {"end of input at GAMMAn", kGammaN, nullptr, InputError::kEndOfInput},
      {"Ctrl-Z at GAMMAn", kGammaN, "\x1a", InputError::kEndOfInput},
      {"end of input at the orifice material", kOrifice, nullptr, InputError::kEndOfInput},
  };
  for (const auto& t : cases) {
    std::vector<std::string> answers = AcceptedAnswers();
    answers.resize(t.at);
    if (t.answer) answers.push_back(t.answer);
    size_t read_up_to = Script(answers).size();
    if (t.answer) answers.push_back("1");  // lies beyond the end of the run
    Entry entry(Script(answers));
    RunStatus status = entry.Run();
    EXPECT_EQ(entry.env.input_consumed(), read_up_to) << t.name;
    EXPECT_FALSE(status.going_on()) << t.name;
    EXPECT_FALSE(status.stopped()) << t.name;
    EXPECT_EQ(status.error(), t.want) << t.name;
    EXPECT_EQ(entry.env.out.find("入力エラーです"), std::string::npos) << t.name;
  }
}

}  // namespace
}  // namespace orifice
