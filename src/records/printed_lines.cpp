#include "records/printed_lines.h"

#include "console/record_device.h"
#include "platform/byte_sink.h"
#include "platform/encoding_bytes.h"
#include "report/sheet_page.h"

namespace orifice {
namespace {


bool HasInk(const std::string& line) { return line.find_first_not_of(' ') != std::string::npos; }

class LinePrinter {
 public:
  void Strike(std::string_view character) {
    if (line_.size() < column_ + character.size()) line_.resize(column_ + character.size(), ' ');
    // A blank strikes nothing: what an earlier pass printed there stays.
    if (character != " ") line_.replace(column_, character.size(), character);
    column_ += character.size();
  }
  // Printable characters one after another, none of them a control. Past the end of what the
  // line holds (a record printed on a new line: nearly every character) they are the line's
  // next bytes as they are; over what an earlier pass printed, each is struck by itself. (A
  // measured fast path: character by character, the printer took a fifth of an answer of
  // orifice serve.)
  void StrikeRun(std::string_view run) {
    if (column_ >= line_.size()) {
      line_.resize(column_, ' ');
      line_.append(run);
      column_ += run.size();
      return;
    }
    for (size_t i = 0; i < run.size();) {
      size_t length = ShiftJisCharLength(run.substr(i));
      Strike(run.substr(i, length));
      i += length;
    }
  }
  void CarriageReturn() { column_ = 0; }
  void Backspace() {
    if (column_ > 0) --column_;
  }
  void Tab() { column_ = (column_ / 8 + 1) * 8; }
  void LineFeed() {
    size_t end = line_.find_last_not_of(' ');
    line_.resize(end == std::string::npos ? 0 : end + 1);
    page_.push_back(std::move(line_));
    line_.clear();
    column_ = 0;
    if (page_.size() == kFormLength) FormFeed();
  }
  // The line being printed stays on the page it was begun on; the next line starts the next
  // page in the same column.
  void FormFeed() {
    if (HasInk(line_)) {
      size_t column = column_;
      LineFeed();
      column_ = column;
    }
    line_.clear();
    while (!page_.empty() && page_.back().empty()) page_.pop_back();
    bool ink = false;
    for (const std::string& line : page_) ink = ink || !line.empty();
    if (ink) pages_.push_back(std::move(page_));
    page_.clear();
  }

  std::vector<std::vector<std::string>> Finish() {
    FormFeed();
    return std::move(pages_);
  }

 private:
  std::vector<std::vector<std::string>> pages_;
  std::vector<std::string> page_;
  std::string line_;
  size_t column_ = 0;
};

}  // namespace

std::vector<std::vector<std::string>> PrintedPages(std::string_view sjis) {
  LinePrinter printer;
  auto is_control = [](char c) { return c == '\n' || c == '\r' || c == '\f' || c == '\b' || c == '\t'; };
  for (size_t i = 0; i < sjis.size();) {
    switch (sjis[i]) {
      case '\n': printer.LineFeed(); break;
      case '\r': printer.CarriageReturn(); break;
      case '\f': printer.FormFeed(); break;
      case '\b': printer.Backspace(); break;
      case '\t': printer.Tab(); break;
      default: {
        // Up to the next control, which is never the second byte of a character.
        size_t end = i + 1;
        while (end < sjis.size() && !is_control(sjis[end])) ++end;
        printer.StrikeRun(sjis.substr(i, end - i));
        i = end;
        continue;
      }
    }
    ++i;
  }
  return printer.Finish();
}

std::vector<std::string> PrintedSheetLines(const OrificeCase& c) {
  MemorySink sink;
  RecordDevice printer(&sink);
  WriteSheetPage(printer, c);
  std::vector<std::vector<std::string>> pages = PrintedPages(sink.bytes);
  return pages.empty() ? std::vector<std::string>{} : std::move(pages.front());
}

}  // namespace orifice
