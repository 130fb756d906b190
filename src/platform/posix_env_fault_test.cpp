// The real platform on closed descriptors, printer destinations that fail and pause
// commands that cannot be run.
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/resource.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/posix_env.h"

namespace orifice {
namespace {

// Closes descriptor `fd` for the life of the object and puts it back afterwards.
class ClosedDescriptor {
 public:
  explicit ClosedDescriptor(int fd) : fd_(fd), saved_(::dup(fd)) { ::close(fd); }
  ~ClosedDescriptor() {
    ::dup2(saved_, fd_);
    ::close(saved_);
  }

 private:
  int fd_;
  int saved_;
};

TEST(PosixEnvFaultTest, AClosedStandardInputCannotBeRead) {
  auto env = NewPosixEnv("PRN");
  ClosedDescriptor closed(0);
  InputLine line;
  EXPECT_EQ(env->ReadLine(&line), LineStatus::kError);
}

TEST(PosixEnvFaultTest, AClosedStandardOutputIsLostAndStaysLost) {
  auto env = NewPosixEnv("PRN");
  {
    ClosedDescriptor closed(1);
    env->Write("x");
    env->Flush();
  }
  EXPECT_TRUE(env->OutputLost());
  env->Write("y");
  env->Flush();  // dropped, not written to the restored descriptor
  EXPECT_TRUE(env->OutputLost());
}

TEST(PosixEnvFaultTest, PrinterDestinationsThatFail) {
  std::string error;
  EXPECT_EQ(NewPosixEnv("/nonexistent-directory/PRN")->OpenPrinter(&error), nullptr);
  EXPECT_EQ(error, "/nonexistent-directory/PRN: No such file or directory");
  error.clear();
  EXPECT_EQ(NewPosixEnv("/")->OpenPrinter(&error), nullptr);
  EXPECT_EQ(error, "/: Is a directory");
}

// A printer file that cannot take a whole sheet (a full disk, here a file size limit) keeps
// whole sheets only: the part of the sheet that went in is cut off again, and a later sheet
// that fits follows the last whole one.
TEST(PosixEnvFaultTest, APrinterFileHoldsWholeSheetsOnly) {
  char folder[] = "/tmp/orifice-printer-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string prn = std::string(folder) + "/PRN";
  FILE* f = fopen(prn.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fputs("EARLIER\r\n", f);
  fclose(f);
  const std::string first(3000, 'a'), second(5000, 'b'), third(1000, 'c');
  signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit limit = saved;
  limit.rlim_cur = 9 + first.size() + 2000;  // room for the first sheet and 2000 bytes more
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  std::string error;
  auto printer = NewPosixEnv(prn)->OpenPrinter(&error);
  const bool opened = printer != nullptr;
  const bool wrote_first = opened && printer->Write(first, &error);
  std::string second_error;
  const bool wrote_second = opened && printer->Write(second, &second_error);
  const bool wrote_third = opened && printer->Write(third, &error);
  printer.reset();
  setrlimit(RLIMIT_FSIZE, &saved);
  ASSERT_TRUE(opened && wrote_first && wrote_third) << error;
  EXPECT_FALSE(wrote_second);
  EXPECT_EQ(second_error, prn + ": File too large");
  f = fopen(prn.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::string bytes(20000, '\0');
  bytes.resize(fread(bytes.data(), 1, bytes.size(), f));
  fclose(f);
  EXPECT_EQ(bytes, "EARLIER\r\n" + first + third);
  unlink(prn.c_str());
  rmdir(folder);
}

TEST(PosixEnvFaultTest, ASpoolerCommandTakesTheBytesAndReportsItsExitStatus) {
  char folder[] = "/tmp/orifice-spooler-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  std::string file = std::string(folder) + "/jobs";
  std::string error;
  auto spooler = NewPosixEnv("|cat >> " + file)->OpenPrinter(&error);
  ASSERT_NE(spooler, nullptr) << error;
  EXPECT_TRUE(spooler->TakesJobs());
  EXPECT_TRUE(spooler->Write("\r\nsheet", &error));
  EXPECT_TRUE(spooler->Close(&error)) << error;
  FILE* f = fopen(file.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  char got[16] = {};
  EXPECT_EQ(fread(got, 1, sizeof got, f), 7u);
  fclose(f);
  EXPECT_STREQ(got, "\r\nsheet");
  unlink(file.c_str());
  rmdir(folder);

  auto refusing = NewPosixEnv("|cat > /dev/null; exit 3")->OpenPrinter(&error);
  ASSERT_NE(refusing, nullptr);
  EXPECT_TRUE(refusing->Write("sheet", &error));
  EXPECT_FALSE(refusing->Close(&error));
  EXPECT_EQ(error, "|cat > /dev/null; exit 3: the command failed");
}

TEST(PosixEnvFaultTest, APauseCommandThatCannotBeRunReturns) {
  auto env = NewPosixEnv("PRN");
  env->RunCommand("exec 2>/dev/null; /nonexistent-directory/command");
  env->RunCommand("exit 3");
  EXPECT_FALSE(env->OutputLost());  // the run goes on, its console untouched
}

}  // namespace
}  // namespace orifice
