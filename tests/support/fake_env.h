// An in-memory platform for tests: scripted standard input, captured output, a captured
// printer and command interpreter, and injectable faults.
#pragma once

#include <string>
#include <vector>

#include "platform/env.h"

namespace orifice {

class FakeEnv : public Env {
 public:
  explicit FakeEnv(std::string input = {}) : input_(std::move(input)) {}

  // Replaces the input not yet read.
  void SetInput(std::string input) {
    input_ = std::move(input);
    pos_ = 0;
  }

  // --- what the program sent
  std::string out;              // standard output, as flushed
  std::string err;              // standard error
  std::string printer;          // bytes delivered to the printer
  std::vector<std::string> commands;  // command lines run from pauses
  int printer_opens = 0;
  int printer_closes = 0;
  // Console bytes written but not yet flushed.
  const std::string& unflushed() const { return buffer_; }

  // --- faults
  bool printer_open_fails = false;
  bool printer_write_fails = false;
  bool printer_takes_jobs = false;   // behave as a spooler command: one job a delivery
  bool printer_close_fails = false;  // the spooler refuses the job
  bool input_unreadable = false;  // every read fails as a closed descriptor would
  long output_capacity = -1;      // bytes the console takes before it is lost; -1 unlimited
  // Bytes of input read so far (never past the current line's end).
  size_t input_consumed() const { return pos_; }

  LineStatus ReadLine(InputLine* line) override;
  void Write(std::string_view bytes) override;
  void Flush() override;
  bool OutputLost() const override { return lost_; }
  void WriteError(std::string_view bytes) override { err.append(bytes); }
  std::unique_ptr<PrinterPort> OpenPrinter(std::string* error) override;
  std::string PrinterName() const override { return "PRN"; }
  void RunCommand(const std::string& command_line) override;

 private:
  std::string input_;
  size_t pos_ = 0;
  std::string buffer_;
  bool lost_ = false;
};

}  // namespace orifice
