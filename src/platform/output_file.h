// An output of a front end: a named file, or a stream (standard output). Its bytes are taken
// as they come; the file is completed in two steps, so that several outputs of one run can
// all be completed before any of them is put in place:
//
//   Finish   writes out every byte, syncs a named file to its disk and closes it: every step
//            checked, and any write that failed before reported here;
//   Commit   puts a finished named file in place: the bytes were written to a temporary file
//            beside the name, which is now renamed over it. Nothing for a stream.
//
// Until Commit the name holds what it held before. An output destroyed uncommitted (a failed
// or abandoned run) removes its temporary file, so that nothing of it is left.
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

  // Writes out what is held, syncs a named file and closes it. False, with *error (the
  // reason, without the name), when this or any earlier write failed, or the sync or the
  // close did. Once; no bytes may be appended after it.
  virtual bool Finish(std::string* error) = 0;

  // After a Finish that succeeded: renames a named file over its name (nothing for a
  // stream). False, with *error (the reason, without the name), when that fails or the
  // output was not finished; the name then holds what it held before. Once.
  virtual bool Commit(std::string* error) = 0;

  // The name the output was created for ("results.csv"), or "standard output".
  virtual const std::string& name() const = 0;
};

}  // namespace orifice
