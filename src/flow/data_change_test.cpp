#include "flow/data_change.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "fake_env.h"
#include "expected_console.h"

namespace orifice {
namespace {

using testing::Answers;
using testing::ConsoleBytes;

// The nine items the dialog may change, each starting at its own value.
struct Items {
  MaterialCode PipeMaterial = FC20;
  MaterialCode OrificeMaterial = SUS304;
  float Qnmax = 11, Qnav = 12, QnmaxKl = 13, QnavKl = 14, DP = 15, D20 = 16;
  bool operator==(const Items&) const = default;
};

void PrintTo(const Items& i, std::ostream* os) {
  *os << "{pipe " << i.PipeMaterial << ", orifice " << i.OrificeMaterial << ", Qnmax " << i.Qnmax
      << ", Qnav " << i.Qnav << ", QnmaxKl " << i.QnmaxKl << ", QnavKl " << i.QnavKl << ", DP "
      << i.DP << ", D20 " << i.D20 << "}";
}

struct Dialog {
  explicit Dialog(std::string script, FlowUnit unit = kCubicMetresPerHour)
      : env(std::move(script)), io(&env), unit(unit) {
    env.output_capacity = 100000;  // a dialog that asks forever ends instead of hanging
  }
  RunStatus Run() {
    RunStatus status = RCORKL(io, items.PipeMaterial, items.OrificeMaterial, unit, items.Qnmax,
                              items.Qnav, items.QnmaxKl, items.QnavKl, items.DP, items.D20);
    env.Flush();
    return status;
  }
  FakeEnv env;
  Io io;
  FlowUnit unit;
  Items items;
};

// The cleared screen, the menu box behind one blank column, the empty record and the prompt.
ConsoleBytes Menu() {
  ConsoleBytes bytes;
  bytes.ClearScreen()
      .Line()  // "0" on the line the clearing left open: CR LF CR LF
      .Line(" **************************")
      .Line(" *                        *")
      .Line(" *  1･･最大流量･平均流量  *")
      .Line(" *  2･･最大差圧           *")
      .Line(" *  3･･管 内 径　　　　　 *")
      .Line(" *  4･･配管種類（材質）   *")
      .Line(" *  5･･絞り種類（材質）   *")
      .Line(" *                        *")
      .Line(" **************************")
      .Line()
      .Line("番号( 1 ･･ 5 )を選んで下さい: ");
  return bytes;
}

TEST(RCORKLTest, AMenuNumberOutsideOneToFiveWritesThePromptAlone) {
  Dialog dialog(Answers({"0", "6", "-1", "3", "52.7"}));
  ASSERT_TRUE(dialog.Run().going_on());
  ConsoleBytes want = Menu();
  want.Text("番号( 1 ･･ 5 )を選んで下さい: ")
      .Text("番号( 1 ･･ 5 )を選んで下さい: ")
      .Text("番号( 1 ･･ 5 )を選んで下さい: ")
      .Line("管内径 D(mm): ");  // the empty record after the read sends nothing
  EXPECT_EQ(dialog.env.out, want.str());

  // The box: 26 columns behind one blank on each of its nine lines.
  const std::string& out = dialog.env.out;
  size_t line_start = out.find("\r\n\r\n") + 4;
  for (int line = 1; line <= 9; ++line) {
    size_t end = out.find("\r\n", line_start);
    EXPECT_EQ(end - line_start, 27u) << "box line " << line;
    line_start = end + 2;
  }
}

TEST(RCORKLTest, EachItemIsAskedWithItsOwnPromptAndAskedAgainWithThePromptAlone) {
  struct {
    const char* name;
    FlowUnit unit;
    std::string answers;
    ConsoleBytes after_menu;
    Items want;
  } cases[] = {
      {"flows in m3/h", kCubicMetresPerHour, Answers({"1", "0", "50", "-1", "37.5"}),
       ConsoleBytes()
           .Line("最大流量 Qmax.(m3/h): ")
           .Text("最大流量 Qmax.(m3/h): ")
           .Line("平均流量 Qave.(m3/h): ")
           .Text("平均流量 Qave.(m3/h): "),
       {.Qnmax = 50, .Qnav = 37.5f}},
      {"flows in Kl/h", kKilolitresPerHour, Answers({"1", "0", "50", "0", "37.5"}),
       ConsoleBytes()
           .Line("最大流量 Qnmax.(Kl/h): ")
           .Text("最大流量 Qnmax.(Kl/h): ")
           .Line("平均流量 Qnav.(Kl/h): ")
           .Text("平均流量 Qnav.(Kl/h): "),
       {.QnmaxKl = 50, .QnavKl = 37.5f}},
      {"differential pressure", kCubicMetresPerHour, Answers({"2", "0", "2500"}),
       ConsoleBytes()
           .Line("最大差圧(Delta-P) DP(mmH2O): ")
           .Text("最大差圧(Delta-P) DP(mmH2O): "),
       {.DP = 2500}},
      {"pipe diameter", kKilolitresPerHour, Answers({"3", "-4", "52.7"}),
       ConsoleBytes().Line("管内径 D(mm): ").Text("管内径 D(mm): "),
       {.D20 = 52.7f}},
      {"pipe material", kCubicMetresPerHour, Answers({"4", "0", "10", "9"}),
       ConsoleBytes()
           .ClearScreen()
           .MaterialList()
           .Line("配管の材質を選択: ")
           .Text("配管の材質を選択: ")
           .Text("配管の材質を選択: "),
       {.PipeMaterial = TITAN}},
      {"orifice material", kCubicMetresPerHour, Answers({"5", "10", "7"}),
       ConsoleBytes()
           .ClearScreen()
           .MaterialList()
           .Line("オリフィスの材質を選択:")
           .Text("オリフィスの材質を選択:"),
       {.OrificeMaterial = SUS316}},
  };
  for (const auto& t : cases) {
    Dialog dialog(t.answers, t.unit);
    ASSERT_TRUE(dialog.Run().going_on()) << t.name;
    EXPECT_EQ(dialog.env.out, Menu().str() + t.after_menu.str()) << t.name;
    EXPECT_EQ(dialog.items, t.want) << t.name;
    EXPECT_FALSE(dialog.io.console().lineOpen) << t.name;
  }
}

TEST(RCORKLTest, OneCallChangesOneItem) {
  const std::string first = Answers({"3", "52.7"});
  Dialog dialog(first + Answers({"2", "2500"}));
  ASSERT_TRUE(dialog.Run().going_on());
  EXPECT_EQ(dialog.env.input_consumed(), first.size());
  EXPECT_EQ(dialog.items, (Items{.D20 = 52.7f}));

  ASSERT_TRUE(dialog.Run().going_on());
  EXPECT_EQ(dialog.items, (Items{.DP = 2500, .D20 = 52.7f}));
}

TEST(RCORKLTest, AnUnreadableAnswerOrTheEndOfInputEndsTheRun) {
  struct {
    const char* name;
    std::string answers;
    InputError want;
  } cases[] = {
      {"letters for the menu number", Answers({"x"}), InputError::kNotInteger},
      {"letters for the maximum flow", Answers({"1", "abc"}), InputError::kNotReal},
      {"end of input at the average flow", Answers({"1", "50"}), InputError::kEndOfInput},
      {"end of input at the pipe material", Answers({"4"}), InputError::kEndOfInput},
      {"Ctrl-Z at the differential pressure", Answers({"2", "\x1a"}), InputError::kEndOfInput},
      {"end of input at the menu", "", InputError::kEndOfInput},
  };
  for (const auto& t : cases) {
    Dialog dialog(t.answers);
    RunStatus status = dialog.Run();
    EXPECT_FALSE(status.going_on()) << t.name;
    EXPECT_FALSE(status.stopped()) << t.name;
    EXPECT_EQ(status.error(), t.want) << t.name;
  }
}

}  // namespace
}  // namespace orifice
