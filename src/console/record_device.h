// An output device's line state, and the bytes a record sends in that state.
#pragma once

#include <string>
#include <string_view>

namespace orifice {

struct RecordDevice {
  // A record has been sent and its line not yet ended.
  bool lineOpen = false;
  // The last record was a prompt and no read has happened since.
  bool continued = false;
};

// Appends to *out the bytes that sending `record` (carriage control first; an empty record
// counts as " ") produces on `device`, and updates the device's flags. A carriage control
// other than ' ', '0' or '1' is treated as ' '.
void SendRecord(RecordDevice* device, std::string_view record, bool prompt, std::string* out);

}  // namespace orifice
