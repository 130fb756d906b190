// A printer that takes UTF-8 (a modern print spooler, a text file): the sheet's Shift-JIS
// bytes are converted on their way to the destination, with the same column-keeping rules as
// the UTF-8 console (platform/utf8_transcode.h). CR, LF, FF, BS and blanks pass unchanged.
#pragma once

#include <memory>
#include <string>

#include "platform/env.h"
#include "platform/utf8_transcode.h"

namespace orifice {

class Utf8Printer : public PrinterPort {
 public:
  explicit Utf8Printer(std::unique_ptr<PrinterPort> base) : base_(std::move(base)) {}
  bool Write(std::string_view bytes, std::string* error) override;
  // A lead byte still waiting for its trail byte is delivered as "?" first.
  bool Close(std::string* error) override;
  bool TakesJobs() const override { return base_->TakesJobs(); }

 private:
  std::unique_ptr<PrinterPort> base_;
  ShiftJisDecoder decoder_;
};

// An Env whose printer is a Utf8Printer around the printer of `base`; everything else is
// `base`'s. `base` must outlive it.
class Utf8PrinterEnv : public Env {
 public:
  explicit Utf8PrinterEnv(Env* base) : base_(base) {}

  LineStatus ReadLine(InputLine* line) override { return base_->ReadLine(line); }
  void Write(std::string_view bytes) override { base_->Write(bytes); }
  void Flush() override { base_->Flush(); }
  bool OutputLost() const override { return base_->OutputLost(); }
  void WriteError(std::string_view bytes) override { base_->WriteError(bytes); }
  std::unique_ptr<PrinterPort> OpenPrinter(std::string* error) override;
  std::string PrinterName() const override { return base_->PrinterName(); }
  void RunCommand(const std::string& command_line) override { base_->RunCommand(command_line); }

 private:
  Env* base_;
};

}  // namespace orifice
