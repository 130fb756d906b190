// The orifice bore calculator: one run, from the banner to the stop.
#include <signal.h>

#include "case/orifice_case.h"
#include "console/io.h"
#include "console/posix_env.h"
#include "deployment.h"
#include "flow/program_flow.h"

int main() {
  // A closed pipe shows up as a failed write, which ends the run quietly.
  signal(SIGPIPE, SIG_IGN);
  auto env = orifice::NewPosixEnv(orifice::deployment::kPrinter);
  orifice::Io io(env.get());
  orifice::OrificeCase c;
  orifice::RunStatus status = orifice::RunCalculator(io, c);
  return io.EndRun(status);
}
