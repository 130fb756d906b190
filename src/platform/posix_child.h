// The child processes of the program (a print command, the shell of a pause's command, the
// browser opener), started and reaped the one way.
#pragma once

#include <spawn.h>
#include <sys/types.h>

namespace orifice {

// Starts `file` (searched on PATH when it has no slash) with `argv` (null-terminated), the
// program's environment and `actions` (may be null), with SIGPIPE at its default: the
// program ignores it for itself, and a child must not inherit that. Returns 0 and sets *pid,
// or the error number of the failure.
int SpawnChild(pid_t* pid, const char* file, const posix_spawn_file_actions_t* actions,
               const char* const argv[]);

// Waits for the child `pid` to end (through any signal that interrupts the wait) and returns
// its status as waitpid gives it (0 when it cannot be waited for).
int WaitForChild(pid_t pid);

}  // namespace orifice
