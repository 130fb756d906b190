/*
 * Builds the text of a help page from its parts. Text that needs folding goes through
 * WrapParagraph, which fills one line a word at a time; the helpers above it only pick the columns
 * and the blank lines. LayOutHelp appends the parts in a fixed order, and an empty summary,
 * section, status list or note leaves no trace.
 */
#include "app/help_layout.h"

namespace orifice {
namespace {

// Where the description of an exit status starts: after "  0   ".
constexpr size_t kStatusColumn = 6;

// The paragraphs of `text` (blank-line separated), each wrapped from column 0.
std::string Paragraphs(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    size_t end = text.find("\n\n");
    std::string_view paragraph = text.substr(0, end);
    // The paragraph before already ended its line, so one more line end makes the blank line
    // between them.
    if (!out.empty()) out += '\n';
    out += WrapParagraph(paragraph, 0, kHelpWidth, 0);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 2);
    while (!text.empty() && text.front() == '\n') text.remove_prefix(1);
  }
  return out;
}

// "  TERM  description": the description from `column`, or from the next line when the term
// reaches it.
std::string Entry(const HelpEntry& entry, size_t column) {
  std::string line = "  " + entry.term;
  if (entry.description.empty()) return line + "\n";
  // At least two blanks must part term and description: with column 28 a term of 24 characters
  // still shares the line (2 + 24 + 2 = 28), one of 25 does not.
  if (line.size() + 2 > column) {
    return line + "\n" + WrapParagraph(entry.description, column, kHelpWidth, column);
  }
  // The wrapped text opens with `column` blanks; as many as the term's line is long are cut off.
  // For "  0" and column 6, three of six go, giving "  0   fine".
  std::string wrapped = WrapParagraph(entry.description, column, kHelpWidth, column);
  return line + wrapped.substr(line.size());
}

}  // namespace

std::string WrapParagraph(std::string_view text, size_t indent, size_t width, size_t first_indent) {
  std::string out;
  size_t start = first_indent;  // the blanks before the line's first word
  std::string line;
  // The blanks are kept out of `line`, so that an empty `line` means no word has been placed yet.
  auto end_line = [&] {
    out += std::string(start, ' ') + line + "\n";
    line.clear();
    start = indent;
  };
  while (true) {
    size_t line_end = text.find('\n');
    std::string_view part = text.substr(0, line_end);
    while (!part.empty()) {
      while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
      if (part.empty()) break;
      size_t word_end = part.find(' ');
      std::string_view word = part.substr(0, word_end);
      part.remove_prefix(word.size());
      // Never 0: the cutting loop below would then take nothing off the word and not end.
      size_t room = width > start ? width - start : 1;
      if (!line.empty() && line.size() + 1 + word.size() > room) end_line();
      // Taken again because end_line may have moved `start` from first_indent to indent.
      room = width > start ? width - start : 1;
      while (line.empty() && word.size() > room) {  // a word wider than a line is cut
        line = word.substr(0, room);
        word.remove_prefix(room);
        end_line();
      }
      if (word.empty()) continue;
      if (!line.empty()) line += ' ';
      line += word;
    }
    if (line_end == std::string_view::npos) break;
    end_line();
    text.remove_prefix(line_end + 1);
  }
  // Empty text still yields one line end, while text that ends in a line end gets no extra blank
  // line.
  if (!line.empty() || out.empty()) end_line();
  return out;
}

std::string LayOutHelp(const HelpPage& page) {
  std::string out;
  for (size_t i = 0; i < page.usages.size(); ++i) {
    const std::string lead = i == 0 ? "Usage: " : "  or:  ";
    out += lead + WrapParagraph(page.usages[i], lead.size() + 2, kHelpWidth, 0);
  }
  if (!page.summary.empty()) out += Paragraphs(page.summary);
  for (const HelpSection& section : page.sections) {
    if (section.entries.empty()) continue;
    out += "\n" + section.heading + ":\n";
    for (const HelpEntry& entry : section.entries) out += Entry(entry, kHelpColumn);
  }
  if (!page.exit_statuses.empty()) {
    out += "\nExit status:\n";
    for (const auto& [status, meaning] : page.exit_statuses) {
      out += Entry(HelpEntry{status, meaning}, kStatusColumn);
    }
  }
  if (!page.notes.empty()) out += "\n" + Paragraphs(page.notes);
  return out;
}

}  // namespace orifice
