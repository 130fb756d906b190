// An output of a front end: a file written beside its name and renamed over it, or a stream
// written in place (standard output, a device, a FIFO: FileSystem::CreateOutput says which).
// Its bytes are taken as they come; the output is completed in two steps, so that several
// outputs of one run can all be completed before any of them is put in place:
//
//   Finish   writes out every byte, syncs a file to its disk and closes it: every step
//            checked, and any write that failed before reported here;
//   Commit   puts a finished file in place: the bytes were written to a temporary file beside
//            the name, which is now renamed over it. Nothing for a stream. (Revert puts the
//            earlier file back when a later output of the run cannot be put in place.)
//
// Until Commit the name holds what it held before. An output destroyed uncommitted (a failed,
// abandoned or interrupted run) removes its temporary file, so that nothing of it is left.
#pragma once

#include <string>

#include "platform/byte_sink.h"

namespace orifice {

// Append (of ByteSink) takes the bytes. A write that fails (a full disk, a closed pipe) is
// kept: later bytes are dropped, WriteError() says why, and Finish fails.
class OutputFile : public ByteSink {
 public:
  // Every kind removes the temporary file of an output that was not committed (and closes
  // one that was not finished).
  ~OutputFile() override = default;

  // Empty while every write has gone through; else the reason the first failed one gave
  // ("No space left on device"), without the name.
  virtual std::string WriteError() const = 0;

  // True when the output is the program's standard output and a write failed because its
  // reader went away (a closed pipe, EPIPE): the run then ends at once and quietly, as the
  // interactive program does. A named output's closed pipe is a failure like any other.
  virtual bool ReaderGone() const { return false; }

  // Writes out what is held, syncs a named file and closes it. False, with *error (the
  // reason, without the name), when this or any earlier write failed, or the sync or the
  // close did. Once; no bytes may be appended after it.
  virtual bool Finish(std::string* error) = 0;

  // After a Finish that succeeded: renames a named file over its name (nothing for a
  // stream). False, with *error (the reason, without the name), when that fails or the
  // output was not finished; the name then holds what it held before. Once. The earlier file
  // is kept under a hidden name (a second link to it) until the output is destroyed, for
  // Revert.
  virtual bool Commit(std::string* error) = 0;

  // After a Commit that succeeded: puts back what the name held before it, the earlier file
  // or no file, so that a run whose next output cannot be put in place leaves every name as
  // it was. False, with *error, when the earlier file could not be kept (a file system
  // without links) or put back. Once. What was written in place (a stream, a device) cannot
  // be taken back: for those it does nothing, which is what this default is.
  virtual bool Revert([[maybe_unused]] std::string* error) { return true; }

  // The name the output was created for ("results.csv", "/dev/stdout"), or "standard output".
  virtual const std::string& name() const = 0;
};

}  // namespace orifice
