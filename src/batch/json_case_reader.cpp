#include "batch/json_case_reader.h"

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "records/case_columns.h"
#include "records/message_text.h"
#include "platform/encoding_bytes.h"
#include "platform/utf8_transcode.h"

namespace orifice {
namespace {

constexpr size_t kMaxRecordBytes = 1024 * 1024;
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

using Json = nlohmann::json;

// The file as UTF-8 characters one byte at a time, with the line they are on. A CP932 file is
// converted piece by piece, each byte that is no part of a CP932 character marked U+FFFD.
class Utf8Cursor {
 public:
  explicit Utf8Cursor(std::unique_ptr<ByteSource> source) : source_(std::move(source)) {}

  // The next byte, or -1 at the end of the file.
  int Peek() {
    while (at_ == piece_.size()) {
      if (!Refill()) return -1;
    }
    return static_cast<unsigned char>(piece_[at_]);
  }
  int Get() {
    int c = Peek();
    if (c < 0) return c;
    ++at_;
    if (c == '\n') ++line_;
    return c;
  }
  void SkipWhitespace() {
    for (int c = Peek(); c == ' ' || c == '\t' || c == '\r' || c == '\n'; c = Peek()) Get();
  }
  size_t line() const { return line_; }
  bool failed() const { return source_->failed(); }
  std::string FailureMessage(std::string_view tail = "") const { return source_->FailureMessage(tail); }
  const std::optional<CaseError>& fault() const { return source_->fault(); }
  // The bytes stopped before the end of the file.
  bool short_of_end() const { return failed() || fault().has_value(); }
  bool cp932() const { return source_->encoding() == TextEncoding::kCp932; }

 private:
  bool Refill() {
    piece_.clear();
    at_ = 0;
    if (ended_) return false;
    std::string raw;
    if (!source_->Read(&raw)) {
      ended_ = true;
      if (cp932()) decoder_.Finish(&piece_);
      return !piece_.empty();
    }
    if (cp932()) {
      decoder_.Decode(raw, &piece_);
    } else {
      piece_ = std::move(raw);
    }
    if (first_) {
      first_ = false;
      if (std::string_view(piece_).starts_with(kUtf8Bom)) at_ = kUtf8Bom.size();
    }
    return true;
  }

  std::unique_ptr<ByteSource> source_;
  ShiftJisDecoder decoder_{ShiftJisDecoder::Columns::kPlain, ShiftJisDecoder::BadBytes::kMarked};
  std::string piece_;
  size_t at_ = 0;
  size_t line_ = 1;
  bool first_ = true;
  bool ended_ = false;
};

// `text` with every byte sequence that is not UTF-8 replaced by U+FFFD, so that the parser
// takes it; true when there was any.
bool ReplaceNonUtf8(std::string* text) {
  if (IsValidUtf8(*text)) return false;
  std::string out;
  for (size_t i = 0; i < text->size();) {
    size_t length = Utf8SequenceLength(std::string_view(*text).substr(i));
    if (length == 0) {
      out += kReplacement;
      ++i;
    } else {
      out.append(*text, i, length);
      i += length;
    }
  }
  *text = std::move(out);
  return true;
}

// The SAX events of one record into its cells.
class RecordSax : public nlohmann::json_sax<Json> {
 public:
  // `had_bad_bytes`: U+FFFD in the text stands for bytes of the file that are not text of its
  // encoding, `encoding_name`.
  RecordSax(bool had_bad_bytes, const char* encoding_name)
      : had_bad_bytes_(had_bad_bytes), encoding_name_(encoding_name) {}

  bool null() override { return Scalar(std::string(), false); }
  bool boolean(bool value) override {
    if (depth_ == 1) RecordFault(ColumnText() + ": " + (value ? "true" : "false") + " is not a number, a text or null");
    return Scalar(std::string(), true);
  }
  bool number_integer(number_integer_t value) override { return Scalar(std::to_string(value), false); }
  bool number_unsigned(number_unsigned_t value) override { return Scalar(std::to_string(value), false); }
  bool number_float(number_float_t, const string_t& text) override { return Scalar(text, false); }
  bool string(string_t& value) override {
    bool not_text = had_bad_bytes_ && value.find(kReplacement) != std::string::npos;
    bool ok = Scalar(value, false);
    if (depth_ == 1 && current_ != nullptr && not_text) current_->not_text = true;
    return ok;
  }
  bool binary(binary_t&) override { return Scalar(std::string(), true); }
  bool start_object(std::size_t) override { return Open("an object"); }
  bool end_object() override {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) override { return Open("an array"); }
  bool end_array() override {
    --depth_;
    return true;
  }
  bool key(string_t& name) override {
    if (depth_ != 1) return true;
    current_ = nullptr;
    if (had_bad_bytes_ && name.find(kReplacement) != std::string::npos) {
      RecordFault(std::string("a key holds bytes that are not ") + encoding_name_);
      return true;
    }
    ColumnHeading heading;
    std::string message;
    if (!ParseColumnHeading(name, &heading, &message)) {
      RecordFault(message);
      return true;
    }
    RecordCell& cell = CellOf(cells_, heading.column->id);
    if (cell.present) {
      RecordFault("column '" + std::string(heading.column->name) + "' appears twice");
      return true;
    }
    cell.present = true;
    cell.unit = heading.unit;
    current_ = &cell;
    current_name_ = heading.column->name;
    return true;
  }
  bool parse_error(std::size_t position, const std::string& token,
                   const nlohmann::detail::exception& ex) override {
    if (ex.id == 406 && depth_ == 1) {
      // A number beyond a double: a value out of range, not broken JSON.
      RecordFault(ColumnText() + ": " + QuotedForMessage(token) + " is out of range");
      out_of_range_ = true;
      return false;
    }
    malformed_ = true;
    position_ = position;
    std::string what = ex.what();
    size_t colon = what.find(": ");
    syntax_ = colon == std::string::npos ? what : what.substr(colon + 2);
    return false;
  }

  RecordCells& cells() { return cells_; }
  const std::string& fault() const { return fault_; }
  bool malformed() const { return malformed_; }
  bool out_of_range() const { return out_of_range_; }
  size_t position() const { return position_; }
  const std::string& syntax() const { return syntax_; }

 private:
  std::string ColumnText() const { return "column '" + std::string(current_name_) + "'"; }

  void RecordFault(std::string message) {
    if (fault_.empty()) fault_ = std::move(message);
  }

  bool Open(const char* what) {
    if (depth_ == 0) {
      top_seen_ = true;
      if (std::string_view(what) != "an object") RecordFault("the record is not a JSON object");
    } else if (depth_ == 1 && current_ != nullptr) {
      RecordFault(ColumnText() + " holds " + what + ", not a number, a text or null");
    }
    ++depth_;
    return true;
  }

  bool Scalar(std::string text, bool refused) {
    if (depth_ == 0) {
      RecordFault("the record is not a JSON object");
    } else if (depth_ == 1 && current_ != nullptr && !refused) {
      std::string& held = texts_[static_cast<size_t>(current_ - cells_.data())];
      held = std::move(text);
      current_->text = held;
    }
    return true;
  }

  bool had_bad_bytes_;
  const char* encoding_name_;
  RecordCells cells_;
  std::array<std::string, kColumnCount> texts_;  // the bytes that cells_ view, by column
  RecordCell* current_ = nullptr;
  std::string_view current_name_;
  int depth_ = 0;
  bool top_seen_ = false;
  std::string fault_;
  bool malformed_ = false;
  bool out_of_range_ = false;
  size_t position_ = 0;
  std::string syntax_;
};

class JsonCaseReader : public CaseReader {
 public:
  JsonCaseReader(std::unique_ptr<ByteSource> source, JsonLayout layout)
      : cursor_(std::move(source)), layout_(layout) {}

  bool Open(CaseError* error);
  Status Next(CaseRecord* record, CaseError* error) override;

 private:
  enum class Parsed { kRecord, kRecordError, kMalformed };
  Parsed ParseRecord(std::string text, size_t line, CaseRecord* record, CaseError* error);
  bool ReadValueText(std::string* text);
  bool ReadLine(std::string* text, bool* too_long);
  Status NextInDocument(CaseRecord* record, CaseError* error);
  Status NextLine(CaseRecord* record, CaseError* error);
  Status Stop(size_t line, std::string message, CaseError* error) {
    done_ = true;
    *error = CaseError{line, std::move(message)};
    return Status::kError;
  }
  // The bytes ended where more were due: the error is the source's fault (bytes in neither
  // encoding), a read that failed, or else `at_end` (the file itself ended).
  Status StopShort(size_t line, std::string at_end, CaseError* error) {
    if (cursor_.fault()) return Stop(cursor_.fault()->line, cursor_.fault()->message, error);
    if (cursor_.failed()) return Stop(line, cursor_.FailureMessage("from here on"), error);
    return Stop(line, std::move(at_end), error);
  }

  Utf8Cursor cursor_;
  JsonLayout layout_;
  bool array_ = false;      // the document is an array
  bool first_ = true;       // no element of the array read yet
  bool done_ = false;
  bool rest_of_line_skipped_ = false;  // JSON Lines: a line too long, its rest still to skip
};

bool JsonCaseReader::Open(CaseError* error) {
  cursor_.SkipWhitespace();
  int c = cursor_.Peek();
  if (c < 0) {
    *error = CaseError{cursor_.line(), cursor_.failed() ? cursor_.FailureMessage() : "the file is empty"};
    return false;
  }
  if (layout_ == JsonLayout::kDocument) {
    if (c == '[') {
      array_ = true;
      cursor_.Get();
    } else if (c != '{') {
      *error = CaseError{cursor_.line(), "the file is neither a JSON array nor JSON objects"};
      return false;
    }
  }
  return true;
}

// One JSON value from the cursor, as text: a string, an object or an array with everything
// inside it, or a run of other characters (a number, a literal). Brackets are counted outside
// strings only; the parser checks the rest. False when the value runs past 1 MiB or the file.
bool JsonCaseReader::ReadValueText(std::string* text) {
  text->clear();
  int depth = 0;
  bool in_string = false, escaped = false;
  for (int c = cursor_.Peek();; c = cursor_.Peek()) {
    if (c < 0) return depth == 0 && !in_string && !text->empty();
    if (text->size() >= kMaxRecordBytes) return false;
    if (in_string) {
      text->push_back(static_cast<char>(cursor_.Get()));
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
        if (depth == 0) return true;
      }
      continue;
    }
    bool delimiter = c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == ':' ||
                     c == '{' || c == '}' || c == '[' || c == ']' || c == '"';
    if (depth == 0 && delimiter && !text->empty()) return true;  // the end of a scalar
    text->push_back(static_cast<char>(cursor_.Get()));
    if (c == '"') {
      in_string = true;
    } else if (c == '{' || c == '[') {
      ++depth;
    } else if (c == '}' || c == ']') {
      if (--depth <= 0) return true;
    } else if (depth == 0 && delimiter) {
      return true;  // a lone delimiter where a value should be: the parser refuses it
    }
  }
}

JsonCaseReader::Parsed JsonCaseReader::ParseRecord(std::string text, size_t line, CaseRecord* record,
                                                   CaseError* error) {
  // Bytes that are not UTF-8 are replaced; a CP932 file's bytes that were no CP932 characters
  // are already marked, U+FFFD being no character CP932 has.
  const bool cp932 = cursor_.cp932();
  const bool bad_bytes = ReplaceNonUtf8(&text) || (cp932 && text.find(kReplacement) != std::string::npos);
  const CellEncoding cells = cp932 ? CellEncoding::kUtf8FromCp932 : CellEncoding::kUtf8;
  RecordSax sax(bad_bytes, cp932 ? "CP932" : "UTF-8");
  Json::sax_parse(text, &sax);
  if (sax.malformed()) {
    size_t at = line;
    for (size_t i = 0; i < sax.position() && i < text.size(); ++i) at += text[i] == '\n';
    // The parser quotes what it last read, which may end inside a character: replaced, so
    // that the message is UTF-8 on standard error and in the results alike.
    std::string syntax = sax.syntax();
    ReplaceNonUtf8(&syntax);
    *error = CaseError{line, "malformed JSON at line " + std::to_string(at) + ": " + syntax};
    return Parsed::kMalformed;
  }
  if (!sax.fault().empty()) {
    *error = CaseError{line, sax.fault()};
    KeepRecordIdentity(sax.cells(), cells, error);
    return Parsed::kRecordError;
  }
  return BuildCaseRecord(sax.cells(), cells, line, record, error) ? Parsed::kRecord : Parsed::kRecordError;
}

CaseReader::Status JsonCaseReader::NextInDocument(CaseRecord* record, CaseError* error) {
  cursor_.SkipWhitespace();
  if (array_) {
    int c = cursor_.Peek();
    if (!first_ || c == ']') {
      if (c == ']') {
        cursor_.Get();
        cursor_.SkipWhitespace();
        done_ = true;
        if (cursor_.Peek() >= 0) return Stop(cursor_.line(), "text after the end of the array", error);
        return Status::kEnd;
      }
      if (c != ',') {
        if (c < 0) return StopShort(cursor_.line(), "the array is not closed at the end of the file", error);
        return Stop(cursor_.line(), "malformed JSON: a comma or the end of the array expected", error);
      }
      cursor_.Get();
      cursor_.SkipWhitespace();
    }
    first_ = false;
  }
  if (cursor_.Peek() < 0) {
    done_ = true;
    if (array_ || cursor_.short_of_end()) {
      return StopShort(cursor_.line(), "the array is not closed at the end of the file", error);
    }
    return Status::kEnd;
  }
  size_t line = cursor_.line();
  std::string text;
  if (!ReadValueText(&text)) {
    if (text.size() >= kMaxRecordBytes) return Stop(line, "the record is longer than 1 MiB", error);
    return StopShort(line, "malformed JSON: the record is not closed at the end of the file", error);
  }
  switch (ParseRecord(std::move(text), line, record, error)) {
    case Parsed::kRecord: return Status::kRecord;
    case Parsed::kRecordError: return Status::kError;
    case Parsed::kMalformed: done_ = true; return Status::kError;
  }
  return Status::kError;
}

// One line of the file without its line end; *too_long as soon as it passes 1 MiB (the rest
// of it is skipped on the next call, so that the error is known at once even for a line that
// never ends). False at the end of the file.
bool JsonCaseReader::ReadLine(std::string* text, bool* too_long) {
  text->clear();
  *too_long = false;
  int c = cursor_.Peek();
  if (c < 0) return false;
  while ((c = cursor_.Get()) >= 0 && c != '\n') {
    if (text->size() == kMaxRecordBytes) {
      *too_long = true;
      rest_of_line_skipped_ = true;
      return true;
    }
    text->push_back(static_cast<char>(c));
  }
  return true;
}

CaseReader::Status JsonCaseReader::NextLine(CaseRecord* record, CaseError* error) {
  std::string text;
  bool too_long = false;
  if (rest_of_line_skipped_) {
    rest_of_line_skipped_ = false;
    for (int c = cursor_.Get(); c >= 0 && c != '\n'; c = cursor_.Get()) {
    }
  }
  for (;;) {
    size_t line = cursor_.line();
    if (!ReadLine(&text, &too_long)) {
      done_ = true;
      if (cursor_.short_of_end()) return StopShort(line, "", error);
      return Status::kEnd;
    }
    if (too_long) {
      *error = CaseError{line, "the record is longer than 1 MiB"};
      return Status::kError;
    }
    if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
    Parsed parsed = ParseRecord(std::move(text), line, record, error);
    return parsed == Parsed::kRecord ? Status::kRecord : Status::kError;
  }
}

CaseReader::Status JsonCaseReader::Next(CaseRecord* record, CaseError* error) {
  if (done_) return Status::kEnd;
  return layout_ == JsonLayout::kLines ? NextLine(record, error) : NextInDocument(record, error);
}

}  // namespace

std::unique_ptr<CaseReader> OpenJsonCaseReader(std::unique_ptr<ByteSource> source,
                                               JsonLayout layout, CaseError* error) {
  auto reader = std::make_unique<JsonCaseReader>(std::move(source), layout);
  if (!reader->Open(error)) return nullptr;
  return reader;
}

}  // namespace orifice
