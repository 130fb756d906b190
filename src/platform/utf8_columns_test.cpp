// On a UTF-8 terminal every line of the program must take as many columns as it has
// Shift-JIS bytes, or the boxes fall apart. The lines are the program's own texts, written
// here from the screen and sheet designs; the columns are what glibc's wcswidth gives the
// converted text under C.UTF-8, the width most terminals draw.
#include <locale.h>
#include <wchar.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/utf8_transcode.h"
#include "report/notice_lines.h"

namespace orifice {
namespace {

// Display columns of UTF-8 `text` under C.UTF-8; -1 when a character is not printable.
int Columns(const std::string& text) {
  locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  EXPECT_NE(utf8, static_cast<locale_t>(0)) << "no C.UTF-8 locale";
  if (utf8 == static_cast<locale_t>(0)) return -1;
  locale_t previous = uselocale(utf8);
  std::vector<wchar_t> wide(text.size() + 1);
  size_t n = mbstowcs(wide.data(), text.c_str(), wide.size());
  int columns = n == static_cast<size_t>(-1) ? -1 : wcswidth(wide.data(), n);
  uselocale(previous);
  freelocale(utf8);
  return columns;
}

struct Box {
  const char* name;
  size_t width;  // the width of every line, 0 for texts of their own lengths
  std::vector<std::string> lines;  // Shift-JIS
};

std::vector<Box> Boxes() {
  return {
      {"banner", 36,
       {"************************************", "*                                  *",
        "*   「オリフィスの絞り径」の計算   *", "*   （液体）(基準換算)  Ver 4.61   *",
        NoticeBoxLine(1), NoticeBoxLine(2)}},
      {"print question", 0,
       {"計算結果は、プリンターに印字しますか？", " ( 1...印字する　2...印字しない。): ",
        " 用紙をセットしてください： ", " キーをどれか押して下さい。 "}},
      {"next action menu", 33,
       {"*********************************", "*     つぎの処理のメニュ−　    *",
        "*    1･･･処　理を継続する。 　  *", "*    2･･･つぎの計算をする。     *",
        "*    3･･･再計算（デ−タ変更）   *"}},
      {"menu prompts", 0, {" 番号(1 ･･･ 3)を選んでください: ", " 番号 (1･･･3) を選んで下さい。: "}},
      {"end menu", 31,
       {"*******************************", "*                             *",
        "*  1･･･再計算 ( デ−タ入力 )  *", "*  2･･･つぎの計算をする       *",
        "*  3･･･終　　了               *"}},
      {"tap box", 27,
       {"***************************", "*  1 ･･ コ−ナ−タップ    *", "*  2 ･･ Ｄ・Ｄ／２タップ  *",
        "*  3 ･･ フランジタップ    *", "*  4 ･･ 縮　流　タップ    *"}},
      {"condition prompts", 0,
       {" TAG No.(半角20字まで): ", " 製　番 (半角20字まで): ", " 流体名 (半角20字まで): ",
        " タップの種類を選んで下さい: ", "流量の単位を選んで下さい。", " ( 1..m3/h   2..Kl/h ): ",
        " 最大流量 Qnmax.(m3/h): ", " 平均流量 Qnave.(m3/h): ", " 最大流量 Qnmax.(Kl/h): ",
        " 平均流量 Qnave.(Kl/h): ", " 流体密度(使用状態) Gamma-1(Kg/m3): ",
        " 流体密度(基準状態) Gamma-N(Kg/m3): ", " 入力エラーです", " 流体の温度 T(DEG-C): ",
        " 流体の圧力 P1(Kg/cm2 G): ", " 流体の粘度 ν(cP): ", " 配管の材質： ", " 管内径 D(mm): ",
        " オリフィスの材質: ", " 差圧(Delta-P) DP(mmH2O): "}},
      {"material list", 44,
       {"********************************************",
        "*                                          *",
        "*  配管・オリフィス・ノズル・ベンチュリ管  *",
        "*  ----------  一  覧  表  --------------  *",
        "*  1･･SS41P (SS41,SGP,STPG etc.)           *",
        "*  2･･SCPH2 (SCPH2,SCPH21,MCB etc.)        *",
        "*  3･･FC20  (FC20,FCBM,SC49,etc.)          *",
        "*  4･･SUS410(SUS410,SUS430,630,440A etc.)  *",
        "*  5･･SUS310(SUS310S,NAR-A,NAR-B etc.)     *",
        "*  6･･SUS304(SUS304,SUS309 etc.)           *",
        "*  7･･SUS316(SUS316,317,SUS347 etc.)       *",
        "*  8･･HC    (H-C etc.)                     *",
        "*  9･･TITAN (Titan etc.)                   *",
        "*                               May.26,92  *"}},
      {"range check heading", 35,
       {"      *****************************", "      *                           *",
        "      *     適用範囲のチェック    *"}},
      {"range warnings", 0,
       {"      管内径(Dt)が適用範囲を満足しません", "      絞り径(dt)が適用範囲を満足しません",
        "       BETA が適用範囲を満足しません", "      Red(ﾚｲﾉﾙｽﾞ･ｽｳ)が適用範囲を外れています。",
        "      管内径が範囲を外れています。", "      Beta が範囲を外れています。",
        "      レイノズル数が範囲を外れています。"}},
      {"data change box", 26,
       {"**************************", "*                        *", "*  1･･最大流量･平均流量  *",
        "*  2･･最大差圧           *", "*  3･･管 内 径　　　　　 *", "*  4･･配管種類（材質）   *",
        "*  5･･絞り種類（材質）   *"}},
      {"data change prompts", 0,
       {" 番号( 1 ･･ 5 )を選んで下さい: ", " 最大流量 Qmax.(m3/h): ", " 平均流量 Qave.(m3/h): ",
        " 平均流量 Qnav.(Kl/h): ", " 最大差圧(Delta-P) DP(mmH2O): ", " 配管の材質を選択: ",
        " オリフィスの材質を選択:"}},
      {"sheet heading box", 36,
       {"*   オリフィスの「絞り径」の計算   *", "*   （液体）(基準換算)  Ver 4.61   *"}},
      {"sheet labels", 0,
       {"ＴＡＧ Ｎｏ：", "製　番：", "*** 計算条件 ***", "流体名：", "配 管 の 材 質：",
        "オリフィスタップ：", "オリフィス材質：", "コ−ナ−タップ", "Ｄ・Ｄ／２タップ",
        "縮　流タップ", "流体の密度(使用状態)", "差  圧", "*** 計算結果 ***", "絞り比(=m)",
        "流出係数（Ｃ）", "近寄り速度係数（Ｅ）", "管内径（使用状態）", "絞り径（20 DEG-C）",
        "レイノルズ数（最大流量時）", "            （平均流量時）", "          （下流側）",
        "計算流量（計算値）", "面積膨張係数（配管）", "      （オリフィス）"}},
  };
}

TEST(Utf8ColumnsTest, EveryLineTakesAsManyColumnsAsItHasBytes) {
  for (const Box& box : Boxes()) {
    for (const std::string& line : box.lines) {
      std::string utf8 = ShiftJisToUtf8(line);
      if (box.width != 0) {
        EXPECT_EQ(line.size(), box.width) << box.name << ": " << utf8;
      }
      EXPECT_EQ(Columns(utf8), static_cast<int>(line.size())) << box.name << ": " << utf8;
    }
  }
}

// The characters that decide the columns, each on its own: the full-width ones stay single
// characters, the narrow ones carry their blank.
TEST(Utf8ColumnsTest, EveryDoubleByteCharacterTakesTwoColumns) {
  for (std::string_view sjis : {"−", "～", "・", "　", "（", "「", "ν", "Ｄ", "／", "："}) {
    std::string utf8 = ShiftJisToUtf8(sjis);
    ASSERT_EQ(sjis.size(), 2u);
    EXPECT_EQ(Columns(utf8), 2) << utf8;
  }
  for (int lead : {0x81, 0x82, 0x83, 0x84, 0x87, 0x88, 0x98, 0xE0, 0xEA, 0xED, 0xFA}) {
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      std::string utf8 = ShiftJisToUtf8(std::string_view(pair, 2));
      EXPECT_EQ(Columns(utf8), 2) << std::hex << lead << trail << ": " << utf8;
    }
  }
}

}  // namespace
}  // namespace orifice
