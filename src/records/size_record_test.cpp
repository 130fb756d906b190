/*
 * Checks how a record's outcome is classified once it has been sized, rated or found unreadable.
 * Each sizing case starts from sample water conditions, changes a few inputs, runs SizeRecord, and
 * compares the numbers with a separate CalculateCase run on the same inputs. StatusCells then
 * takes the status and error out of VisitResultColumns, so that the cells written to the results
 * are tested along with the flags of CaseResult. The other tests reuse or pre-fill a CaseResult,
 * to show that nothing of an earlier record is left in it.
 */
#include "records/size_record.h"

#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "records/result_columns.h"
#include "sample_case.h"
#include "sizing/calculate_case.h"

namespace orifice {
namespace {

// The status and error cells of a result, as every results format gets them.
struct StatusCells {
  // An empty cell is kept as an empty text, so an error cell that is visited but blank compares
  // equal to an empty result.error.
  void Empty(std::string_view name) { Keep(name, ""); }
  void Number(std::string_view, float) {}
  void Real(std::string_view, double) {}
  void Integer(std::string_view, long) {}
  void Text(std::string_view name, std::string_view text) { Keep(name, text); }
  void Word(std::string_view name, std::string_view word) { Keep(name, word); }
  void Warnings(std::string_view, std::span<const ResultWarning>) {}
  // Columns are picked by name, so their order does not matter. The view is copied into a string,
  // and the cells can be compared after the visit has ended.
  void Keep(std::string_view name, std::string_view text) {
    if (name == "status") status = text;
    if (name == "error") error = text;
  }
  std::string status, error;
};

// Every result field of the calculator, bit for bit.
void ExpectTheCalculatorsNumbers(const OrificeCase& sized, const OrificeCase& calculated,
                                 const std::string& what) {
  // XU and XD are compared here although NotFiniteFields does not look at XU at all, and at XD
  // only for D and D/2 or vena contracta taps.
  float OrificeCase::*const fields[] = {
      &OrificeCase::Dt,    &OrificeCase::AB2, &OrificeCase::REDmax, &OrificeCase::REDav,
      &OrificeCase::BETA,  &OrificeCase::BETA2, &OrificeCase::C,    &OrificeCase::E,
      &OrificeCase::ALPHA, &OrificeCase::dt,  &OrificeCase::d20,    &OrificeCase::XU,
      &OrificeCase::XD,    &OrificeCase::PL,  &OrificeCase::Qcal,   &OrificeCase::E1,
      &OrificeCase::E2,    &OrificeCase::PipeExpansionCoeff, &OrificeCase::OrificeExpansionCoeff};
  for (auto field : fields) {
    // Comparing bits lets a NaN match the same NaN, which a float comparison would refuse, and
    // tells -0 from +0. The field number in the message is its distance from Dt, counted in
    // floats.
    EXPECT_EQ(std::bit_cast<uint32_t>(sized.*field), std::bit_cast<uint32_t>(calculated.*field))
        << what << ": field " << (&(sized.*field) - &sized.Dt);
  }
}

// The cases whose numbers are no solution, those seen among them, and cases around them that
// are solutions: the status the results give, why, and the calculator's numbers kept.
TEST(SizeRecordTest, NumbersThatAreNoSolutionAreFlaggedAndKept) {
  using Change = std::function<void(OrificeCase&)>;
  // The reasons are fragments because the error also holds computed numbers: "C = 1." accepts any
  // C from 1 to below 2. Their wording is part of the test: one field "has" and several "have" no
  // finite value, and "and" stands before the last reason only. With q_max 1e9, dt, C and ALPHA
  // are not finite, so their range checks are skipped and the negative PL is the reason that
  // follows the list of fields.
  const struct {
    const char* what;
    TapType taps;
    Change change;
    std::string status;
    std::vector<std::string> reasons;  // each a part of the error
  } cases[] = {
      {"water, corner taps", kCornerTaps, [](OrificeCase&) {}, "ok", {}},
      {"water, vena contracta taps", kVenaContractaTaps, [](OrificeCase&) {}, "ok", {}},
      {"low Reynolds number, C still below 1", kCornerTaps,
       [](OrificeCase& c) { c.Qnmax = 20; c.Qnav = 15; c.IITA = 300; c.D20 = 52.7f; },
       "ok", {}},
      {"vena contracta taps in a 52.7 mm pipe at 120 m3/h and 7350 mmH2O", kVenaContractaTaps,
       [](OrificeCase& c) { c.Qnmax = 120; c.Qnav = 90; c.D20 = 52.7f; c.DP = 7350; },
       "no_solution",
       {"the flow coefficient ALPHA = ", " stands for the discharge coefficient ALPHA * sqrt(1 - BETA^4) = ",
        ", not between 0 and 1", "and the pressure loss PL = -", " mmH2O is negative"}},
      {"q_max 1e9", kCornerTaps, [](OrificeCase& c) { c.Qnmax = 1e9f; c.Qnav = 8e8f; },
       "no_solution", {"BETA, BETA2, C, E, ALPHA, dt, d20 have no finite value", "PL = -"}},
      {"q_max 3e38", kCornerTaps, [](OrificeCase& c) { c.Qnmax = 3e38f; c.Qnav = 1e38f; },
       "no_solution",
       {"REDmax, REDav have no finite value",
        "the bore dt = 0 mm is not between 0 and the pipe diameter Dt = 102.36973 mm"}},
      {"REDav 0", kCornerTaps, [](OrificeCase& c) { c.Qnav = 0.00001f; },
       "no_solution", {"BETA, BETA2, C, E, ALPHA, dt, d20 have no finite value"}},
      {"a pipe too small for the flow", kVenaContractaTaps,
       [](OrificeCase& c) { c.Qnmax = 36; c.Qnav = 27; c.IITA = 31.9f; c.D20 = 50; c.T1 = 20; },
       "no_solution", {"E has no finite value", "the bore dt = ", " mm is not between 0 and the pipe diameter Dt = 50 mm"}},
      {"C above 1", kCornerTaps,
       [](OrificeCase& c) { c.Qnmax = 20; c.Qnav = 15; c.IITA = 1000; c.D20 = 52.7f; },
       "no_solution", {"the discharge coefficient C = 1.", " is not between 0 and 1"}},
  };
  for (const auto& c : cases) {
    // A new result for each case, so no flag or warning can come from the case before.
    CaseResult result;
    result.record.inputs = testing::WaterConditions(c.taps);
    c.change(result.record.inputs);
    SizeRecord(&result);
    // CalculateCase writes its results into the case it is given, so it runs on a copy of the
    // inputs. SizeRecord leaves record.inputs as they were, which makes both start from the same
    // values.
    OrificeCase calculated = result.record.inputs;
    CalculateCase(calculated);
    ExpectTheCalculatorsNumbers(result.sized, calculated, c.what);
    StatusCells cells;
    VisitResultColumns(result, cells);
    EXPECT_EQ(cells.status, c.status) << c.what;
    // A case without a solution is still ok: only a failed rating or an unreadable record clears
    // that flag.
    EXPECT_TRUE(result.ok) << c.what;
    EXPECT_EQ(result.no_solution, c.status == "no_solution") << c.what;
    EXPECT_EQ(cells.error, result.error) << c.what;
    if (c.status == "ok") {
      EXPECT_EQ(result.error, "") << c.what;
      // Other warnings may be there, such as those of the range checks; only "no_solution" must be
      // missing.
      for (const ResultWarning& w : result.warnings) EXPECT_NE(w.id, "no_solution") << c.what;
      continue;
    }
    // Stops the test here when the list is empty, because back() on an empty vector is undefined.
    ASSERT_FALSE(result.warnings.empty()) << c.what;
    // SizeRecord adds "no_solution" after all other warnings, "not_finite" included, so it has to
    // be the last one.
    const ResultWarning& last = result.warnings.back();
    EXPECT_EQ(last.id, "no_solution") << c.what;
    EXPECT_EQ(last.source, WarningSource::kResults);
    EXPECT_EQ(last.message, result.error);
    EXPECT_TRUE(result.error.starts_with("the results are no solution of the case: ")) << result.error;
    for (const std::string& reason : c.reasons) {
      EXPECT_NE(result.error.find(reason), std::string::npos) << c.what << ": " << result.error;
    }
  }
}

// A rated case is held to the same test; a bore that cannot be rated is an error, as before,
// which keeps what identifies the record.
TEST(SizeRecordTest, RatedCasesAndRatingsThatFail) {
  // This sizing supplies a bore that is known to suit the conditions, for the rating below to
  // start from.
  CaseResult sized;
  sized.record.inputs = testing::WaterConditions(kFlangeTaps);
  SizeRecord(&sized);
  ASSERT_FALSE(sized.no_solution);

  CaseResult rated;
  rated.record.inputs = testing::WaterConditions(kFlangeTaps);
  // The maximum flow is the blank to solve: with has_q_max false, SizeRecord asks RateBore for
  // kMaximumFlow rather than for the differential pressure.
  rated.record.inputs.Qnmax = 0;
  rated.record.has_q_max = false;
  rated.record.d20 = sized.sized.d20;
  rated.record.tag = "FT-1";
  SizeRecord(&rated);
  StatusCells cells;
  VisitResultColumns(rated, cells);
  EXPECT_EQ(cells.status, "ok") << rated.error;

  // The same CaseResult is used again, so SizeRecord must replace the solved rating with the
  // failure.
  rated.record.d20 = 200;  // wider than the pipe
  SizeRecord(&rated);
  // Cleared first, so that the "ok" of the first visit cannot stand in for a cell the second one
  // leaves out.
  cells = {};
  VisitResultColumns(rated, cells);
  EXPECT_EQ(cells.status, "error");
  // A failed rating returns before the reasons for no solution are looked for, so the two outcomes
  // do not occur together.
  EXPECT_FALSE(rated.no_solution);
  // The record itself was read, so all three texts count as identified, even those that are empty.
  EXPECT_TRUE(rated.identified.tag && rated.identified.serial && rated.identified.fluid);
}

TEST(SizeRecordTest, AnUnreadRecordKeepsTheTextsThatCouldBeRead) {
  // The tag has a text, the fluid was read but is empty, and the serial is not set: the three
  // states that the identified flags must tell apart.
  CaseError error(7, "column 'dp' is empty");
  error.tag = "FT-7";
  error.fluid = "";
  CaseResult result;
  result.ok = true;
  // Left over on purpose: UnreadRecordResult has to wipe it, or the failed record would show
  // another record's serial number.
  result.record.serial = "from an earlier record";
  UnreadRecordResult(error, &result);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.line, 7u);
  EXPECT_EQ(result.error, "column 'dp' is empty");
  EXPECT_TRUE(result.identified.tag);
  EXPECT_EQ(result.record.tag, "FT-7");
  EXPECT_FALSE(result.identified.serial);
  EXPECT_EQ(result.record.serial, "");
  // An empty text that could be read still counts as identified; only a missing one does not.
  EXPECT_TRUE(result.identified.fluid);
}

}  // namespace
}  // namespace orifice
