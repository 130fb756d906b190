// The fuzz targets' own helpers checked on hand-worked cases: a reference reader or a rule
// checker that is wrong would make every fuzz run meaningless.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "record_rules.h"
#include "reference_reader.h"

namespace {

int failures = 0;

void Expect(bool ok, const char* what) {
  if (!ok) {
    std::printf("FAILED: %s\n", what);
    ++failures;
  }
}

bool IsReal(const char* field, float want) {
  fuzzref::RealReading r = fuzzref::ReadRealField(field, 0);
  return r.outcome == fuzzref::Outcome::kOk && std::memcmp(&r.value, &want, sizeof want) == 0;
}
bool RealOutcome(const char* field, fuzzref::Outcome want) { return fuzzref::ReadRealField(field, 0).outcome == want; }
bool IsInteger(const char* field, int want) {
  fuzzref::IntegerReading r = fuzzref::ReadIntegerField(field);
  return r.outcome == fuzzref::Outcome::kOk && r.value == want;
}

}  // namespace

int main() {
  using fuzzref::Outcome;
  Expect(IsInteger("", 0) && IsInteger("-", 0) && IsInteger(" 3", 3) && IsInteger("-12", -12), "integers");
  Expect(fuzzref::ReadIntegerField("1.").outcome == Outcome::kNotInteger, "1. is no integer");
  Expect(IsInteger("2147483647", 2147483647), "largest integer");
  Expect(fuzzref::ReadIntegerField("-2147483648").outcome == Outcome::kIntegerOverflow, "integer overflow");
  Expect(IsReal("1 500", 1500.0f) && IsReal("1.5+3", 1500.0f) && IsReal("1.5d3", 1500.0f), "reals");
  Expect(IsReal("+", 0.0f) && IsReal(".", 0.0f) && IsReal("-.", -0.0f) && IsReal("1E-50", 0.0f), "zeros");
  Expect(IsReal("0.1", 0.1f) && IsReal("3.4028234E38", 3.4028234e38f) && IsReal("1E-45", 1e-45f), "nearest");
  Expect(IsReal("1.00000005960464477539", 1.0f), "a tie goes to even");
  Expect(IsReal("1.000000059604644775391", std::nextafter(1.0f, 2.0f)), "above a tie goes up");
  Expect(RealOutcome("E5", Outcome::kNotReal) && RealOutcome("1.5E", Outcome::kNotReal) &&
             RealOutcome("1.5+", Outcome::kNotReal) && RealOutcome("1.2.3", Outcome::kNotReal),
         "not reals");
  Expect(RealOutcome("1E39", Outcome::kRealOverflow) && RealOutcome("-1E39", Outcome::kRealOverflow), "overflow");
  Expect(fuzzref::ReadRealField("125", 2).value == 1.25f, "implied decimals");
  size_t pos = 0;
  Expect(fuzzref::CutNumericField("1,23", &pos, 2) == "1" && pos == 2, "comma ends a field");

  Expect(fuzzrules::CheckDeviceBytes("\x1b[2J\r\n\r\nabc\r\n\f\b \rx\r\n", {}).empty(), "good bytes");
  Expect(!fuzzrules::CheckDeviceBytes("a\rb", {}).empty(), "lone CR");
  Expect(!fuzzrules::CheckDeviceBytes("a\nb", {}).empty(), "lone LF");
  Expect(!fuzzrules::CheckDeviceBytes(std::string("a\0b", 3), {}).empty(), "NUL");
  Expect(fuzzrules::CheckDeviceBytes("TAG\tx\r\n", {"TAG\tx"}).empty(), "echoed text left out");
  Expect(!fuzzrules::CheckDeviceBytes("ab\r\n\x1b[2", {}).empty(), "a cut sequence");
  Expect(fuzzrules::CheckDeviceBytes("ab\r\n\x1b[2", {}, true).empty(), "a cut sequence of a lost console");
  Expect(fuzzrules::CheckErrorReport("\r\nrun-time error F6501: READ(CON)\r\n- end of input\r\n").empty(), "report");
  Expect(!fuzzrules::CheckErrorReport("\r\nrun-time error F6999: READ(CON)\r\n- x\r\n").empty(), "bad code");

  std::printf("%s\n", failures ? "fuzz helpers: FAILED" : "fuzz helpers: all checks passed");
  return failures ? 1 : 0;
}
