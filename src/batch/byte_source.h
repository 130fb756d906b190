// The bytes of a case file, read from an input file in pieces, and the encoding they are in:
// given, or told from the bytes themselves as they come, without reading anything twice.
//
// Told from the bytes, the encoding is decided on a window of kEncodingWindowBytes
// (platform/encoding_bytes.h, DetectEncoding): the first bytes of the file; or, while those
// and every piece after them are ASCII (the same bytes in either encoding, so nothing is read
// wrong while it is open), the piece that holds the first byte that is not, and as much more
// read ahead. A window that is neither UTF-8 nor CP932 is the fault of the file from that
// point on. After the decision, bytes that do not fit the encoding are the faults of the
// cells that hold them, which the readers find.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/encoding_bytes.h"
#include "platform/input_file.h"
#include "records/case_record.h"

namespace orifice {

class ByteSource {
 public:
  // `input` must outlive the source. `encoding`: the file's, or kDetect.
  ByteSource(InputFile& input, TextEncoding encoding);

  // Reads the first window and, for kDetect, decides on it. False with *error (line 1, or
  // the line of the first byte that does not fit) when the file cannot be read, is UTF-16
  // (what neither encoding can hold), or is neither UTF-8 nor CP932.
  bool Start(CaseError* error);

  // The encoding: the one given or decided, or kDetect while every byte handed out is ASCII.
  TextEncoding encoding() const { return encoding_; }

  // The next piece of the file into *piece (the window first, then at most kPieceBytes at a
  // time): true with a piece; false at the end of the file, when it cannot be read (failed())
  // or when the bytes are found to be neither encoding (fault()). The bytes before a failure
  // still come as a piece; before bytes in neither encoding, the lines before theirs.
  bool Read(std::string* piece);

  bool failed() const { return failed_; }
  // What to say of a read that failed: "the file cannot be read", then `tail` ("from here
  // on"), then the system's reason when it gave one (": Is a directory").
  std::string FailureMessage(std::string_view tail = "") const;
  // Why reading stopped short because of the bytes themselves, with the line of the first
  // that does not fit; none otherwise.
  const std::optional<CaseError>& fault() const { return fault_; }

  static constexpr size_t kPieceBytes = 64 * 1024;

 private:
  // Up to `limit` bytes into *out, fewer only at the end of the file or before a failure.
  bool Fill(std::string* out, size_t limit);
  // Reads ahead until `ahead_` holds `limit` bytes or the file ends.
  void ReadAhead(size_t limit);
  // Decides the encoding on `window` (`whole`: it runs to the end of the file), which follows
  // the bytes handed out so far and then `before`. False with fault_ for neither; kAscii
  // leaves the encoding open.
  bool Decide(std::string_view window, bool whole, std::string_view before);
  // "line 7, column 12 (byte 0xFF)": where byte `offset` of `window` stands, after the bytes
  // handed out so far and `before` (the column counts bytes from 1), and its line in *line.
  std::string Position(std::string_view before, std::string_view window, size_t offset,
                       size_t* line) const;

  InputFile& input_;
  TextEncoding encoding_;
  std::string ahead_;  // read and not yet handed out
  std::optional<CaseError> fault_;
  size_t lines_ = 0;   // the line ends handed out while the encoding was open
  size_t column_ = 0;  // the bytes handed out after the last of them
  bool failed_ = false;
  bool ended_ = false;
  std::string read_error_;  // the system's reason for the failed read
};

}  // namespace orifice
