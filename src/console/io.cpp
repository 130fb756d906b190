#include "console/io.h"

#include <cassert>
#include <string>

#include "fields/input_fields.h"
#include "fields/output_fields.h"

namespace orifice {
namespace {

constexpr char kStandardPausePrompt[] =
    "Pause - Please enter a blank line (to continue) or a DOS command.";
constexpr size_t kPauseAnswerLength = 128;
constexpr char kEndOfFileCharacter = 26;  // Ctrl-Z

}  // namespace

Io::Io(Env* env)
    : env_(env), console_sink_(env), console_(&console_sink_), printer_(&printer_pending_) {}
Io::~Io() = default;

RecordDevice& Io::Unit(int32_t unit) {
  assert(unit == kConsoleUnit || (unit == kPrinterUnit && printer_connected_));
  return unit == kPrinterUnit ? printer_ : console_;
}

void Io::ClearScreen() { orifice::ClearScreen(console_); }

InputError Io::ReadFields(const Layout& layout, std::span<const FieldTarget> targets, bool error_exit) {
  (void)error_exit;  // a failed read leaves the line state alone either way
  if (console_.lineOpen && !console_.continued) env_->Write("\r\n");
  console_.continued = false;
  env_->Flush();
  if (env_->OutputLost()) return InputError::kOutputLost;
  if (input_failed_) return InputError::kUnreadable;
  if (input_ended_) return InputError::kEndOfInput;

  InputLine line;
  switch (env_->ReadLine(&line)) {
    case LineStatus::kEnd:
      input_ended_ = true;
      return InputError::kEndOfInput;
    case LineStatus::kError:
      input_failed_ = true;
      return InputError::kUnreadable;
    case LineStatus::kLine:
      break;
  }
  if (line.last_byte == kEndOfFileCharacter) {
    input_ended_ = true;
    return InputError::kEndOfInput;
  }

  InputError error = ReadFieldsFromLine(layout, line.bytes, targets);
  if (error != InputError::kNone) return error;
  console_.lineOpen = false;
  return InputError::kNone;
}

RunStatus Io::ReadInteger(int32_t* value) {
  FieldTarget target = value;
  InputError error = ReadFields(Layout("BN,I2"), {&target, 1}, false);
  return error == InputError::kNone ? RunStatus::GoOn() : RunStatus::Failed(error);
}

RunStatus Io::ReadReal(float* value) {
  FieldTarget target = value;
  InputError error = ReadFields(Layout("BN,F10.0"), {&target, 1}, false);
  return error == InputError::kNone ? RunStatus::GoOn() : RunStatus::Failed(error);
}

RunStatus Io::ReadText(Text20* value) {
  FieldTarget target = value;
  InputError error = ReadFields(Layout("BN,A20"), {&target, 1}, false);
  return error == InputError::kNone ? RunStatus::GoOn() : RunStatus::Failed(error);
}

RunStatus Io::PauseRun() { return Pause(kStandardPausePrompt); }
RunStatus Io::PauseRun(std::string_view text) { return Pause(text); }

RunStatus Io::Pause(std::string_view text) {
  // The pause text is not a record: no carriage control, and the line state stays as it was.
  if (console_.lineOpen) env_->Write("\r\n");
  env_->Write(text);
  env_->Write("\r\n");
  env_->Flush();
  if (env_->OutputLost()) return RunStatus::Failed(InputError::kOutputLost);
  if (input_ended_ || input_failed_) return RunStatus::GoOn();

  InputLine line;
  switch (env_->ReadLine(&line)) {
    case LineStatus::kEnd:
      input_ended_ = true;
      return RunStatus::GoOn();
    case LineStatus::kError:
      input_failed_ = true;
      return RunStatus::GoOn();
    case LineStatus::kLine:
      break;
  }
  if (line.last_byte == kEndOfFileCharacter) {
    input_ended_ = true;
    return RunStatus::GoOn();
  }
  std::string answer = line.bytes.substr(0, kPauseAnswerLength);
  while (!answer.empty() && (answer.back() == ' ' || answer.back() == '\t')) answer.pop_back();
  if (answer.size() >= 2) {
    env_->RunCommand(answer);
    if (env_->OutputLost()) return RunStatus::Failed(InputError::kOutputLost);
  }
  return RunStatus::GoOn();
}

RunStatus Io::StopRun() {
  if (console_.lineOpen) env_->Write("\r\n");
  env_->Write("Stop - Program terminated.\r\n");
  return RunStatus::Stopped();
}

void Io::ConnectPrinter(int32_t unit) {
  assert(unit == kPrinterUnit);
  (void)unit;
  if (printer_connected_) return;
  printer_connected_ = true;
  printer_.lineOpen = printer_.continued = false;
  printer_committed_ = LineState{};
}

bool Io::CommitPrinter(std::string* error) {
  if (!printer_connected_ || printer_pending_.bytes.empty()) return true;
  bool delivered = false;
  if (!printer_port_) printer_port_ = env_->OpenPrinter(error);
  if (printer_port_) {
    printer_takes_jobs_ = printer_port_->TakesJobs();
    delivered = printer_port_->Write(printer_pending_.bytes, error);
    // A spooler job is closed at once, so that the sheet prints now and a command that
    // refuses it is known while the sheet can still go to the screen.
    if (delivered && printer_takes_jobs_) delivered = printer_port_->Close(error);
    if (!delivered || printer_takes_jobs_) printer_port_.reset();
  }
  printer_pending_.bytes.clear();
  if (delivered) {
    printer_committed_ = {printer_.lineOpen, printer_.continued};
  } else {
    printer_.lineOpen = printer_committed_.lineOpen;
    printer_.continued = printer_committed_.continued;
  }
  return delivered;
}

int Io::EndRun(RunStatus status) {
  InputError error = status.error();
  if (!status.going_on() && !status.stopped() && error != InputError::kOutputLost) {
    std::string report = "\r\nrun-time error ";
    report += InputErrorCode(error);
    report += ": READ(CON)\r\n- ";
    report += InputErrorDescription(error);
    report += "\r\n";
    env_->WriteError(report);
  }
  console_.EndLine();
  // The printer's last line end; a spooler would print it as a blank page of its own, so a
  // spooler command does not get it.
  if (printer_connected_ && !printer_takes_jobs_) printer_.EndLine();
  std::string printer_error;
  CommitPrinter(&printer_error);
  if (printer_port_) printer_port_->Close(&printer_error);
  printer_port_.reset();
  env_->Flush();
  // A stop whose last bytes could not be delivered (closed pipe) has not ended well either.
  return status.stopped() && !env_->OutputLost() ? 0 : 1;
}

}  // namespace orifice
