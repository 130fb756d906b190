// Fuzz target: a whole run of the calculator through the --utf8 console (and, when chosen,
// the UTF-8 printer), beside the same run on a raw Shift-JIS console that is typed the same
// lines in Shift-JIS. The layers convert at the device boundary and nowhere else, so the two
// runs must be one run seen through a converter.
//
// Input: one fault byte, then the bytes typed (UTF-8, or whatever a terminal sends).
//   bit 0: the printer cannot be opened        bit 1: the printer cannot be written
//   bit 2: those printer faults are transient (gone from the second opening on)
//   bit 3: the printer takes UTF-8 too (a deployment's printer encoding)
//   bits 5-7: 4..7 make the input unreadable after 0, 1, 2 or 5 lines; 0..3 never
//
// Invariants: both runs end the same way with the same exit status; what the UTF-8 run sends
// to the console, standard error, the printer and the command interpreter is exactly the raw
// run's bytes converted whole (the cursor-home after each clearing aside), however the
// writes cut the characters; and it is well-formed UTF-8 that keeps every column: each run of
// printable characters is as many terminal columns wide as the Shift-JIS bytes it came from.
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "case/orifice_case.h"
#include "console/io.h"
#include "fake_env.h"
#include "flow/program_flow.h"
#include "invariant.h"
#include "platform/encoding_bytes.h"
#include "platform/utf8_console.h"
#include "platform/utf8_printer.h"
#include "platform/utf8_transcode.h"

namespace {

using fuzz::Fail;
using fuzz::g_input;

// FakeEnv whose input becomes unreadable after a number of lines and whose printer faults
// can heal, as in the session fuzzer.
class FaultyEnv : public orifice::FakeEnv {
 public:
  explicit FaultyEnv(std::string input) : FakeEnv(std::move(input)) {}
  long unreadable_after = -1;
  bool transient_printer_faults = false;

  orifice::LineStatus ReadLine(orifice::InputLine* line) override {
    if (unreadable_after >= 0 && static_cast<long>(reads_) >= unreadable_after) input_unreadable = true;
    ++reads_;
    return FakeEnv::ReadLine(line);
  }
  std::unique_ptr<orifice::PrinterPort> OpenPrinter(std::string* error) override {
    if (transient_printer_faults && printer_opens >= 1) printer_open_fails = printer_write_fails = false;
    return FakeEnv::OpenPrinter(error);
  }

 private:
  size_t reads_ = 0;
};

struct Faults {
  bool open_fails, write_fails, transient, utf8_printer;
  long unreadable_after;
};

struct Run {
  std::string out, err, printer;
  std::vector<std::string> commands;
  bool stopped = false;
  int exit_status = 0;
};

// One run of the calculator on `env` as the console (already wrapped as it should be).
void RunOn(orifice::Env* env, Run* run) {
  orifice::OrificeCase c;
  orifice::Io io(env);
  orifice::RunStatus status = orifice::RunCalculator(io, c);
  if (status.going_on()) Fail("RunCalculator returned while the run goes on");
  run->stopped = status.stopped();
  run->exit_status = io.EndRun(status);
}

void Configure(const Faults& f, FaultyEnv* env) {
  env->printer_open_fails = f.open_fails;
  env->printer_write_fails = f.write_fails;
  env->transient_printer_faults = f.transient;
  env->unreadable_after = f.unreadable_after;
}

void Keep(const FaultyEnv& env, Run* run) {
  run->out = env.out;
  run->err = env.err;
  run->printer = env.printer;
  run->commands = env.commands;
}

// The typed lines in Shift-JIS, as the UTF-8 console hands them on: each line converted on
// its own, its line end kept.
std::string TypedInShiftJis(std::string_view utf8) {
  std::string sjis;
  size_t from = 0;
  while (from < utf8.size()) {
    size_t lf = utf8.find('\n', from);
    size_t stop = lf == std::string_view::npos ? utf8.size() : lf;
    size_t text_end = stop;
    if (lf != std::string_view::npos && text_end > from && utf8[text_end - 1] == '\r') --text_end;
    sjis += orifice::Utf8ToShiftJis(utf8.substr(from, text_end - from));
    sjis += utf8.substr(text_end, (lf == std::string_view::npos ? stop : lf + 1) - text_end);
    from = lf == std::string_view::npos ? utf8.size() : lf + 1;
  }
  return sjis;
}

// The raw console's bytes as the UTF-8 console shows them: converted whole, the cursor put
// home after each clearing of the screen.
std::string ShownInUtf8(std::string_view sjis) {
  std::string utf8 = orifice::ShiftJisToUtf8(sjis);
  std::string shown;
  for (size_t at = 0;;) {
    size_t clear = utf8.find("\x1b[2J", at);
    if (clear == std::string::npos) {
      shown.append(utf8, at);
      return shown;
    }
    shown.append(utf8, at, clear + 4 - at);
    shown += "\x1b[H";
    at = clear + 4;
  }
}

// The runs of printable characters between control bytes; with `drop_cursor_home`, the
// cursor-home sequences the UTF-8 console puts after each clearing left out.
std::vector<std::string> PrintableRuns(std::string_view bytes, bool drop_cursor_home) {
  std::vector<std::string> runs;
  std::string run;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (drop_cursor_home && i >= 4 && bytes.substr(i - 4, 7) == "\x1b[2J\x1b[H") {
      i += 2;
      continue;
    }
    auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x20 || b == 0x7F) {
      if (!run.empty()) runs.push_back(run);
      run.clear();
      continue;
    }
    run.push_back(bytes[i]);
  }
  if (!run.empty()) runs.push_back(run);
  return runs;
}

// The terminal columns of UTF-8 text under C.UTF-8; -1 for a character without a width.
long Columns(std::string_view utf8) {
  std::mbstate_t state{};
  long columns = 0;
  const char* at = utf8.data();
  const char* end = utf8.data() + utf8.size();
  while (at < end) {
    wchar_t wc = 0;
    size_t n = std::mbrtowc(&wc, at, static_cast<size_t>(end - at), &state);
    if (n == 0 || n > static_cast<size_t>(end - at)) return -1;
    int w = wcwidth(wc);
    if (w < 0) return -1;
    columns += w;
    at += n;
  }
  return columns;
}

// Every run of printable characters the UTF-8 device got is as wide as the Shift-JIS bytes
// it came from.
void CheckColumns(std::string_view utf8, std::string_view sjis, const char* device, bool console) {
  if (!orifice::IsValidUtf8(utf8)) Fail(std::string(device) + ": not well-formed UTF-8");
  const std::vector<std::string> shown = PrintableRuns(utf8, console);
  const std::vector<std::string> raw = PrintableRuns(sjis, false);
  if (shown.size() != raw.size()) Fail(std::string(device) + ": the control bytes differ");
  for (size_t i = 0; i < shown.size(); ++i) {
    if (Columns(shown[i]) != static_cast<long>(raw[i].size())) {
      Fail(std::string(device) + ": a run of " + std::to_string(raw[i].size()) + " bytes takes " +
           std::to_string(Columns(shown[i])) + " columns: " + shown[i]);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool locale = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
  if (!locale) Fail("no C.UTF-8 locale to measure columns with");
  if (size == 0) return 0;
  unsigned bits = data[0];
  std::string_view typed(reinterpret_cast<const char*>(data + 1), size - 1);
  g_input = typed;
  // A line longer than the console keeps is cut before the conversion in one run and after
  // it in the other: such lines are the console's own test, not this one's.
  for (size_t from = 0, lf; from <= typed.size(); from = lf + 1) {
    lf = typed.find('\n', from);
    if (lf == std::string_view::npos) lf = typed.size();
    if (lf - from > orifice::InputLine::kMaxKeptBytes / 2) return 0;
  }
  static constexpr long kUnreadableAfter[] = {-1, -1, -1, -1, 0, 1, 2, 5};
  const Faults faults{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0,
                      kUnreadableAfter[bits >> 5]};

  Run utf8_run, raw_run;
  {
    FaultyEnv base{std::string(typed)};
    Configure(faults, &base);
    {
      orifice::Utf8PrinterEnv printer(&base);
      orifice::Env* inner = faults.utf8_printer ? static_cast<orifice::Env*>(&printer) : &base;
      orifice::Utf8Console console(inner);
      RunOn(&console, &utf8_run);
    }  // the console's last pending byte goes out here
    Keep(base, &utf8_run);
  }
  {
    FaultyEnv base{TypedInShiftJis(typed)};
    Configure(faults, &base);
    RunOn(&base, &raw_run);
    Keep(base, &raw_run);
  }

  if (utf8_run.stopped != raw_run.stopped) Fail("the runs end differently");
  if (utf8_run.exit_status != raw_run.exit_status) Fail("the exit statuses differ");
  if (utf8_run.out != ShownInUtf8(raw_run.out)) Fail("console: not the raw bytes converted");
  if (utf8_run.err != orifice::ShiftJisToUtf8(raw_run.err)) Fail("stderr: not the raw bytes converted");
  const std::string printer = faults.utf8_printer ? orifice::ShiftJisToUtf8(raw_run.printer) : raw_run.printer;
  if (utf8_run.printer != printer) Fail("printer: not the raw bytes converted");
  if (utf8_run.commands.size() != raw_run.commands.size()) Fail("the commands differ in number");
  for (size_t i = 0; i < raw_run.commands.size(); ++i) {
    if (utf8_run.commands[i] !=
        orifice::ShiftJisToUtf8(raw_run.commands[i], orifice::ShiftJisDecoder::Columns::kPlain)) {
      Fail("command " + std::to_string(i + 1) + " is not the typed command");
    }
  }
  CheckColumns(utf8_run.out, raw_run.out, "console", true);
  if (faults.utf8_printer) CheckColumns(utf8_run.printer, raw_run.printer, "printer", false);
  return 0;
}
