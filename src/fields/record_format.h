// Output statements formatted into records, apart from any device (as fmt's format_to is
// apart from the stream): a layout and its values become records, each handed to a
// RecordSink with its carriage control still in front. What a device makes of the carriage
// control (line ends, page ejects) is console/record_device.h.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "case/orifice_case.h"
#include "fields/layout.h"

namespace orifice {

// A value taken by an output field: a real for Fw.d, an integer for Iw, a text for Aw.
struct FieldValue {
  FieldValue(float v) : value(v) {}
  FieldValue(int32_t v) : value(v) {}
  FieldValue(std::string_view v) : value(v) {}
  FieldValue(const std::string& v) : value(std::string_view(v)) {}
  FieldValue(const char* v) : value(std::string_view(v)) {}
  FieldValue(const Text20& v) : value(v.view()) {}
  std::variant<float, int32_t, std::string_view> value;
};

// Takes formatted records one at a time. `record` is its carriage control (' ', '0' or '1')
// followed by its text; an empty record is the carriage control alone. `prompt` is true for
// the last record of a layout that ends with the prompt marker. The bytes are only valid
// during the call.
class RecordSink {
 public:
  virtual ~RecordSink() = default;
  virtual void PutRecord(std::string_view record, bool prompt) = 0;
};

// One output statement: the records that `layout` produces with `values`, in order. The
// values are taken by the fields in order; processing stops at the first field for which no
// value is left, or at the end of the layout. Blanks (nX) at the end of a record are not
// sent. A real given to Fw.d, an integer to Iw and a text to Aw (A alone: the text's own
// width) are edited as fields/output_fields.h says.
void FormatRecords(const Layout& layout, std::span<const FieldValue> values, RecordSink& sink);
inline void FormatRecords(const Layout& layout, std::initializer_list<FieldValue> values,
                          RecordSink& sink) {
  FormatRecords(layout, std::span<const FieldValue>(values.begin(), values.size()), sink);
}
// The same, each record built in *buffer (cleared first): a caller that formats statement
// after statement keeps one buffer and allocates nothing per statement. The sink must not
// format into the same buffer.
void FormatRecords(const Layout& layout, std::span<const FieldValue> values, RecordSink& sink,
                   std::string* buffer);

// One list-directed record: a blank carriage control and the texts one after the other.
void FormatList(std::span<const std::string_view> texts, RecordSink& sink);

}  // namespace orifice
