#include "sizing/range_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "console/fake_env.h"

namespace orifice {
namespace {

const std::string kW1 = "      管内径(Dt)が適用範囲を満足しません";
const std::string kW2 = "      絞り径(dt)が適用範囲を満足しません";
const std::string kW3 = "       BETA が適用範囲を満足しません";
const std::string kW4 = "      BETA が適用範囲を満足しません";
// Half-width katakana ﾚｲﾉﾙｽﾞ and ｽｳ around the half-width middle dot, one byte each.
const std::string kW5 =
    "      Red(\xDA\xB2\xC9\xD9\xBD\xDE\xA5\xBD\xB3)\x82\xAA\x93\x4B\x97\x70\x94\xCD\x88\xCD"
    "\x82\xF0\x8A\x4F\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB7\x81\x42";
const std::string kV1 = "      管内径が範囲を外れています。";
const std::string kV2 = "      Beta が範囲を外れています。";
const std::string kV3 = "      レイノズル数が範囲を外れています。";

const float kNaN = std::numeric_limits<float>::quiet_NaN();
float Above(float x) { return std::nextafter(x, INFINITY); }
float Below(float x) { return std::nextafter(x, -INFINITY); }

// The console bytes of the warnings after the heading: each is an empty record then the text,
// on an open line.
std::string Expected(const std::vector<std::string>& warnings) {
  std::string out;
  for (const std::string& w : warnings) out += "\r\n\r\n" + w;
  return out;
}

template <typename Write>
std::string Console(Write write) {
  FakeEnv env;
  Io io(&env);
  io.WriteList(kConsoleUnit, {"x"});  // an open line, as the heading leaves it
  write(io);
  env.Flush();
  return env.out.substr(1);
}

TEST(RangeCheckHeadingTest, ClearsTheScreenAndDrawsTheBoxAfterAnEmptyLine) {
  FakeEnv env;
  Io io(&env);
  RangeCheckHeading(io);
  env.Flush();
  const std::string blanks(6, ' ');
  EXPECT_EQ(env.out, "\x1b[2J"
                     "\r\n\r\n" + blanks + "*****************************"
                     "\r\n" + blanks + "*                           *"
                     "\r\n" + blanks + "*     \x93\x4B\x97\x70\x94\xCD\x88\xCD\x82\xCC"
                                       "\x83\x60\x83\x46\x83\x62\x83\x4E    *"
                     "\r\n" + blanks + "*                           *"
                     "\r\n" + blanks + "*****************************");
  EXPECT_TRUE(io.console().lineOpen);
}

struct ApplicabilityCase {
  const char* name;
  TapType ITAP;
  float Dt, dt, BETA, REDav;
  std::vector<std::string> warnings;
};

TEST(CheckApplicabilityTest, WarnsForEveryViolatedRangeInTheOrderOfTheTests) {
  const ApplicabilityCase cases[] = {
      {"corner inside", kCornerTaps, 100, 50, 0.5f, 50000, {}},
      {"bore at its limit", kCornerTaps, 100, 12.5f, 0.5f, 50000, {}},
      {"bore below", kCornerTaps, 100, Below(12.5f), 0.5f, 50000, {kW2}},
      {"pipe at 50", kCornerTaps, 50, 25, 0.5f, 50000, {}},
      {"pipe below 50", kCornerTaps, Below(50), 25, 0.5f, 50000, {kW1}},
      {"corner pipe at 1000", kCornerTaps, 1000, 500, 0.5f, 50000, {}},
      {"corner pipe above 1000", kCornerTaps, Above(1000), 500, 0.5f, 50000, {kW1}},
      {"flange pipe at 760", kFlangeTaps, 760, 380, 0.5f, 1e6f, {}},
      {"flange pipe 760.5", kFlangeTaps, 760.5f, 380, 0.5f, 1e6f, {kW1}},
      {"D-D/2 pipe 760.5", kDAndDHalfTaps, 760.5f, 380, 0.5f, 1e6f, {kW1}},
      {"corner BETA 0.23", kCornerTaps, 100, 23, 0.23f, 5000, {}},
      {"corner BETA 0.80", kCornerTaps, 100, 80, 0.80f, 20000, {}},
      {"corner BETA above 0.80", kCornerTaps, 100, 80, Above(0.80f), 5000, {kW3}},
      {"corner BETA 0.20 warns and takes 5000", kCornerTaps, 100, 20, 0.20f, 5000, {kW3}},
      {"corner BETA 0.20 below 5000", kCornerTaps, 100, 20, 0.20f, 4990, {kW3, kW5}},
      {"corner BETA 0.45 takes 5000", kCornerTaps, 100, 45, 0.45f, 5000, {}},
      {"corner BETA above 0.45 takes 10000", kCornerTaps, 100, 45, Above(0.45f), 9990, {kW5}},
      {"corner BETA 0.5 at 9990", kCornerTaps, 100, 50, 0.5f, 9990, {kW5}},
      {"corner BETA 0.5 at 10000", kCornerTaps, 100, 50, 0.5f, 10000, {}},
      {"corner BETA 0.77 at 10000", kCornerTaps, 100, 77, 0.77f, 10000, {}},
      {"corner BETA 0.78 at 15000", kCornerTaps, 100, 78, 0.78f, 15000, {kW5}},
      {"corner Reynolds at 1e8", kCornerTaps, 100, 50, 0.5f, 1e8f, {}},
      {"corner Reynolds above 1e8", kCornerTaps, 100, 50, 0.5f, Above(1e8f), {kW5}},
      {"D-D/2 BETA 0.20", kDAndDHalfTaps, 100, 20, 0.20f, 1e6f, {}},
      {"D-D/2 BETA 0.75", kDAndDHalfTaps, 100, 75, 0.75f, 1e6f, {}},
      {"D-D/2 BETA below 0.20", kDAndDHalfTaps, 100, 20, Below(0.20f), 1e6f, {kW4}},
      {"flange BETA above 0.75", kFlangeTaps, 100, 76, 0.76f, 1e6f, {kW4}},
      // Rmin = 100 x 0.5 x 0.5 x 1260 = 31500.
      {"flange at Rmin", kFlangeTaps, 100, 50, 0.5f, 31500, {}},
      {"flange below Rmin", kFlangeTaps, 100, 50, 0.5f, 31490, {kW5}},
      {"D-D/2 below Rmin", kDAndDHalfTaps, 100, 50, 0.5f, 31490, {kW5}},
      {"everything out", kFlangeTaps, 800, 10, 0.9f, 0, {kW2, kW1, kW4, kW5}},
      {"corner all NaN", kCornerTaps, kNaN, kNaN, kNaN, kNaN, {kW2, kW1, kW3, kW5}},
      {"flange all NaN", kFlangeTaps, kNaN, kNaN, kNaN, kNaN, {kW2, kW1, kW4, kW5}},
      {"NaN BETA fails Rmin", kFlangeTaps, 100, 50, kNaN, 1e6f, {kW4, kW5}},
      {"infinite Reynolds", kCornerTaps, 100, 50, 0.5f, INFINITY, {kW5}},
  };
  for (const ApplicabilityCase& t : cases) {
    EXPECT_EQ(Console([&](Io& io) { CheckApplicability(io, t.ITAP, t.Dt, t.dt, t.BETA, t.REDav); }),
              Expected(t.warnings))
        << t.name;
  }
}

struct VenaContractaCase {
  const char* name;
  float D20, BETA, REDav;
  std::vector<std::string> warnings;
};

TEST(CheckVenaContractaTest, WarnsForEveryViolatedRangeInTheOrderOfTheTests) {
  const VenaContractaCase cases[] = {
      {"inside", 100, 0.5f, 1e5f, {}},
      {"limits", 50, 0.1f, 6000, {}},
      {"upper limits", 760, 0.8f, 1e7f, {}},
      {"pipe and ratio", 40, 0.85f, 1e5f, {kV1, kV2}},
      {"pipe above", Above(760), 0.5f, 1e5f, {kV1}},
      {"ratio below", 100, Below(0.1f), 1e5f, {kV2}},
      {"Reynolds below", 100, 0.5f, 5990, {kV3}},
      {"Reynolds above", 100, 0.5f, Above(1e7f), {kV3}},
      {"all NaN", kNaN, kNaN, kNaN, {kV1, kV2, kV3}},
  };
  for (const VenaContractaCase& t : cases) {
    EXPECT_EQ(Console([&](Io& io) { CheckVenaContracta(io, t.D20, t.BETA, t.REDav); }),
              Expected(t.warnings))
        << t.name;
  }
}

TEST(CheckRangesTest, HeadsTheScreenAndTestsTheCaseByItsTapType) {
  OrificeCase c;
  c.D20 = 100;
  c.Dt = 40;  // only the vena contracta test ignores Dt
  c.dt = 20;
  c.BETA = 0.5f;
  c.REDav = 1e5f;
  std::string heading;
  {
    FakeEnv env;
    Io io(&env);
    RangeCheckHeading(io);
    env.Flush();
    heading = env.out;
  }
  for (auto [ITAP, warnings] : {std::pair{kVenaContractaTaps, std::vector<std::string>{}},
                                std::pair{kCornerTaps, std::vector<std::string>{kW1}},
                                std::pair{kFlangeTaps, std::vector<std::string>{kW1}}}) {
    c.ITAP = ITAP;
    FakeEnv env;
    Io io(&env);
    CheckRanges(io, c);
    env.Flush();
    EXPECT_EQ(env.out, heading + Expected(warnings)) << ITAP;
  }
}

}  // namespace
}  // namespace orifice
