#include "records/printed_lines.h"

#include "console/record_device.h"
#include "platform/byte_sink.h"
#include "platform/encoding_bytes.h"
#include "report/sheet_page.h"

namespace orifice {
namespace {

bool HasInk(const std::string& line) { return line.find_first_not_of(' ') != std::string::npos; }

bool IsControl(char c) { return c == '\n' || c == '\r' || c == '\f' || c == '\b' || c == '\t'; }

}  // namespace

void LinePrinter::Strike(std::string_view character) {
  if (line_.size() < column_ + character.size()) line_.resize(column_ + character.size(), ' ');
  // A blank strikes nothing: what an earlier pass printed there stays.
  if (character != " ") line_.replace(column_, character.size(), character);
  column_ += character.size();
}

// Past the end of what the line holds (a record printed on a new line: nearly every
// character) the run is the line's next bytes as they are; over what an earlier pass printed,
// each character is struck by itself. (A measured fast path: character by character, the
// printer took a fifth of an answer of orifice serve.)
void LinePrinter::StrikeRun(std::string_view run) {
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

void LinePrinter::LineFeed() {
  size_t end = line_.find_last_not_of(' ');
  line_.resize(end == std::string::npos ? 0 : end + 1);
  page_.push_back(std::move(line_));
  line_.clear();
  column_ = 0;
  if (page_.size() == kFormLength) FormFeed();
}

// The line being printed stays on the page it was begun on; the next line starts the next
// page in the same column.
void LinePrinter::FormFeed() {
  if (HasInk(line_)) {
    size_t column = column_;
    LineFeed();
    column_ = column;
  }
  line_.clear();
  while (!page_.empty() && page_.back().empty()) page_.pop_back();
  bool ink = false;
  for (const std::string& line : page_) ink = ink || !line.empty();
  if (ink) {
    pages_.push_back(std::move(page_));
    ++printed_;
  }
  page_.clear();
  bytes_on_page_ = 0;
}

void LinePrinter::Feed(std::string_view sjis) {
  size_t i = 0;
  if (has_lead_ && !sjis.empty()) {
    has_lead_ = false;
    if (IsShiftJisTrail(static_cast<unsigned char>(sjis[0]))) {
      const char pair[2] = {lead_, sjis[0]};
      Strike(std::string_view(pair, 2));
      ++bytes_on_page_;
      i = 1;
    } else {
      Strike(std::string_view(&lead_, 1));
    }
  }
  while (i < sjis.size()) {
    switch (sjis[i]) {
      case '\n': ++bytes_on_page_; LineFeed(); ++i; continue;
      case '\r': ++bytes_on_page_; column_ = 0; ++i; continue;
      case '\f': ++bytes_on_page_; FormFeed(); ++i; continue;
      case '\b': ++bytes_on_page_; if (column_ > 0) --column_; ++i; continue;
      case '\t': ++bytes_on_page_; column_ = (column_ / 8 + 1) * 8; ++i; continue;
      default: break;
    }
    // Up to the next control, which is never the second byte of a character.
    size_t end = i + 1;
    while (end < sjis.size() && !IsControl(sjis[end])) ++end;
    size_t printed = end;
    if (end == sjis.size()) {
      // A lead byte that ends the piece waits for its trail byte in the next one.
      size_t last = i;
      for (size_t k = i; k < end; k += ShiftJisCharLength(sjis.substr(k, end - k))) last = k;
      if (last == end - 1 && IsShiftJisLead(static_cast<unsigned char>(sjis[last]))) {
        lead_ = sjis[last];
        has_lead_ = true;
        printed = last;
        ++bytes_on_page_;
      }
    }
    StrikeRun(sjis.substr(i, printed - i));
    bytes_on_page_ += printed - i;
    i = end;
  }
}

void LinePrinter::Finish() {
  if (has_lead_) {
    has_lead_ = false;
    Strike(std::string_view(&lead_, 1));
  }
  FormFeed();
}

bool LinePrinter::TakePage(std::vector<std::string>* page) {
  if (taken_ == pages_.size()) {
    pages_.clear();
    taken_ = 0;
    return false;
  }
  *page = std::move(pages_[taken_++]);
  return true;
}

std::vector<std::vector<std::string>> PrintedPages(std::string_view sjis) {
  LinePrinter printer;
  printer.Feed(sjis);
  printer.Finish();
  std::vector<std::vector<std::string>> pages;
  std::vector<std::string> page;
  while (printer.TakePage(&page)) pages.push_back(std::move(page));
  return pages;
}

std::vector<std::string> PrintedSheetLines(const OrificeCase& c) {
  MemorySink sink;
  RecordDevice printer(&sink);
  WriteSheetPage(printer, c);
  std::vector<std::vector<std::string>> pages = PrintedPages(sink.bytes);
  return pages.empty() ? std::vector<std::string>{} : std::move(pages.front());
}

}  // namespace orifice
