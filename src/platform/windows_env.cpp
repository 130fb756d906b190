#include "platform/windows_env.h"

#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <windows.h>

#include <string_view>

#include "platform/console_text.h"
#include "platform/descriptor_io.h"
#include "platform/utf8_transcode.h"
#include "platform/windows_console.h"
#include "platform/windows_text.h"

namespace orifice {
namespace {

constexpr UINT kShiftJisCodePage = 932;

// "|command": the command's standard input, through cmd.exe (_wpopen).
class CommandPrinter : public PrinterPort {
 public:
  CommandPrinter(FILE* pipe, std::string name) : pipe_(pipe), name_(std::move(name)) {}
  ~CommandPrinter() override {
    std::string ignored;
    Close(&ignored);
  }
  bool Write(std::string_view bytes, std::string* error) override {
    if (fwrite(bytes.data(), 1, bytes.size(), pipe_) == bytes.size() && fflush(pipe_) == 0) {
      return true;
    }
    *error = name_ + ": " + strerror(errno);
    return false;
  }
  bool Close(std::string* error) override {
    if (pipe_ == nullptr) return true;
    int status = _pclose(pipe_);
    pipe_ = nullptr;
    if (status == 0) return true;
    *error = name_ + ": the command failed";
    return false;
  }
  bool TakesJobs() const override { return true; }

 private:
  FILE* pipe_;
  std::string name_;
};

class WindowsEnv : public Env {
 public:
  WindowsEnv(std::string printer, ConsoleEncoding encoding)
      : printer_(std::move(printer)), encoding_(encoding), typed_(encoding) {
    // The program keeps its own line ends and end-of-file rule.
    UseBinaryStandardStreams();
    console_in_ = IsConsoleStream(0);
    const TextEncoding bytes =
        encoding_ == ConsoleEncoding::kUtf8 ? TextEncoding::kUtf8 : TextEncoding::kCp932;
    if (IsConsoleStream(1)) {
      saved_code_page_ = GetConsoleOutputCP();
      SetConsoleOutputCP(encoding_ == ConsoleEncoding::kUtf8 ? CP_UTF8 : kShiftJisCodePage);
      const bool escapes = EnableConsoleEscapes(1, &saved_mode_);
      out_screen_ = NewConsoleScreen(1);
      out_text_ = std::make_unique<ConsoleText>(out_screen_.get(), bytes, escapes);
    }
    if (IsConsoleStream(2)) {
      err_screen_ = NewConsoleScreen(2);
      err_text_ = std::make_unique<ConsoleText>(err_screen_.get(), bytes, false);
    }
  }
  ~WindowsEnv() override {
    Flush();
    if (out_text_) {
      if (!lost_) out_text_->Finish();
      RestoreConsoleMode(1, saved_mode_);
      SetConsoleOutputCP(saved_code_page_);
    }
    if (err_text_) err_text_->Finish();
  }

  LineStatus ReadLine(InputLine* line) override {
    return ReadLineFrom([this](char* c) { return NextByte(c); }, line);
  }

  void Write(std::string_view bytes) override {
    if (!out_text_) {
      streams_.Write(bytes);
      return;
    }
    if (lost_) return;
    pending_.append(bytes);
    if (pending_.size() >= 1 << 16) Flush();
  }

  void Flush() override {
    if (!out_text_) {
      streams_.Flush();
      return;
    }
    if (!lost_ && !pending_.empty() && !out_text_->Write(pending_)) lost_ = true;
    pending_.clear();
  }

  bool OutputLost() const override { return out_text_ ? lost_ : streams_.OutputLost(); }

  void WriteError(std::string_view bytes) override {
    if (err_text_) {
      err_text_->Write(bytes);
    } else {
      streams_.WriteError(bytes);
    }
  }

  std::unique_ptr<PrinterPort> OpenPrinter(std::string* error) override {
    if (!printer_.empty() && printer_[0] == '|') {
      FILE* pipe = _wpopen(WideFromShiftJis(printer_.substr(1)).c_str(), L"wb");
      if (pipe == nullptr) {
        *error = PrinterName() + ": the command cannot be started";
        return nullptr;
      }
      return std::make_unique<CommandPrinter>(pipe, PrinterName());
    }
    int fd = ::_wopen(WideFromShiftJis(printer_).c_str(),
                      _O_WRONLY | _O_APPEND | _O_CREAT | _O_BINARY | _O_NOINHERIT,
                      _S_IREAD | _S_IWRITE);
    if (fd < 0) {
      *error = printer_ + ": " + strerror(errno);
      return nullptr;
    }
    return NewDescriptorPrinter(fd, printer_);
  }

  std::string PrinterName() const override { return printer_; }

  void RunCommand(const std::string& command_line) override {
    Flush();
    // The typed command in the console's encoding, to cmd.exe /c (_wsystem starts the
    // command interpreter of COMSPEC, cmd.exe) as Unicode, so no code page stands between.
    std::wstring wide = encoding_ == ConsoleEncoding::kUtf8 ? WideFromUtf8(command_line)
                                                            : WideFromShiftJis(command_line);
    _flushall();
    _wsystem(wide.c_str());
  }

 private:
  // The next input byte: 1 with *c, 0 at the end of the input, -1 when it cannot be read.
  int NextByte(char* c) {
    if (!console_in_) {
      // One byte at a time: nothing past the line end is taken from a pipe, so a command run
      // from a pause reads the rest of the input.
      while (true) {
        int n = ::_read(0, c, 1);
        if (n < 0 && errno == EINTR) continue;
        return n < 0 ? -1 : n;
      }
    }
    char byte;
    while (!typed_.Next(&byte)) {
      wchar_t wide[1024];
      DWORD units = 0;
      if (!ReadConsoleW(GetStdHandle(STD_INPUT_HANDLE), wide, 1024, &units, nullptr)) return -1;
      if (units == 0) return 0;
      typed_.Add(std::u16string_view(reinterpret_cast<const char16_t*>(wide), units));
    }
    *c = byte;
    return 1;
  }

  std::string printer_;
  ConsoleEncoding encoding_;
  bool console_in_ = false;
  UINT saved_code_page_ = 0;
  unsigned long saved_mode_ = 0;
  TypedConsoleText typed_;  // console input read but not yet handed on
  StandardStreams streams_;  // standard output and error that are not a console
  // A console's standard output: the bytes since the last flush, shown through out_text_.
  std::unique_ptr<ConsoleScreen> out_screen_;
  std::unique_ptr<ConsoleText> out_text_;
  std::string pending_;
  bool lost_ = false;
  std::unique_ptr<ConsoleScreen> err_screen_;
  std::unique_ptr<ConsoleText> err_text_;
};

}  // namespace

void UseBinaryStandardStreams() {
  _setmode(0, _O_BINARY);
  _setmode(1, _O_BINARY);
  _setmode(2, _O_BINARY);
}

std::string TypedText(std::u16string_view typed, ConsoleEncoding encoding) {
  std::string utf8;
  for (size_t i = 0; i < typed.size(); ++i) {
    char32_t c = typed[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < typed.size() && typed[i + 1] >= 0xDC00 &&
        typed[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (typed[++i] - 0xDC00);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      // An unpaired surrogate: malformed UTF-8 on purpose, so that it becomes the substitute.
      utf8.push_back('\xFF');
      continue;
    }
    if (c < 0x80) {
      utf8.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      utf8.push_back(static_cast<char>(0xC0 | (c >> 6)));
      utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      utf8.push_back(static_cast<char>(0xE0 | (c >> 12)));
      utf8.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      utf8.push_back(static_cast<char>(0xF0 | (c >> 18)));
      utf8.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      utf8.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return encoding == ConsoleEncoding::kUtf8 ? utf8 : Utf8ToShiftJis(utf8);
}

void TypedConsoleText::Add(std::u16string_view piece) {
  std::u16string text = std::move(held_);
  held_.clear();
  text.append(piece);
  // A high surrogate at the end of a piece is the first half of a character cut by the read.
  if (!text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF) {
    held_ = text.substr(text.size() - 1);
    text.pop_back();
  }
  if (at_ == pending_.size()) {
    pending_.clear();
    at_ = 0;
  }
  pending_ += TypedText(text, encoding_);
}

bool TypedConsoleText::Next(char* byte) {
  if (at_ == pending_.size()) return false;
  *byte = pending_[at_++];
  return true;
}

std::unique_ptr<Env> NewWindowsEnv(std::string printer, ConsoleEncoding encoding) {
  return std::make_unique<WindowsEnv>(std::move(printer), encoding);
}

}  // namespace orifice
