// The sheets a session prints are exactly the pages the report writes into memory, with no
// console and no printer: the first sheet of the run, a later one after a data change, and
// the line end the end of the run gives the printer.
#include <string>

#include <gtest/gtest.h>

#include "case/orifice_case.h"
#include "console/io.h"
#include "console/record_device.h"
#include "fake_env.h"
#include "flow/program_flow.h"
#include "platform/byte_sink.h"
#include "sample_case.h"
#include "report/sheet_page.h"
#include "sizing/calculate_case.h"

namespace orifice {
namespace {

// Hot water in D and D/2 taps, printed; then the orifice material changed to SUS316 from the
// EndMenu and printed again; then the stop.
constexpr char kSession[] =
    "1\nFT-301\nJ-2026-003\nHOT WATER\n2\n1\n20\n15\n971.8\n1000\n80\n5\n0.355\n2\n77.9\n6\n1000\n"
    "\n1\n\n"  // the pause after the results, continue, paper loaded
    "1\n5\n7\n"  // EndMenu: data change, orifice material, SUS316
    "\n1\n\n"
    "3\n";

TEST(ProgramFlowSheetTest, PrintedSheetsAreTheReportsPagesWrittenIntoMemory) {
  FakeEnv env(kSession);
  Io io(&env);
  OrificeCase session;
  ASSERT_EQ(io.EndRun(RunCalculator(io, session)), 0);

  OrificeCase c;
  c.TagNo = testing::MakeText20("FT-301");
  c.SerialNo = testing::MakeText20("J-2026-003");
  c.FluidName = testing::MakeText20("HOT WATER");
  c.ITAP = kDAndDHalfTaps;
  c.FlowUnit = kCubicMetresPerHour;
  c.Qnmax = 20;
  c.Qnav = 15;
  c.GAMMA1 = 971.8f;
  c.GAMMAn = 1000;
  c.T1 = 80;
  c.P1 = 5;
  c.IITA = 0.355f;
  c.PipeMaterial = SCPH2;
  c.D20 = 77.9f;
  c.OrificeMaterial = SUS304;
  c.DP = 1000;
  MemorySink sink;
  RecordDevice printer(&sink);
  CalculateCase(c);
  WriteSheetPage(printer, c);
  const size_t first = sink.bytes.size();
  c.OrificeMaterial = SUS316;
  CalculateCase(c);
  WriteSheetPage(printer, c);
  printer.EndLine();

  EXPECT_EQ(sink.bytes, env.printer);
  // The first sheet begins with one line end, the later one with two.
  EXPECT_EQ(sink.bytes.substr(0, 3), "\r\n ");
  EXPECT_EQ(sink.bytes.substr(first, 5), "\r\n\r\n ");
}

}  // namespace
}  // namespace orifice
