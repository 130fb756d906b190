// Every result of CalculateCase and CompleteSheetValues, bit for bit, against the reference
// cases derived independently by tools/reference/orifice_reference.py (an extended-precision
// emulation of the calculation with every float rounding made explicit).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "case/orifice_case.h"
#include "sizing/calculate_case.h"

namespace orifice {
namespace {

constexpr const char* kCasesPath = ORIFICE_SOURCE_DIR "/src/sizing/testdata/reference_cases.txt";

// The real fields a case line may name, as inputs (decimal text) or results (0x bits).
const std::map<std::string, float OrificeCase::*>& RealFields() {
  static const std::map<std::string, float OrificeCase::*> fields = {
      {"Qnmax", &OrificeCase::Qnmax},
      {"Qnav", &OrificeCase::Qnav},
      {"QnmaxKl", &OrificeCase::QnmaxKl},
      {"QnavKl", &OrificeCase::QnavKl},
      {"GAMMA1", &OrificeCase::GAMMA1},
      {"GAMMAn", &OrificeCase::GAMMAn},
      {"T1", &OrificeCase::T1},
      {"IITA", &OrificeCase::IITA},
      {"D20", &OrificeCase::D20},
      {"DP", &OrificeCase::DP},
      {"PipeExpansionCoeff", &OrificeCase::PipeExpansionCoeff},
      {"OrificeExpansionCoeff", &OrificeCase::OrificeExpansionCoeff},
      {"Dt", &OrificeCase::Dt},
      {"AB2", &OrificeCase::AB2},
      {"REDmax", &OrificeCase::REDmax},
      {"REDav", &OrificeCase::REDav},
      {"BETA", &OrificeCase::BETA},
      {"BETA2", &OrificeCase::BETA2},
      {"C", &OrificeCase::C},
      {"E", &OrificeCase::E},
      {"ALPHA", &OrificeCase::ALPHA},
      {"dt", &OrificeCase::dt},
      {"d20", &OrificeCase::d20},
      {"XDRatio", &OrificeCase::XDRatio},
      {"XU", &OrificeCase::XU},
      {"XD", &OrificeCase::XD},
      {"PL", &OrificeCase::PL},
      {"E1", &OrificeCase::E1},
      {"E2", &OrificeCase::E2},
      {"Qcal", &OrificeCase::Qcal},
  };
  return fields;
}

constexpr const char* kInputs[] = {"ITAP", "FlowUnit", "Qnmax", "Qnav", "QnmaxKl",
                                   "QnavKl", "GAMMA1", "GAMMAn", "T1", "IITA",
                                   "PipeMaterial", "OrificeMaterial", "D20", "DP"};
constexpr const char* kResults[] = {
    "PipeExpansionCoeff", "OrificeExpansionCoeff", "Qnmax", "Qnav", "Dt", "AB2", "REDmax",
    "REDav", "BETA", "BETA2", "C", "E", "ALPHA", "dt", "d20", "XDRatio", "XU", "XD", "PL",
    "E1", "E2", "Qcal"};

struct ReferenceCase {
  std::string name;
  int line = 0;
  std::map<std::string, std::string> inputs;     // decimal text as typed
  std::map<std::string, uint32_t> expected;      // float bit patterns
};

uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

float FromBits(uint32_t u) {
  float f;
  std::memcpy(&f, &u, sizeof f);
  return f;
}

// Reads the case file; a malformed line is a test failure naming the line.
std::vector<ReferenceCase> LoadCases(std::ifstream& in) {
  std::vector<ReferenceCase> cases;
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    if (text.empty() || text[0] == '#') continue;
    std::istringstream words(text);
    ReferenceCase c;
    c.line = line;
    words >> c.name;
    for (std::string word; words >> word;) {
      const size_t eq = word.find('=');
      if (eq == std::string::npos || eq == 0) {
        ADD_FAILURE() << kCasesPath << ":" << line << ": not key=value: " << word;
        continue;
      }
      const std::string key = word.substr(0, eq), value = word.substr(eq + 1);
      // Qnmax and Qnav are inputs and results: a 0x value is always a result.
      if (value.rfind("0x", 0) == 0) {
        char* end = nullptr;
        const unsigned long bits = std::strtoul(value.c_str() + 2, &end, 16);
        if (*end != '\0' || value.size() != 10 || RealFields().count(key) == 0) {
          ADD_FAILURE() << kCasesPath << ":" << line << ": bad result " << word;
          continue;
        }
        c.expected[key] = static_cast<uint32_t>(bits);
      } else {
        c.inputs[key] = value;
      }
    }
    cases.push_back(c);
  }
  return cases;
}

float ReadReal(const std::string& text, bool* ok) {
  char* end = nullptr;
  const float f = std::strtof(text.c_str(), &end);  // correctly rounded, as the field reader
  *ok = !text.empty() && *end == '\0';
  return f;
}

int32_t ReadInt(const std::string& text, bool* ok) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  *ok = !text.empty() && *end == '\0';
  return static_cast<int32_t>(v);
}

// Fills a zeroed case from the inputs; false (with a failure) when one is missing or bad.
bool FillInputs(const ReferenceCase& rc, OrificeCase& c) {
  for (const char* key : kInputs) {
    const auto it = rc.inputs.find(key);
    if (it == rc.inputs.end()) {
      ADD_FAILURE() << rc.name << ": input " << key << " missing";
      return false;
    }
  }
  for (const auto& [key, text] : rc.inputs) {
    bool ok = false;
    if (key == "ITAP") {
      c.ITAP = static_cast<TapType>(ReadInt(text, &ok));
    } else if (key == "FlowUnit") {
      c.FlowUnit = static_cast<FlowUnit>(ReadInt(text, &ok));
    } else if (key == "PipeMaterial") {
      c.PipeMaterial = static_cast<MaterialCode>(ReadInt(text, &ok));
    } else if (key == "OrificeMaterial") {
      c.OrificeMaterial = static_cast<MaterialCode>(ReadInt(text, &ok));
    } else if (RealFields().count(key)) {
      c.*RealFields().at(key) = ReadReal(text, &ok);
    }
    if (!ok) {
      ADD_FAILURE() << rc.name << ": bad or unknown input " << key << "=" << text;
      return false;
    }
  }
  return true;
}

std::string Describe(uint32_t bits) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "0x%08X (%.9g)", bits, static_cast<double>(FromBits(bits)));
  return buf;
}

TEST(ReferenceCasesTest, EveryResultMatchesTheReferenceBitForBit) {
  std::ifstream in(kCasesPath);
  ASSERT_TRUE(in.is_open()) << "cannot open " << kCasesPath;
  const std::vector<ReferenceCase> cases = LoadCases(in);
  ASSERT_FALSE(cases.empty()) << kCasesPath << " holds no cases";

  int mismatches = 0;
  for (const ReferenceCase& rc : cases) {
    SCOPED_TRACE(rc.name + " (line " + std::to_string(rc.line) + ")");
    for (const char* key : kResults) {
      EXPECT_EQ(rc.expected.count(key), 1u) << rc.name << ": result " << key << " missing";
    }
    OrificeCase c{};
    if (!FillInputs(rc, c)) continue;
    CalculateCase(c);
    CompleteSheetValues(c);
    for (const auto& [key, want] : rc.expected) {
      const uint32_t got = Bits(c.*RealFields().at(key));
      if (got != want) ++mismatches;
      EXPECT_EQ(got, want) << rc.name << " " << key << ": expected " << Describe(want)
                           << ", actual " << Describe(got);
    }
  }
  EXPECT_EQ(mismatches, 0) << "fields differing from the reference, over " << cases.size()
                           << " cases";
}

}  // namespace
}  // namespace orifice
