// Fuzz target: a whole run of the calculator, in-process, on a scripted console.
//
// Input: one fault byte, then the bytes of standard input.
//   bit 0: the printer cannot be opened        bit 1: the printer cannot be written
//   bit 2: those printer faults are transient (gone from the second opening on)
//   bits 3-4: console capacity: unlimited, 0, 200 or 2000 bytes, then the output is lost
//   bits 5-7: 4..7 make the input unreadable after 0, 1, 2 or 5 lines; 0..3 never
//
// Invariants: the run ends (stop or failed read) within a number of reads and flushes bound
// by the number of input lines; it never reads past its input; the console and the printer
// receive only well-formed records; the error report and the exit status agree with how
// the run ended.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "case/orifice_case.h"
#include "fake_env.h"
#include "console/io.h"
#include "flow/program_flow.h"
#include "invariant.h"
#include "record_rules.h"

namespace {

using fuzz::Fail;
using fuzz::g_input;

// FakeEnv that counts reads and flushes, stops an endless loop the moment it passes its
// bound, makes the input unreadable after a number of lines and can heal printer faults.
class CountingEnv : public orifice::FakeEnv {
 public:
  CountingEnv(std::string input, size_t lines) : FakeEnv(std::move(input)), lines_(lines) {}

  long unreadable_after = -1;
  bool transient_printer_faults = false;
  size_t reads = 0;
  size_t flushes = 0;

  orifice::LineStatus ReadLine(orifice::InputLine* line) override {
    if (unreadable_after >= 0 && static_cast<long>(reads) >= unreadable_after) input_unreadable = true;
    ++reads;
    if (reads > lines_ + 1) Fail("more reads than input lines");
    return FakeEnv::ReadLine(line);
  }
  void Flush() override {
    // Every read and every pause flushes once; at most two pauses come between reads.
    if (++flushes > 4 * (lines_ + 2) + 16) Fail("endless loop: flushes without end of run");
    FakeEnv::Flush();
  }
  std::unique_ptr<orifice::PrinterPort> OpenPrinter(std::string* error) override {
    if (transient_printer_faults && printer_opens >= 1) printer_open_fails = printer_write_fails = false;
    return FakeEnv::OpenPrinter(error);
  }

 private:
  size_t lines_;
};

// The texts that answers can put on the sheet: the first 20 bytes of each line, padded with
// blanks to 20 as an A20 field prints them. Only lines holding control bytes matter to the
// record rules.
std::vector<std::string> EchoableTexts(std::string_view input) {
  std::vector<std::string> texts;
  size_t from = 0;
  while (from < input.size()) {
    size_t lf = input.find('\n', from);
    size_t stop = lf == std::string_view::npos ? input.size() : lf;
    std::string_view line = input.substr(from, stop - from);
    if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = line.substr(0, 20);
    bool control = false;
    for (unsigned char c : line) control = control || c < 0x20 || c == 0x7f;
    if (control) {
      texts.emplace_back(line);
      texts.back().resize(20, ' ');
    }
    from = lf == std::string_view::npos ? input.size() : lf + 1;
  }
  return texts;
}

size_t CountLines(std::string_view input) {
  size_t lines = 0;
  for (char c : input) lines += c == '\n';
  if (!input.empty() && input.back() != '\n') ++lines;
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  unsigned faults = data[0];
  std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  g_input = input;

  CountingEnv env{std::string(input), CountLines(input)};
  env.printer_open_fails = faults & 1;
  env.printer_write_fails = faults & 2;
  env.transient_printer_faults = faults & 4;
  static constexpr long kCapacity[] = {-1, 0, 200, 2000};
  env.output_capacity = kCapacity[(faults >> 3) & 3];
  static constexpr long kUnreadableAfter[] = {-1, -1, -1, -1, 0, 1, 2, 5};
  env.unreadable_after = kUnreadableAfter[faults >> 5];

  orifice::OrificeCase c;
  orifice::Io io(&env);
  orifice::RunStatus status = orifice::RunCalculator(io, c);
  if (status.going_on()) Fail("RunCalculator returned while the run goes on");
  int exit_status = io.EndRun(status);

  if (env.input_consumed() > input.size()) Fail("read past the end of the input");
  if (!env.unflushed().empty() && !env.OutputLost()) Fail("console bytes left unflushed");

  std::vector<std::string> echoed = EchoableTexts(input);
  if (std::string why = fuzzrules::CheckDeviceBytes(env.out, echoed, env.OutputLost()); !why.empty()) Fail("console: " + why);
  if (std::string why = fuzzrules::CheckDeviceBytes(env.printer, echoed); !why.empty()) Fail("printer: " + why);
  if (std::string why = fuzzrules::CheckErrorReport(env.err); !why.empty()) Fail("stderr: " + why);

  bool lost = env.OutputLost();
  if (status.stopped()) {
    if (exit_status != (lost ? 1 : 0)) Fail("wrong exit status after the stop");
    if (!env.err.empty()) Fail("an error report after the stop");
    std::string_view stop = "Stop - Program terminated.\r\n";
    if (!lost && (env.out.size() < stop.size() || env.out.substr(env.out.size() - stop.size()) != stop))
      Fail("the stop message does not end the console output");
  } else {
    if (exit_status != 1) Fail("a failed run did not exit with 1");
    bool quiet = status.error() == orifice::InputError::kOutputLost;
    if (quiet != env.err.empty()) Fail("error report and the way the run ended disagree");
    if (quiet && !lost) Fail("output lost reported but the console takes bytes");
  }
  if (!lost) {
    if (env.out.substr(0, 4) != "\x1b[2J") Fail("the run does not begin by clearing the screen");
    if (env.out.size() < 2 || env.out.substr(env.out.size() - 2) != "\r\n")
      Fail("the run does not leave the console on a new line");
  }
  if (!env.printer.empty()) {
    // The first delivered sheet begins with its "0" record on a closed line; the end of the
    // run closes the printer's line.
    if (env.printer.substr(0, 2) != "\r\n") Fail("printer output does not begin with CR LF");
    if (env.printer.substr(env.printer.size() - 2) != "\r\n") Fail("printer line not ended");
    if (env.printer_opens == 0) Fail("printer bytes without an opening");
  }
  if ((env.printer_open_fails || env.printer_write_fails) && !env.transient_printer_faults && !env.printer.empty())
    Fail("a failing printer received bytes");
  return 0;
}
