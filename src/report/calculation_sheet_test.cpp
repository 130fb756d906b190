#include "report/calculation_sheet.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/io.h"
#include "deployment.h"
#include "expected_lines.h"
#include "fake_env.h"
#include "platform/byte_sink.h"
#include "report/sheet_page.h"
#include "sample_case.h"
#include "sizing/calculate_case.h"

namespace orifice {
namespace {

Text20 Text(const char* s) { return testing::MakeText20(s); }

// A corner-tap case in m3/h at 20 deg C. DP x GAMMA1 is 1000², GAMMA1 = GAMMAn, Dt = 100 and
// AB2 = 0.25, so the check flow is 1000 x 0.25 x 100 x 100 x 0.012522 / 1000 = 31.305.
OrificeCase BaseCase() {
  OrificeCase c;
  c.TagNo = Text("FT-101");
  c.SerialNo = Text("J92-0415");
  c.FluidName = Text("WATER");
  c.ITAP = kCornerTaps;
  c.FlowUnit = kCubicMetresPerHour;
  c.Qnmax = 31.3f;
  c.Qnav = 25;
  c.QnmaxKl = 40;
  c.QnavKl = 30;
  c.GAMMA1 = 1000;
  c.GAMMAn = 1000;
  c.T1 = 20;
  c.P1 = 5.5f;
  c.IITA = 1;
  c.PipeMaterial = SS41P;
  c.OrificeMaterial = SUS304;
  c.D20 = 100;
  c.DP = 1000;
  c.Dt = 100;
  c.AB2 = 0.25f;
  c.REDmax = 11050;
  c.REDav = 8830;
  c.BETA = 0.6f;
  c.BETA2 = 0.36f;
  c.C = 0.6053f;
  c.E = 1.0719f;
  c.ALPHA = 0.6488f;
  c.dt = 60;
  c.d20 = 60;
  c.XU = 100;
  c.XD = 50;
  c.PL = 600;
  c.E1 = 1;
  c.E2 = 1;
  CompleteSheetValues(c);  // Qcal, as CalculateCase leaves it
  return c;
}

// What the sheet of a case shows, field by field, as printed.
struct SheetTexts {
  std::string tag = "FT-101              ";
  std::string serial = "J92-0415            ";
  std::string fluid = "WATER               ";
  std::string pipe_material = "SS41P(SS41 SGP STPG etc.)";
  std::string tap_name = "コ−ナ−タップ";
  std::string orifice_material = "SUS304(SUS304 SUS309 etc.)";
  std::string flow_unit = "(m3/h)";  // empty: no flow records and no check flow
  std::string Qmax = "    31.30", Qav = "    25.00";  // F9.2
  std::string T1 = "  20.00";                        // F7.2
  std::string P1 = "    5.50";                       // F8.2
  std::string GAMMA1 = " 1000.00", GAMMAn = " 1000.00";
  std::string IITA = " 1.0000";                      // F7.4
  std::string DP = "  1000.00";                      // F9.2
  std::string D20 = "  100.00";                      // F8.2
  std::string AB2 = "  .25000", BETA = "  .60000", BETA2 = "  .36000";  // F8.5
  std::string C = "  .60530", E = " 1.07190", ALPHA = "  .64880";
  std::string Dt = "  100.000", dt = "   60.000", d20 = "   60.000";  // F9.3
  bool tap_positions = false;
  std::string XU = "  100.000", XD = "   50.000";
  std::string PL = "  600.000";
  std::string REDmax = "    11050.0", REDav = "     8830.0";  // F11.1
  std::string Qcal = "   31.305";                            // F9.3
  std::string E1 = " 1.000000", E2 = " 1.000000";            // F9.6
};

std::string Notice(const char* text) {
  std::string line = "*   ";
  line += text;
  line.resize(35, ' ');
  return line + "*";
}

// The printed lines of a first sheet on a fresh device, every column counted from the layouts.
std::vector<std::string> ExpectedSheet(const SheetTexts& t) {
  const std::string stars(36, '*');
  const std::string side = "*" + std::string(34, ' ') + "*";
  std::vector<std::string> s = {
      "",  // carriage control "0"
      Line({{19, stars}}),
      Line({{19, side}}),
      Line({{19, "*   オリフィスの「絞り径」の計算   *"}}),
      Line({{19, "*   （液体）(基準換算)  Ver 4.61   *"}}),
      Line({{19, Notice(deployment::kNotice1)}}),
      Line({{19, Notice(deployment::kNotice2)}}),
      Line({{19, side}}),
      Line({{19, stars}}),
      "",
      Line({{7, "ＴＡＧ Ｎｏ："}, {36, t.tag}}),
      Line({{7, "製　番："}, {36, t.serial}}),
      "",
      Line({{7, "*** 計算条件 ***"}}),
      "",
      Line({{7, "流体名："}, {36, t.fluid}}),
      Line({{7, "配 管 の 材 質："}, {36, t.pipe_material}}),
      Line({{7, "オリフィスタップ："}, {36, t.tap_name}}),
      Line({{7, "オリフィス材質："}, {36, t.orifice_material}}),
  };
  if (!t.flow_unit.empty()) {
    s.push_back(Line({{7, "最大流量"}, {36, "Qnmax"}, {43, t.Qmax}, {58, t.flow_unit}}));
    s.push_back(Line({{7, "平均流量"}, {36, "Qnav"}, {43, t.Qav}, {58, t.flow_unit}}));
  }
  std::vector<std::string> rest = {
      Line({{7, "流体の温度"}, {36, "T1"}, {45, t.T1}, {58, "(DEG-C)"}}),
      Line({{7, "流体の圧力"}, {36, "P1"}, {44, t.P1}, {58, "(Kg/cm2-G)"}}),
      Line({{7, "流体の密度(使用状態)"}, {36, "GAMMA1"}, {44, t.GAMMA1}, {58, "(Kg/m3)"}}),
      Line({{7, "流体の密度(基準状態)"}, {36, "GAMMAn"}, {44, t.GAMMAn}, {58, "(Kg/m3)"}}),
      Line({{7, "流体の粘度"}, {36, "IITA"}, {47, t.IITA}, {58, "(cP)"}}),
      Line({{7, "差  圧"}, {36, "DP"}, {43, t.DP}, {58, "(mmH2O)"}}),
      Line({{7, "管内径"}, {36, "D20"}, {44, t.D20}, {58, "(mm)"}}),
      "",
      Line({{7, "*** 計算結果 ***"}}),
      "",
      Line({{7, "計算定数"}, {48, "0.012522"}}),
      Line({{7, "AB**2"}, {36, "AB2"}, {47, t.AB2}}),
      Line({{7, "絞り直径比"}, {36, "BETA"}, {47, t.BETA}}),
      Line({{7, "絞り比(=m)"}, {36, "BETA**2"}, {47, t.BETA2}}),
      Line({{7, "流出係数（Ｃ）"}, {36, "C"}, {47, t.C}}),
      Line({{7, "近寄り速度係数（Ｅ）"}, {36, "E"}, {47, t.E}}),
      Line({{7, "流量係数"}, {36, "ALPHA"}, {47, t.ALPHA}}),
      Line({{7, "管内径（使用状態）"}, {36, "Dt"}, {44, t.Dt}, {58, "(mm)"}}),
      Line({{7, "絞り径（使用状態）"}, {36, "dt"}, {44, t.dt}, {58, "(mm)"}}),
      Line({{7, "絞り径（20 DEG-C）"}, {36, "d20"}, {44, t.d20}, {58, "(mm)"}}),
  };
  s.insert(s.end(), rest.begin(), rest.end());
  if (t.tap_positions) {
    s.push_back(Line({{7, "タップ位置（上流側）"}, {36, "XU"}, {44, t.XU}, {58, "(mm)"}}));
    s.push_back(Line({{17, "（下流側）"}, {36, "XD"}, {44, t.XD}, {58, "(mm)"}}));
  }
  s.push_back(Line({{7, "圧力損失"}, {36, "PL"}, {44, t.PL}, {58, "(mmH2O)"}}));
  s.push_back(Line({{7, "レイノルズ数（最大流量時）"}, {36, "RED"}, {40, t.REDmax}}));
  s.push_back(Line({{19, "（平均流量時）"}, {36, "RED"}, {40, t.REDav}}));
  if (!t.flow_unit.empty()) {
    s.push_back("");
    s.push_back(Line({{7, "計算流量（計算値）"}, {36, "Qcal"}, {44, t.Qcal}, {58, t.flow_unit}}));
    s.push_back(Line({{7, "Qcal=0.012522*AB2*Dt*Dt"}}));
    s.push_back(Line({{11, "*SQRT(DP*GAMMA1)/GAMMAn"}}));
    s.push_back("");
  }
  s.push_back(Line({{7, "面積膨張係数（配管）"}, {36, "E1"}, {47, t.E1}}));
  s.push_back(Line({{19, "（オリフィス）"}, {36, "E2"}, {47, t.E2}}));
  s.push_back("");
  return s;
}

// The sheet on a fresh device of its own, in memory.
std::string SheetOnScreen(const OrificeCase& c) {
  MemorySink sink;
  RecordDevice out(&sink);
  WriteCalculationSheet(out, c);
  return sink.bytes;
}

void ExpectSheet(const std::string& bytes, const SheetTexts& t, const std::string& what) {
  std::vector<std::string> actual = PrintedLines(bytes);
  std::vector<std::string> expected = ExpectedSheet(t);
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(actual[i], expected[i]) << what << ", line " << i + 1;
}

struct Variant {
  const char* name;
  void (*apply)(OrificeCase&, SheetTexts&);
};

const Variant kTapTypes[] = {
    {"corner taps", [](OrificeCase& c, SheetTexts& t) {
       c.ITAP = kCornerTaps;
       t.tap_name = "コ−ナ−タップ";
     }},
    {"D and D/2 taps", [](OrificeCase& c, SheetTexts& t) {
       c.ITAP = kDAndDHalfTaps;
       t.tap_name = "Ｄ・Ｄ／２タップ";
       t.tap_positions = true;
     }},
    {"flange taps", [](OrificeCase& c, SheetTexts& t) {
       c.ITAP = kFlangeTaps;
       t.tap_name = "フランジタップ";
     }},
    // The sheet's own C and E: C = 0.6 and E = 1/sqrt(1 - 0.25²) = 1.0327955.
    {"vena contracta taps", [](OrificeCase& c, SheetTexts& t) {
       c.ITAP = kVenaContractaTaps;
       c.BETA = 0.5f;
       c.BETA2 = 0.25f;
       c.XD = 72.5f;
       t.tap_name = "縮　流タップ";
       t.tap_positions = true;
       t.BETA = "  .50000";
       t.BETA2 = "  .25000";
       t.C = "  .60000";
       t.E = " 1.03280";
       t.XD = "   72.500";
     }},
};

const Variant kFlowUnits[] = {
    {"m3/h", [](OrificeCase& c, SheetTexts& t) {
       c.FlowUnit = kCubicMetresPerHour;
       t.flow_unit = "(m3/h)";
     }},
    // The flows shown are those entered in Kl/h; the check flow is the same number.
    {"Kl/h", [](OrificeCase& c, SheetTexts& t) {
       c.FlowUnit = kKilolitresPerHour;
       t.flow_unit = "(Kl/h)";
       t.Qmax = "    40.00";
       t.Qav = "    30.00";
     }},
};

TEST(CalculationSheetTest, EveryTapTypeAndFlowUnitShowsEveryLineInItsColumns) {
  for (const Variant& tap : kTapTypes) {
    for (const Variant& unit : kFlowUnits) {
      OrificeCase c = BaseCase();
      SheetTexts t;
      tap.apply(c, t);
      unit.apply(c, t);
      CompleteSheetValues(c);  // as CalculateCase leaves the case
      ExpectSheet(SheetOnScreen(c), t, std::string(tap.name) + ", " + unit.name);
    }
  }
}

const Variant kEdgeCases[] = {
    // F9.2 of 1000000 and F9.3 of 100000 need ten columns; F11.1 of 10^9 twelve. The check
    // flow grows with Dt² to 3.13e7.
    {"values too wide for their fields", [](OrificeCase& c, SheetTexts& t) {
       c.Qnmax = 1000000;
       c.Dt = 100000;
       c.dt = 123456;
       c.PL = 100000;
       c.REDmax = 1e9f;
       t.Qmax = "*********";
       t.Dt = "*********";
       t.dt = "*********";
       t.PL = "*********";
       t.REDmax = "***********";
       t.Qcal = "*********";
     }},
    {"ten full-width characters fill columns 36 to 55", [](OrificeCase& c, SheetTexts& t) {
       c.TagNo = Text("ＦＴ−１０１ＡＢＣＤ");
       t.tag = "ＦＴ−１０１ＡＢＣＤ";
     }},
    {"a negative temperature and a viscosity below 1", [](OrificeCase& c, SheetTexts& t) {
       c.T1 = -30;
       c.IITA = 0.85f;
       c.E1 = 0.99875f;
       t.T1 = " -30.00";
       t.IITA = "  .8500";
       t.E1 = "  .998750";
     }},
    {"a flow unit the sheet does not know", [](OrificeCase& c, SheetTexts& t) {
       c.FlowUnit = FlowUnit(3);
       t.flow_unit = "";
     }},
    // Any tap code but 1 to 3 is named as vena contracta taps; only code 4 gets the tap
    // positions and the nominal C and E.
    {"tap code 5", [](OrificeCase& c, SheetTexts& t) {
       c.ITAP = TapType(5);
       t.tap_name = "縮　流タップ";
     }},
    // BETA2 above 1 has no real E: the field shows asterisks.
    {"vena contracta taps with BETA2 above 1", [](OrificeCase& c, SheetTexts& t) {
       c.ITAP = kVenaContractaTaps;
       c.BETA = 1.1f;
       c.BETA2 = 1.21f;
       t.tap_name = "縮　流タップ";
       t.tap_positions = true;
       t.BETA = " 1.10000";
       t.BETA2 = " 1.21000";
       t.C = "  .60000";
       t.E = "********";
     }},
};

TEST(CalculationSheetTest, EdgeValuesPrintAsTheirFieldsAllow) {
  for (const Variant& edge : kEdgeCases) {
    OrificeCase c = BaseCase();
    SheetTexts t;
    edge.apply(c, t);
    CompleteSheetValues(c);  // the sheet's own values from the edited results
    ExpectSheet(SheetOnScreen(c), t, edge.name);
  }
}

TEST(CalculationSheetTest, FullWidthTagNoEndsInColumn55) {
  OrificeCase c = BaseCase();
  c.TagNo = Text("ＦＴ−１０１ＡＢＣＤ");
  std::vector<std::string> lines = PrintedLines(SheetOnScreen(c));
  ASSERT_GT(lines.size(), 10u);
  EXPECT_EQ(lines[10].size(), 55u);
  EXPECT_EQ(lines[10].substr(35, 2), "\x82\x65");  // "Ｆ" in Shift-JIS, column 36
}

TEST(CalculationSheetTest, ShowsTheSheetValuesTheCaseHolds) {
  // The sheet computes nothing: C, E and Qcal are those the case was sized with.
  OrificeCase c = BaseCase();
  c.ITAP = kVenaContractaTaps;
  c.C = 0.5f;
  c.E = 2;
  c.Qcal = 99;
  SheetTexts t;
  t.tap_name = "縮　流タップ";
  t.tap_positions = true;
  t.C = "  .50000";
  t.E = " 2.00000";
  t.Qcal = "   99.000";
  ExpectSheet(SheetOnScreen(c), t, "a case's own values");
}

size_t LineEnds(std::string_view bytes) {
  size_t n = 0;
  for (size_t pos = bytes.find("\r\n"); pos != std::string_view::npos; pos = bytes.find("\r\n", pos + 2)) ++n;
  return n;
}

TEST(CalculationSheetTest, OnThePrinterTakes52LinesOr54WithTapPositions) {
  const struct {
    TapType ITAP;
    size_t lines;
  } cases[] = {{kCornerTaps, 52}, {kDAndDHalfTaps, 54}, {kFlangeTaps, 52}, {kVenaContractaTaps, 54}};
  for (const auto& row : cases) {
    OrificeCase c = BaseCase();
    c.ITAP = row.ITAP;
    std::string on_screen = SheetOnScreen(c);

    FakeEnv env;
    Io io(&env);
    io.ConnectPrinter(kPrinterUnit);
    WriteCalculationSheet(io.Unit(kPrinterUnit), c);
    std::string error;
    ASSERT_TRUE(io.CommitPrinter(&error)) << error;
    env.Flush();
    EXPECT_EQ(env.out, "");  // nothing on the screen
    EXPECT_EQ(env.printer, on_screen) << "the same bytes on either unit";
    // The first line is the empty one of carriage control "0"; the last, the empty record,
    // is still open: lines = line ends + 1.
    EXPECT_EQ(env.printer.substr(0, 2), "\r\n");
    EXPECT_NE(env.printer.substr(2, 2), "\r\n");
    EXPECT_EQ(LineEnds(env.printer) + 1, row.lines) << row.ITAP;
    EXPECT_EQ(env.printer.substr(env.printer.size() - 2), "\r\n");
  }
}

TEST(CalculationSheetTest, ASecondSheetOnThePrinterBeginsWithTwoLineEnds) {
  OrificeCase c = BaseCase();
  FakeEnv env;
  Io io(&env);
  io.ConnectPrinter(kPrinterUnit);
  WriteCalculationSheet(io.Unit(kPrinterUnit), c);
  PageEject(io.Unit(kPrinterUnit));
  std::string error;
  ASSERT_TRUE(io.CommitPrinter(&error)) << error;
  std::string first = env.printer;
  WriteCalculationSheet(io.Unit(kPrinterUnit), c);
  PageEject(io.Unit(kPrinterUnit));
  ASSERT_TRUE(io.CommitPrinter(&error)) << error;

  // The eject: CR LF FF BS SP CR after the last record of the sheet.
  ASSERT_EQ(first.substr(first.size() - 6), "\r\n\f\b \r");
  std::string second = env.printer.substr(first.size());
  std::string box_top = std::string(18, ' ') + std::string(36, '*');
  EXPECT_EQ(second.substr(0, 4 + box_top.size()), "\r\n\r\n" + box_top);
  EXPECT_EQ(first.substr(0, 2 + box_top.size()), "\r\n" + box_top);
  // Apart from the extra line end, the second sheet is the first one again.
  EXPECT_EQ(second.substr(2), first.substr(0));
}

}  // namespace
}  // namespace orifice
