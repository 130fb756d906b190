// An output device: its line state (lineOpen, continued) and the control bytes that each
// record's carriage control becomes in that state, sent to any byte sink. The console and the
// printer of a run are two of them; a sheet written into memory is a third.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "fields/layout.h"
#include "fields/record_format.h"
#include "platform/byte_sink.h"

namespace orifice {

class RecordDevice : public RecordSink {
 public:
  // `sink` must outlive the device. A new device has its line closed.
  explicit RecordDevice(ByteSink* sink) : sink_(sink) {}

  // Sends one record (carriage control first; an empty record counts as " ") as one Append:
  // after a prompt the whole record as text; otherwise the control prefix for the carriage
  // control in the current state (" " nothing / CR LF, "0" CR LF / CR LF CR LF, "1"
  // CR LF FF BS SP CR either way), then the text. A carriage control other than ' ', '0' or
  // '1' is treated as ' '. Afterwards the line is open, and continued when `prompt`.
  void PutRecord(std::string_view record, bool prompt) override;

  // One output statement (fields/record_format.h), sent record by record.
  void WriteRecords(const Layout& layout, std::initializer_list<FieldValue> values = {}) {
    FormatRecords(layout, std::span<const FieldValue>(values.begin(), values.size()), *this,
                  &record_);
  }
  // One list-directed record.
  void WriteList(std::initializer_list<std::string_view> texts = {}) {
    FormatList(std::span<const std::string_view>(texts.begin(), texts.size()), *this);
  }

  // CR LF when the line is open, as the end of a run gives every device; the line is then
  // closed.
  void EndLine();

  // A record has been sent and its line not yet ended.
  bool lineOpen = false;
  // The last record was a prompt and no read has happened since.
  bool continued = false;

  ByteSink* sink() const { return sink_; }

 private:
  ByteSink* sink_;
  std::string record_;   // the record being formatted, reused statement after statement
  std::string scratch_;  // the bytes of one record on their way to the sink
};

// The erase-display: one list-directed record holding ESC and "[2J" (a console's only).
inline void ClearScreen(RecordDevice& console) { console.WriteList({"\x1b", "[2J"}); }

}  // namespace orifice
