// The layout notation of every output statement and read, parsed once at compile time into a
// small typed description (as fmt parses its format strings).
//
// Items, separated by commas (a slash needs none):
//   'text'   a literal (two quotes stand for one); the first byte of each record is its
//            carriage control: ' ' next line, '0' one empty line first, '1' new page first
//   nX       n blanks
//   Iw       integer field of w columns
//   Fw.d     real field of w columns with d decimals
//   Aw       text field of w columns (A alone: the text's own width)
//   /        ends the record; the next item begins a new one
//   \        as the last item: the last record is a prompt, written without line end
//   BN       blanks inside numeric input fields are ignored
//
// Layout("'0',6X,'*** 計算条件 ***',/") fails to compile when the notation is malformed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orifice {

struct LayoutItem {
  enum Kind : uint8_t { kText, kBlanks, kInteger, kReal, kAlpha, kNextRecord, kPrompt, kBlankNull };
  Kind kind = kText;
  uint16_t width = 0;    // nX count, or the field width w
  uint8_t decimals = 0;  // d of Fw.d
  std::string_view text; // the literal of kText (quotes removed, may hold '' pairs)
  bool doubled_quotes = false;  // the literal holds '' pairs to be sent as one quote

  static constexpr LayoutItem Of(Kind kind, uint16_t width = 0) {
    LayoutItem item;
    item.kind = kind;
    item.width = width;
    return item;
  }
  constexpr bool is_field() const { return kind == kInteger || kind == kReal || kind == kAlpha; }
};

void LayoutNotationError(const char* why);  // not constexpr: calling it stops compilation

class Layout {
 public:
  static constexpr size_t kMaxItems = 40;

  consteval Layout(const char* notation) { Parse(std::string_view(notation)); }

  const LayoutItem* begin() const { return items_.data(); }
  const LayoutItem* end() const { return items_.data() + size_; }
  size_t size() const { return size_; }
  const LayoutItem& operator[](size_t i) const { return items_[i]; }
  // True when the last item is the prompt marker.
  constexpr bool is_prompt() const { return size_ > 0 && items_[size_ - 1].kind == LayoutItem::kPrompt; }

 private:
  constexpr void Add(LayoutItem item) {
    if (size_ == kMaxItems) LayoutNotationError("too many items");
    if (size_ > 0 && items_[size_ - 1].kind == LayoutItem::kPrompt)
      LayoutNotationError("the prompt marker must be the last item");
    items_[size_++] = item;
  }
  static constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  static constexpr bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n'; }
  static constexpr uint16_t Number(std::string_view s, size_t* pos) {
    if (*pos >= s.size() || !IsDigit(s[*pos])) LayoutNotationError("a number is missing");
    unsigned n = 0;
    while (*pos < s.size() && IsDigit(s[*pos])) {
      n = n * 10 + static_cast<unsigned>(s[*pos] - '0');
      if (n > 999) LayoutNotationError("number too large");
      ++*pos;
    }
    return static_cast<uint16_t>(n);
  }

  constexpr void Parse(std::string_view s) {
    size_t i = 0;
    bool need_separator = false;
    while (true) {
      while (i < s.size() && IsSpace(s[i])) ++i;
      if (i == s.size()) break;
      char c = s[i];
      if (c == ',') {
        bool after_slash = size_ > 0 && items_[size_ - 1].kind == LayoutItem::kNextRecord;
        if (!need_separator && !after_slash) LayoutNotationError("empty item");
        need_separator = false;
        ++i;
        continue;
      }
      if (c == '/') {
        Add(LayoutItem::Of(LayoutItem::kNextRecord));
        need_separator = false;
        ++i;
        continue;
      }
      if (need_separator) LayoutNotationError("a comma is missing between items");
      need_separator = true;
      if (c == '\'') {
        size_t start = ++i;
        bool doubled = false;
        while (true) {
          if (i >= s.size()) LayoutNotationError("unterminated literal");
          if (s[i] == '\'') {
            if (i + 1 < s.size() && s[i + 1] == '\'') {
              doubled = true;
              i += 2;
              continue;
            }
            break;
          }
          ++i;
        }
        LayoutItem item = LayoutItem::Of(LayoutItem::kText);
        item.text = s.substr(start, i - start);
        item.doubled_quotes = doubled;
        Add(item);
        ++i;
      } else if (c == '\\') {
        Add(LayoutItem::Of(LayoutItem::kPrompt));
        ++i;
      } else if (c == 'B' && i + 1 < s.size() && s[i + 1] == 'N') {
        Add(LayoutItem::Of(LayoutItem::kBlankNull));
        i += 2;
      } else if (IsDigit(c)) {
        uint16_t n = Number(s, &i);
        if (i >= s.size() || s[i] != 'X') LayoutNotationError("a count must be followed by X");
        ++i;
        Add(LayoutItem::Of(LayoutItem::kBlanks, n));
      } else if (c == 'I' || c == 'F' || c == 'A') {
        ++i;
        // A alone takes the width of its text, as a character variable's length would.
        bool own_width = c == 'A' && (i >= s.size() || !IsDigit(s[i]));
        uint16_t w = own_width ? 0 : Number(s, &i);
        if (w == 0 && !own_width) LayoutNotationError("a field needs a width");
        LayoutItem item = LayoutItem::Of(
            c == 'I' ? LayoutItem::kInteger : c == 'F' ? LayoutItem::kReal : LayoutItem::kAlpha, w);
        if (c == 'F') {
          if (i >= s.size() || s[i] != '.') LayoutNotationError("Fw.d needs its decimals");
          ++i;
          uint16_t d = Number(s, &i);
          if (d >= w) LayoutNotationError("Fw.d needs d below w");
          item.decimals = static_cast<uint8_t>(d);
        }
        Add(item);
      } else {
        LayoutNotationError("unknown item");
      }
    }
  }

  std::array<LayoutItem, kMaxItems> items_{};
  size_t size_ = 0;
};

}  // namespace orifice
