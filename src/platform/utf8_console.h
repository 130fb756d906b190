// A console that speaks UTF-8 to the terminal while the program speaks Shift-JIS: an Env
// decorator that converts at the device boundary and nowhere else (the rules are in
// platform/utf8_transcode.h).
//
//   * ReadLine converts the typed line to Shift-JIS before any field is cut from it, so a
//     20-byte text still holds at most 20 Shift-JIS bytes.
//   * Write and WriteError convert on the way out; a double-byte character split across two
//     calls is joined again (each stream keeps its own pending lead byte).
//   * RunCommand hands the shell the command line in UTF-8, as it was typed.
//   * The printer is not the console: OpenPrinter and PrinterName pass through.
#pragma once

#include <memory>
#include <string>

#include "platform/env.h"
#include "platform/utf8_transcode.h"

namespace orifice {

class Utf8Console : public Env {
 public:
  // `base` must outlive this console.
  explicit Utf8Console(Env* base) : base_(base) {}
  // A lead byte still waiting for its trail byte goes out as "?".
  ~Utf8Console() override;

  LineStatus ReadLine(InputLine* line) override;
  void Write(std::string_view bytes) override;
  void Flush() override { base_->Flush(); }
  bool OutputLost() const override { return base_->OutputLost(); }
  void WriteError(std::string_view bytes) override;
  std::unique_ptr<PrinterPort> OpenPrinter(std::string* error) override { return base_->OpenPrinter(error); }
  std::string PrinterName() const override { return base_->PrinterName(); }
  void RunCommand(const std::string& command_line) override;

 private:
  Env* base_;
  ShiftJisDecoder out_;
  ShiftJisDecoder err_;
};

}  // namespace orifice
