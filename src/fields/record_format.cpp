#include "fields/record_format.h"

#include "fields/output_fields.h"

namespace orifice {
namespace {

void AppendLiteral(const LayoutItem& item, std::string* record) {
  if (!item.doubled_quotes) {
    record->append(item.text);
    return;
  }
  for (size_t i = 0; i < item.text.size(); ++i) {
    record->push_back(item.text[i]);
    if (item.text[i] == '\'') ++i;  // '' stands for one quote
  }
}

void AppendField(const LayoutItem& item, const FieldValue& value, std::string* record) {
  if (auto* real = std::get_if<float>(&value.value)) {
    AppendReal(*real, item.width, item.decimals, record);
  } else if (auto* integer = std::get_if<int32_t>(&value.value)) {
    AppendInteger(*integer, item.width, record);
  } else {
    std::string_view text = std::get<std::string_view>(value.value);
    AppendText(text, item.width == 0 ? static_cast<int>(text.size()) : item.width, record);
  }
}

}  // namespace

void FormatRecords(const Layout& layout, std::span<const FieldValue> values, RecordSink& sink) {
  std::string record;
  FormatRecords(layout, values, sink, &record);
}

void FormatRecords(const Layout& layout, std::span<const FieldValue> values, RecordSink& sink,
                   std::string* buffer) {
  std::string& record = *buffer;
  record.clear();
  size_t pending_blanks = 0;  // nX not yet placed: blanks at the end of a record are not sent
  auto next_value = values.begin();
  for (const LayoutItem& item : layout) {
    if (item.is_field() && next_value == values.end()) break;
    switch (item.kind) {
      case LayoutItem::kBlanks:
        pending_blanks += item.width;
        break;
      case LayoutItem::kText:
        if (pending_blanks > 0) record.append(pending_blanks, ' ');
        pending_blanks = 0;
        AppendLiteral(item, &record);
        break;
      case LayoutItem::kInteger:
      case LayoutItem::kReal:
      case LayoutItem::kAlpha:
        if (pending_blanks > 0) record.append(pending_blanks, ' ');
        pending_blanks = 0;
        AppendField(item, *next_value++, &record);
        break;
      case LayoutItem::kNextRecord:
        sink.PutRecord(record, false);
        record.clear();
        pending_blanks = 0;
        break;
      case LayoutItem::kPrompt:
      case LayoutItem::kBlankNull:
        break;
    }
  }
  sink.PutRecord(record, layout.is_prompt());
}

void FormatList(std::span<const std::string_view> texts, RecordSink& sink) {
  std::string record = " ";
  for (std::string_view text : texts) record.append(text);
  sink.PutRecord(record, false);
}

}  // namespace orifice
