// The temporary files of the outputs being written, known to the process as a whole, so that
// a run ended by SIGINT, SIGTERM or SIGHUP (on Windows: a console control event, Ctrl+C or
// the window closed) leaves none of them behind: the handlers remove every file in the table
// (async-signal-safe: a fixed table of names and unlink), then the process ends with the
// signal as it would have without them.
#pragma once

#include <cstddef>
#include <string_view>

namespace orifice {

// Room for this many files at once (a run has at most three), each name at most this long.
inline constexpr size_t kMaxTemporaryFiles = 256;
inline constexpr size_t kMaxTemporaryNameBytes = 4096;

// Records `path`, a temporary file about to be created, to be removed if the process is ended
// by a signal; the first call installs the handlers (a signal the process ignores, as under
// nohup, stays ignored). Thread-safe. Returns its slot, or -1 when the table is full or the
// name too long: the caller must not create the file then.
int AddTemporaryFile(std::string_view path);

// Forgets the file of `slot` (it is removed, or has taken its name); -1 is ignored.
void ForgetTemporaryFile(int slot);

// Removes every recorded file now, as the handlers do before the process ends. Only names are
// read, so it may run in a signal handler; a file being recorded or forgotten by another
// thread at that very moment may be missed.
void RemoveTemporaryFiles();

// The names recorded now, for tests.
size_t TemporaryFileCount();

}  // namespace orifice
