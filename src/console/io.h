// The console and printer conventions of the whole program: records sent through layouts,
// list-directed records, answers read as fixed-width fields, pause, stop and the end of the
// run. Every screen, prompt, read and sheet line passes through one Io.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "case/orifice_case.h"
#include "console/record_device.h"
#include "console/run_status.h"
#include "fields/input_fields.h"
#include "fields/layout.h"
#include "fields/record_format.h"
#include "platform/byte_sink.h"
#include "platform/env.h"

namespace orifice {

class Io {
 public:
  explicit Io(Env* env);
  ~Io();
  Io(const Io&) = delete;
  Io& operator=(const Io&) = delete;

  // The device of unit 0 (the console) or 6 (the printer, once connected). What the printer
  // device is sent waits for CommitPrinter.
  RecordDevice& Unit(int32_t unit);

  // Writes the records that `layout` produces with `values` (one output statement) to `unit`.
  void WriteRecords(int32_t unit, const Layout& layout, std::initializer_list<FieldValue> values = {}) {
    Unit(unit).WriteRecords(layout, values);
  }
  // Writes one list-directed record: a blank carriage control and the texts one after the other.
  void WriteList(int32_t unit, std::initializer_list<std::string_view> texts = {}) {
    Unit(unit).WriteList(texts);
  }
  // ESC "[2J" as one list-directed console record.
  void ClearScreen();

  // Reads one console line into the fields of `layout`. Returns kNone on success, the
  // console's line then closed (lineOpen false); any failure (lost output, unreadable or
  // ended input, a field that does not convert) is returned with lineOpen left as it was. The
  // read never ends the run itself: a caller without an error exit hands the failure up as
  // RunStatus::Failed (as the three reads below do), one with an error exit (`error_exit`
  // true) takes its error branch. `error_exit` names which of the two the caller is; the read
  // is the same either way.
  InputError ReadFields(const Layout& layout, std::span<const FieldTarget> targets, bool error_exit);
  // The three reads of the program: BN,I2 / BN,F10.0 / BN,A20, without an error exit.
  RunStatus ReadInteger(int32_t* value);
  RunStatus ReadReal(float* value);
  RunStatus ReadText(Text20* value);

  // The pause: the standard pause prompt, or `text`; one answer line; an answer of two or more
  // characters runs as a command. Changes neither lineOpen nor continued. Ends the run only
  // when the console output is lost; the end of the input continues the run.
  RunStatus PauseRun();
  RunStatus PauseRun(std::string_view text);

  // "Stop - Program terminated." Returns RunStatus::Stopped for the caller to hand up.
  RunStatus StopRun();

  // Connects unit 6 to the printer; a unit already connected is left as it is.
  void ConnectPrinter(int32_t unit);
  bool printer_connected() const { return printer_connected_; }

  // The printer collects the bytes of one sheet; CommitPrinter delivers them to the
  // destination (to a spooler command as one job, whose exit status must be 0). When the
  // destination cannot be opened or written, the printer's line state returns to what it was
  // at the last commit and *error says why.
  bool CommitPrinter(std::string* error);

  // The end of the run, the one place where it ends: the input error report (for a failed
  // status), CR LF to every device whose line is open, the printer delivered and the console
  // flushed. Returns the exit status: 0 after the stop, 1 after an input error or a lost console.
  int EndRun(RunStatus status);

  const RecordDevice& console() const { return console_; }
  const RecordDevice& printer() const { return printer_; }
  Env& env() { return *env_; }

 private:
  // The console's bytes go straight to the Env's standard output.
  class ConsoleSink : public ByteSink {
   public:
    explicit ConsoleSink(Env* env) : env_(env) {}
    void Append(std::string_view bytes) override { env_->Write(bytes); }

   private:
    Env* env_;
  };
  struct LineState {
    bool lineOpen = false;
    bool continued = false;
  };

  RunStatus Pause(std::string_view text);

  Env* env_;
  ConsoleSink console_sink_;
  RecordDevice console_;
  MemorySink printer_pending_;  // bytes of the sheet not yet delivered
  RecordDevice printer_;
  bool printer_connected_ = false;
  LineState printer_committed_;  // the printer's state at the last delivery
  std::unique_ptr<PrinterPort> printer_port_;
  bool printer_takes_jobs_ = false;  // the destination is a spooler: one job a sheet
  bool input_ended_ = false;   // sticky end of input
  bool input_failed_ = false;  // sticky unreadable input
};

}  // namespace orifice
