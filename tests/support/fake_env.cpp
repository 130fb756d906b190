#include "fake_env.h"

namespace orifice {
namespace {

class FakePrinter : public PrinterPort {
 public:
  explicit FakePrinter(FakeEnv* env) : env_(env) {}
  bool Write(std::string_view bytes, std::string* error) override {
    if (env_->printer_write_fails) {
      *error = "PRN: No space left on device";
      return false;
    }
    env_->printer.append(bytes);
    return true;
  }
  bool Close(std::string* error) override {
    ++env_->printer_closes;
    if (env_->printer_close_fails) {
      *error = "|lp: the command failed";
      return false;
    }
    return true;
  }
  bool TakesJobs() const override { return env_->printer_takes_jobs; }

 private:
  FakeEnv* env_;
};

}  // namespace

LineStatus FakeEnv::ReadLine(InputLine* line) {
  line->bytes.clear();
  line->last_byte = 0;
  if (input_unreadable) return LineStatus::kError;
  if (pos_ >= input_.size()) return LineStatus::kEnd;
  size_t newline = input_.find('\n', pos_);
  size_t end = newline == std::string::npos ? input_.size() : newline;
  size_t next = newline == std::string::npos ? input_.size() : newline + 1;
  // A CR right before the LF belongs to the line end.
  if (newline != std::string::npos && end > pos_ && input_[end - 1] == '\r') --end;
  std::string_view text(input_.data() + pos_, end - pos_);
  line->bytes.assign(text.substr(0, InputLine::kMaxKeptBytes));
  if (!text.empty()) line->last_byte = text.back();
  pos_ = next;
  return LineStatus::kLine;
}

void FakeEnv::Write(std::string_view bytes) {
  if (!lost_) buffer_.append(bytes);
}

void FakeEnv::Flush() {
  if (lost_) return;
  if (output_capacity >= 0 && static_cast<long>(out.size() + buffer_.size()) > output_capacity) {
    out.append(buffer_, 0, static_cast<size_t>(output_capacity) - out.size());
    lost_ = true;
  } else {
    out += buffer_;
  }
  buffer_.clear();
}

std::unique_ptr<PrinterPort> FakeEnv::OpenPrinter(std::string* error) {
  ++printer_opens;
  if (printer_open_fails) {
    *error = "PRN: Permission denied";
    return nullptr;
  }
  return std::make_unique<FakePrinter>(this);
}

void FakeEnv::RunCommand(const std::string& command_line) {
  Flush();
  commands.push_back(command_line);
}

}  // namespace orifice
