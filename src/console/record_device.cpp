#include "console/record_device.h"

namespace orifice {

void SendRecord(RecordDevice* device, std::string_view record, bool prompt, std::string* out) {
  std::string_view text = record.empty() ? std::string_view() : record.substr(1);
  char control = record.empty() ? ' ' : record[0];
  if (device->continued) {
    // After a prompt the whole record goes out as text, carriage control included.
    out->push_back(control);
  } else {
    switch (control) {
      case '0':
        out->append(device->lineOpen ? "\r\n\r\n" : "\r\n");
        break;
      case '1':
        out->append("\r\n\f\b \r");
        break;
      default:
        if (device->lineOpen) out->append("\r\n");
        break;
    }
  }
  out->append(text);
  device->lineOpen = true;
  device->continued = prompt;
}

}  // namespace orifice
