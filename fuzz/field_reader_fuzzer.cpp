// Fuzz target: the reading of answer fields (BN,I2 / BN,F10.0 / BN,A20), alone and through
// Io::ReadFields on a scripted console, held against the reference reader.
//
// Input: one selector byte, then the answer bytes.
//   selector bits 0-1: 0 integer field, 1 real field, 2 text field, 3 whole reads through Io
//   bits 2-3: the implied decimals d of a real field; for Io, the layout
//   bit 4: the read has an error exit (Io)
//   bit 5: wider fields than the program's own (2, 10, 20 become 11, 30, 40)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "fake_env.h"
#include "fields/input_fields.h"
#include "console/io.h"
#include "reference_reader.h"

namespace {

using orifice::InputError;
using fuzzref::Outcome;

[[noreturn]] void Fail(const char* what, std::string_view input) {
  std::fprintf(stderr, "invariant broken: %s\ninput (%zu bytes):", what, input.size());
  for (unsigned char c : input.substr(0, 200)) std::fprintf(stderr, " %02x", c);
  std::fprintf(stderr, "\n");
  std::abort();
}

InputError Expected(Outcome o) {
  switch (o) {
    case Outcome::kOk: return InputError::kNone;
    case Outcome::kNotInteger: return InputError::kNotInteger;
    case Outcome::kIntegerOverflow: return InputError::kIntegerOverflow;
    case Outcome::kNotReal: return InputError::kNotReal;
    case Outcome::kRealOverflow: return InputError::kRealOverflow;
  }
  return InputError::kNone;
}

bool SameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void CheckInteger(std::string_view line, int w) {
  size_t pos = 0, ref_pos = 0;
  std::string_view field = orifice::TakeNumericField(line, &pos, w);
  std::string ref_field = fuzzref::CutNumericField(line, &ref_pos, w);
  if (field != ref_field || pos != ref_pos) Fail("integer field cut differently", line);
  int32_t value = 0x5A5A5A5A;
  InputError error = orifice::ParseIntegerField(field, &value);
  fuzzref::IntegerReading ref = fuzzref::ReadIntegerField(ref_field);
  if (error != Expected(ref.outcome)) Fail("integer error kinds differ", line);
  if (error == InputError::kNone && value != ref.value) Fail("integer values differ", line);
}

void CheckReal(std::string_view line, int w, int d) {
  size_t pos = 0, ref_pos = 0;
  std::string_view field = orifice::TakeNumericField(line, &pos, w);
  std::string ref_field = fuzzref::CutNumericField(line, &ref_pos, w);
  if (field != ref_field || pos != ref_pos) Fail("real field cut differently", line);
  float value = 12345.0f;
  InputError error = orifice::ParseRealField(field, d, &value);
  fuzzref::RealReading ref = fuzzref::ReadRealField(ref_field, d);
  if (error != Expected(ref.outcome)) Fail("real error kinds differ", line);
  if (error == InputError::kNone && !SameFloat(value, ref.value)) Fail("real values differ", line);
}

void CheckText(std::string_view line, int w) {
  size_t pos = 0, ref_pos = 0;
  std::string_view field = orifice::TakeTextField(line, &pos, w);
  std::string ref_field = fuzzref::CutTextField(line, &ref_pos, w);
  if (field != ref_field || pos != ref_pos) Fail("text field cut differently", line);
  orifice::Text20 text;
  orifice::StoreTextField(field, &text);
  if (text.view() != fuzzref::StoreText20(ref_field)) Fail("stored texts differ", line);
}

// The console's lines by the input rules: LF ends a line, a CR right before it belongs to the
// line end, a last line without LF is a line; no byte left, or a line ending in Ctrl-Z, is
// the end of the input.
struct RefLine {
  bool end = false;
  std::string text;
  size_t next = 0;
};
RefLine NextLine(std::string_view input, size_t from) {
  RefLine r;
  if (from >= input.size()) {
    r.end = true;
    r.next = from;
    return r;
  }
  size_t lf = input.find('\n', from);
  size_t stop = lf == std::string_view::npos ? input.size() : lf;
  r.next = lf == std::string_view::npos ? input.size() : lf + 1;
  r.text = std::string(input.substr(from, stop - from));
  if (lf != std::string_view::npos && !r.text.empty() && r.text.back() == '\r') r.text.pop_back();
  if (!r.text.empty() && r.text.back() == '\x1a') r.end = true;
  return r;
}

void CheckReads(std::string_view input, int layout_choice, bool error_exit) {
  static constexpr orifice::Layout kLayouts[] = {
      orifice::Layout("BN,I2"), orifice::Layout("BN,F10.0"), orifice::Layout("BN,A20"),
      orifice::Layout("BN,I2,F10.0,A20")};
  const orifice::Layout& layout = kLayouts[layout_choice];
  orifice::FakeEnv env{std::string(input)};
  orifice::Io io(&env);
  size_t ref_pos = 0;
  for (int read = 0;; ++read) {
    if (read > static_cast<int>(input.size()) + 1) Fail("more reads than lines", input);
    int32_t integer = -7;
    float real = -7.0f;
    orifice::Text20 text;
    orifice::FieldTarget targets[3];
    size_t count = 0;
    if (layout_choice == 0 || layout_choice == 3) targets[count++] = &integer;
    if (layout_choice == 1 || layout_choice == 3) targets[count++] = &real;
    if (layout_choice == 2 || layout_choice == 3) targets[count++] = &text;
    InputError error = io.ReadFields(layout, {targets, count}, error_exit);
    if (!env.out.empty() || !env.unflushed().empty()) Fail("a read at a closed line wrote to the console", input);
    if (env.input_consumed() > input.size()) Fail("read past the end of the input", input);

    RefLine line = NextLine(input, ref_pos);
    if (line.end) {
      if (error != InputError::kEndOfInput) Fail("end of input not reported", input);
      size_t consumed = env.input_consumed();
      if (io.ReadFields(layout, {targets, count}, error_exit) != InputError::kEndOfInput ||
          env.input_consumed() != consumed)
        Fail("the end of input is not final", input);
      return;
    }
    if (env.input_consumed() != line.next) Fail("a read took other than one line", input);
    ref_pos = line.next;

    // The reference reading of the same line, field after field.
    InputError expected = InputError::kNone;
    size_t pos = 0;
    int32_t ref_integer = 0;
    float ref_real = 0;
    std::string ref_text;
    if (count >= 1 && (layout_choice == 0 || layout_choice == 3)) {
      fuzzref::IntegerReading r = fuzzref::ReadIntegerField(fuzzref::CutNumericField(line.text, &pos, 2));
      expected = Expected(r.outcome);
      ref_integer = r.value;
    }
    if (expected == InputError::kNone && (layout_choice == 1 || layout_choice == 3)) {
      fuzzref::RealReading r = fuzzref::ReadRealField(fuzzref::CutNumericField(line.text, &pos, 10), 0);
      expected = Expected(r.outcome);
      ref_real = r.value;
    }
    if (expected == InputError::kNone && (layout_choice == 2 || layout_choice == 3))
      ref_text = fuzzref::StoreText20(fuzzref::CutTextField(line.text, &pos, 20));
    if (error != expected) Fail("the read's error kind differs from the reference", input);
    if (error != InputError::kNone) continue;
    if (io.console().lineOpen) Fail("a successful read left the line open", input);
    if ((layout_choice == 0 || layout_choice == 3) && integer != ref_integer) Fail("read integer differs", input);
    if ((layout_choice == 1 || layout_choice == 3) && !SameFloat(real, ref_real)) Fail("read real differs", input);
    if ((layout_choice == 2 || layout_choice == 3) && text.view() != ref_text) Fail("read text differs", input);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  unsigned selector = data[0];
  std::string_view answer(reinterpret_cast<const char*>(data + 1), size - 1);
  bool wide = selector & 0x20;
  int mode = selector & 3;
  int option = (selector >> 2) & 3;
  switch (mode) {
    case 0: CheckInteger(answer, wide ? 11 : 2); break;
    case 1: CheckReal(answer, wide ? 30 : 10, option); break;
    case 2: CheckText(answer, wide ? 40 : 20); break;
    case 3: CheckReads(answer, option, selector & 0x10); break;
  }
  return 0;
}
