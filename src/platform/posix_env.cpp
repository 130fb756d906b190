#include "platform/posix_env.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string_view>

#include "platform/descriptor_io.h"
#include "platform/posix_child.h"

namespace orifice {
namespace {

// Starts /bin/sh -c command_line with its standard input from `stdin_fd` (or inherited when
// -1). Returns the child's pid, or -1.
pid_t SpawnShell(const std::string& command_line, int stdin_fd, int close_fd) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (stdin_fd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, stdin_fd, 0);
    posix_spawn_file_actions_addclose(&actions, stdin_fd);
  }
  if (close_fd >= 0) posix_spawn_file_actions_addclose(&actions, close_fd);
  const char* argv[] = {"sh", "-c", command_line.c_str(), nullptr};
  pid_t pid = -1;
  int rc = SpawnChild(&pid, "/bin/sh", &actions, argv);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

class CommandPrinter : public PrinterPort {
 public:
  CommandPrinter(int fd, pid_t pid, std::string name) : fd_(fd), pid_(pid), name_(std::move(name)) {}
  ~CommandPrinter() override {
    std::string ignored;
    Close(&ignored);
  }
  bool Write(std::string_view bytes, std::string* error) override {
    int error_number = 0;
    if (WriteAll(fd_, bytes, &error_number)) return true;
    *error = name_ + ": " + strerror(error_number);
    return false;
  }
  bool Close(std::string* error) override {
    if (fd_ < 0) return true;
    ::close(fd_);
    fd_ = -1;
    const int status = WaitForChild(pid_);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    *error = name_ + ": the command failed";
    return false;
  }
  bool TakesJobs() const override { return true; }

 private:
  int fd_;
  pid_t pid_;
  std::string name_;
};

class PosixEnv : public Env {
 public:
  explicit PosixEnv(std::string printer) : printer_(std::move(printer)) {}
  ~PosixEnv() override { Flush(); }

  LineStatus ReadLine(InputLine* line) override {
    // One byte at a time: nothing past the line end is taken from a pipe, so a command run
    // from a pause reads the rest of the input.
    return ReadLineFrom(
        [](char* c) {
          while (true) {
            ssize_t n = ::read(0, c, 1);
            if (n < 0 && errno == EINTR) continue;
            return n < 0 ? -1 : static_cast<int>(n);
          }
        },
        line);
  }

  void Write(std::string_view bytes) override { streams_.Write(bytes); }
  void Flush() override { streams_.Flush(); }
  bool OutputLost() const override { return streams_.OutputLost(); }
  void WriteError(std::string_view bytes) override { streams_.WriteError(bytes); }

  std::unique_ptr<PrinterPort> OpenPrinter(std::string* error) override {
    if (!printer_.empty() && printer_[0] == '|') {
      int fds[2];
      if (::pipe2(fds, O_CLOEXEC) != 0) {
        *error = PrinterName() + ": " + strerror(errno);
        return nullptr;
      }
      pid_t pid = SpawnShell(printer_.substr(1), fds[0], fds[1]);
      ::close(fds[0]);
      if (pid < 0) {
        ::close(fds[1]);
        *error = PrinterName() + ": the command cannot be started";
        return nullptr;
      }
      return std::make_unique<CommandPrinter>(fds[1], pid, PrinterName());
    }
    int fd = ::open(printer_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
      *error = printer_ + ": " + strerror(errno);
      return nullptr;
    }
    return NewDescriptorPrinter(fd, printer_);
  }

  std::string PrinterName() const override { return printer_; }

  void RunCommand(const std::string& command_line) override {
    Flush();
    pid_t pid = SpawnShell(command_line, -1, -1);
    if (pid > 0) WaitForChild(pid);
  }

 private:
  std::string printer_;
  StandardStreams streams_;
};

}  // namespace

std::unique_ptr<Env> NewPosixEnv(std::string printer) { return std::make_unique<PosixEnv>(std::move(printer)); }

}  // namespace orifice
