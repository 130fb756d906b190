#include "records/printed_lines.h"

#include "console/record_device.h"
#include "platform/byte_sink.h"
#include "platform/encoding_bytes.h"
#include "report/sheet_page.h"

namespace orifice {
namespace {

bool HasInk(const std::string& line) { return line.find_first_not_of(' ') != std::string::npos; }

}  // namespace

void LinePrinter::Strike(std::string_view character) {
  if (line_.size() < column_ + character.size()) line_.resize(column_ + character.size(), ' ');
  // A blank strikes nothing: what an earlier pass printed there stays.
  if (character != " ") line_.replace(column_, character.size(), character);
  column_ += character.size();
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
  for (size_t i = 0; i < sjis.size(); ++i) {
    ++bytes_on_page_;
    unsigned char b = static_cast<unsigned char>(sjis[i]);
    if (has_lead_) {
      has_lead_ = false;
      if (IsShiftJisTrail(b)) {
        const char pair[2] = {lead_, static_cast<char>(b)};
        Strike(std::string_view(pair, 2));
        continue;
      }
      Strike(std::string_view(&lead_, 1));
    }
    switch (b) {
      case '\n': LineFeed(); break;
      case '\r': column_ = 0; break;
      case '\f': FormFeed(); break;
      case '\b': if (column_ > 0) --column_; break;
      case '\t': column_ = (column_ / 8 + 1) * 8; break;
      default:
        if (!IsShiftJisLead(b)) {
          Strike(sjis.substr(i, 1));
        } else if (i + 1 < sjis.size()) {
          if (IsShiftJisTrail(static_cast<unsigned char>(sjis[i + 1]))) {
            Strike(sjis.substr(i, 2));
            ++i;
            ++bytes_on_page_;
          } else {
            Strike(sjis.substr(i, 1));
          }
        } else {
          lead_ = sjis[i];
          has_lead_ = true;
        }
    }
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
