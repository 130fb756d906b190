#include "console/record_device.h"

namespace orifice {

void RecordDevice::PutRecord(std::string_view record, bool prompt) {
  std::string_view text = record.empty() ? std::string_view() : record.substr(1);
  char control = record.empty() ? ' ' : record[0];
  scratch_.clear();
  if (continued) {
    // After a prompt the whole record goes out as text, carriage control included.
    scratch_.push_back(control);
  } else {
    switch (control) {
      case '0':
        scratch_.append(lineOpen ? "\r\n\r\n" : "\r\n");
        break;
      case '1':
        scratch_.append("\r\n\f\b \r");
        break;
      default:
        if (lineOpen) scratch_.append("\r\n");
        break;
    }
  }
  scratch_.append(text);
  sink_->Append(scratch_);
  lineOpen = true;
  continued = prompt;
}

void RecordDevice::EndLine() {
  if (lineOpen) sink_->Append("\r\n");
  lineOpen = false;
  continued = false;
}

}  // namespace orifice
