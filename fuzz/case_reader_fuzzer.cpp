// Fuzz target: the case file reader of `orifice batch` on any bytes, as CSV, JSON or JSON
// Lines, in either encoding. It must never crash or hang, end every file, give every record
// one result or one error in file order, and hand out only records the dialogs would accept.
//
// Input: one selector byte, then the file.
//   selector bits 0-1: 0 CSV, 1 JSON, 2 JSON Lines, 3 CSV
//   bits 2-3: 0 detected encoding, 1 UTF-8, 2 CP932, 3 detected
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "batch/case_reader.h"
#include "case/acceptance.h"
#include "fake_file_system.h"

namespace {

using orifice::CaseReader;

[[noreturn]] void Fail(const char* what, std::string_view input) {
  std::fprintf(stderr, "invariant broken: %s\ninput (%zu bytes):", what, input.size());
  for (unsigned char c : input.substr(0, 200)) std::fprintf(stderr, " %02x", c);
  std::fprintf(stderr, "\n");
  std::abort();
}

// A record the reader hands out holds what the dialogs accept.
void CheckRecord(const orifice::CaseRecord& r, std::string_view input) {
  const orifice::OrificeCase& c = r.inputs;
  if (!orifice::kTapTypeRange.Accepts(c.ITAP)) Fail("tap type out of range", input);
  if (!orifice::kMaterialCodeRange.Accepts(c.PipeMaterial) ||
      !orifice::kMaterialCodeRange.Accepts(c.OrificeMaterial)) {
    Fail("material out of range", input);
  }
  if (!orifice::kFlowUnitRange.Accepts(c.FlowUnit)) Fail("flow unit out of range", input);
  bool kl = c.FlowUnit == orifice::kKilolitresPerHour;
  float q_max = kl ? c.QnmaxKl : c.Qnmax, q_avg = kl ? c.QnavKl : c.Qnav;
  using orifice::IsAcceptedPositive;
  if (r.has_q_max && !IsAcceptedPositive(q_max)) Fail("q_max not positive", input);
  if (r.has_q_avg && !IsAcceptedPositive(q_avg)) Fail("q_avg not positive", input);
  if (r.has_dp && !IsAcceptedPositive(c.DP)) Fail("dp not positive", input);
  if (!IsAcceptedPositive(c.GAMMA1) || !IsAcceptedPositive(c.GAMMAn) || !IsAcceptedPositive(c.P1) ||
      !IsAcceptedPositive(c.IITA) || !IsAcceptedPositive(c.D20)) {
    Fail("a condition is not positive", input);
  }
  if (r.d20.has_value() ? (r.has_q_max == r.has_dp) : (!r.has_q_max || !r.has_dp || !r.has_q_avg)) {
    Fail("a case is neither sized nor rated", input);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  unsigned selector = data[0];
  std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  static constexpr orifice::CaseFormat kFormats[] = {orifice::CaseFormat::kCsv, orifice::CaseFormat::kJson,
                                                     orifice::CaseFormat::kJsonLines, orifice::CaseFormat::kCsv};
  static constexpr orifice::TextEncoding kEncodings[] = {orifice::TextEncoding::kDetect, orifice::TextEncoding::kUtf8,
                                                         orifice::TextEncoding::kCp932, orifice::TextEncoding::kDetect};
  orifice::CaseReaderOptions options{kFormats[selector & 3], kEncodings[(selector >> 2) & 3]};

  size_t lines = 1;
  for (char c : input) lines += c == '\n';

  orifice::FakeFileSystem files;
  files.standard_input = std::string(input);
  std::unique_ptr<orifice::InputFile> stream = files.StandardInput();
  orifice::CaseError error;
  auto reader = orifice::OpenCaseReader(*stream, options, &error);
  if (!reader) {
    if (error.message.empty()) Fail("a refused file without a message", input);
    if (error.line == 0 || error.line > lines) Fail("open error line outside the file", input);
    return 0;
  }
  size_t last_line = 0;
  // Every record takes at least one byte of the file, and the file ends once.
  for (size_t calls = 0;; ++calls) {
    if (calls > input.size() + 1) Fail("Next does not end", input);
    orifice::CaseRecord record;
    error = {};
    CaseReader::Status status = reader->Next(&record, &error);
    if (status == CaseReader::Status::kEnd) break;
    size_t line = status == CaseReader::Status::kRecord ? record.line : error.line;
    if (line == 0 || line > lines) Fail("a record line outside the file", input);
    if (line < last_line) Fail("record lines go back", input);
    last_line = line;
    if (status == CaseReader::Status::kError && error.message.empty()) Fail("an error without a message", input);
    if (status == CaseReader::Status::kRecord) CheckRecord(record, input);
  }
  orifice::CaseRecord record;
  if (reader->Next(&record, &error) != CaseReader::Status::kEnd) Fail("a record after the end", input);
  return 0;
}
