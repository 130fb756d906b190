#include "console/io.h"

#include <cassert>
#include <string>

#include "console/input_fields.h"
#include "console/output_fields.h"

namespace orifice {
namespace {

constexpr char kStandardPausePrompt[] =
    "Pause - Please enter a blank line (to continue) or a DOS command.";
constexpr size_t kPauseAnswerLength = 128;
constexpr char kEndOfFileCharacter = 26;  // Ctrl-Z

void AppendLiteral(const LayoutItem& item, std::string* record) {
  if (!item.doubled_quotes) {
    record->append(item.text);
    return;
  }
  for (size_t i = 0; i < item.text.size(); ++i) {
    record->push_back(item.text[i]);
    if (item.text[i] == '\'') ++i;  // '' stands for one quote
  }
}

std::string FormatField(const LayoutItem& item, const FieldValue& value) {
  if (auto* real = std::get_if<float>(&value.value)) return FormatReal(*real, item.width, item.decimals);
  if (auto* integer = std::get_if<int32_t>(&value.value)) return FormatInteger(*integer, item.width);
  std::string_view text = std::get<std::string_view>(value.value);
  return FormatText(text, item.width == 0 ? static_cast<int>(text.size()) : item.width);
}

}  // namespace

Io::Io(Env* env) : env_(env) {}
Io::~Io() = default;

RecordDevice& Io::Device(int32_t unit) {
  assert(unit == kConsoleUnit || (unit == kPrinterUnit && printer_connected_));
  return unit == kPrinterUnit ? printer_ : console_;
}

void Io::Send(int32_t unit, std::string_view record, bool prompt) {
  if (unit == kPrinterUnit) {
    SendRecord(&Device(unit), record, prompt, &printer_pending_);
    return;
  }
  std::string bytes;
  SendRecord(&console_, record, prompt, &bytes);
  env_->Write(bytes);
}

void Io::WriteRecords(int32_t unit, const Layout& layout, std::initializer_list<FieldValue> values) {
  std::string record;
  size_t pending_blanks = 0;  // nX not yet sent: blanks at the end of a record are not sent
  const FieldValue* next_value = values.begin();
  for (const LayoutItem& item : layout) {
    if (item.is_field() && next_value == values.end()) break;
    switch (item.kind) {
      case LayoutItem::kBlanks:
        pending_blanks += item.width;
        break;
      case LayoutItem::kText:
        record.append(pending_blanks, ' ');
        pending_blanks = 0;
        AppendLiteral(item, &record);
        break;
      case LayoutItem::kInteger:
      case LayoutItem::kReal:
      case LayoutItem::kAlpha:
        record.append(pending_blanks, ' ');
        pending_blanks = 0;
        record += FormatField(item, *next_value++);
        break;
      case LayoutItem::kNextRecord:
        Send(unit, record, false);
        record.clear();
        pending_blanks = 0;
        break;
      case LayoutItem::kPrompt:
      case LayoutItem::kBlankNull:
        break;
    }
  }
  Send(unit, record, layout.is_prompt());
}

void Io::WriteList(int32_t unit, std::initializer_list<std::string_view> texts) {
  std::string record = " ";
  for (std::string_view text : texts) record.append(text);
  Send(unit, record, false);
}

void Io::ClearScreen() { WriteList(kConsoleUnit, {"\x1b", "[2J"}); }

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

  // Convert every field first, store only when the whole line has been read.
  struct Converted {
    int32_t integer = 0;
    float real = 0;
    Text20 text;
  };
  Converted converted[Layout::kMaxItems];
  std::string_view bytes = line.bytes;
  size_t pos = 0;
  size_t field = 0;
  for (const LayoutItem& item : layout) {
    if (!item.is_field()) continue;
    if (field == targets.size()) break;
    Converted& c = converted[field];
    InputError error = InputError::kNone;
    if (item.kind == LayoutItem::kInteger) {
      error = ParseIntegerField(TakeNumericField(bytes, &pos, item.width), &c.integer);
    } else if (item.kind == LayoutItem::kReal) {
      error = ParseRealField(TakeNumericField(bytes, &pos, item.width), item.decimals, &c.real);
    } else {
      StoreTextField(TakeTextField(bytes, &pos, item.width), &c.text);
    }
    if (error != InputError::kNone) return error;
    ++field;
  }
  for (size_t i = 0; i < field; ++i) {
    const FieldTarget& target = targets[i];
    if (auto* integer = std::get_if<int32_t*>(&target)) **integer = converted[i].integer;
    else if (auto* real = std::get_if<float*>(&target)) **real = converted[i].real;
    else *std::get<Text20*>(target) = converted[i].text;
  }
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
  printer_ = RecordDevice{};
  printer_committed_ = printer_;
}

bool Io::CommitPrinter(std::string* error) {
  if (!printer_connected_ || printer_pending_.empty()) return true;
  bool delivered = false;
  if (!printer_port_) printer_port_ = env_->OpenPrinter(error);
  if (printer_port_) {
    printer_takes_jobs_ = printer_port_->TakesJobs();
    delivered = printer_port_->Write(printer_pending_, error);
    // A spooler job is closed at once, so that the sheet prints now and a command that
    // refuses it is known while the sheet can still go to the screen.
    if (delivered && printer_takes_jobs_) delivered = printer_port_->Close(error);
    if (!delivered || printer_takes_jobs_) printer_port_.reset();
  }
  printer_pending_.clear();
  if (delivered) {
    printer_committed_ = printer_;
  } else {
    printer_ = printer_committed_;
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
  if (console_.lineOpen) env_->Write("\r\n");
  // The printer's last line end; a spooler would print it as a blank page of its own, so a
  // spooler command does not get it.
  if (printer_connected_ && printer_.lineOpen && !printer_takes_jobs_) printer_pending_ += "\r\n";
  std::string printer_error;
  CommitPrinter(&printer_error);
  if (printer_port_) printer_port_->Close(&printer_error);
  printer_port_.reset();
  env_->Flush();
  // A stop whose last bytes could not be delivered (closed pipe) has not ended well either.
  return status.stopped() && !env_->OutputLost() ? 0 : 1;
}

}  // namespace orifice
