// Test support for the dialogs: expected console bytes written down step by step from the
// carriage-control rules, and answer scripts.
//
// The rules the expectations follow:
//   - a record with carriage control " " sends CR LF first when the line is open, nothing when
//     it is closed (at the start, or after a successful read, whose typed line end closed it);
//   - "0" sends CR LF when the line is closed, CR LF CR LF when it is open;
//   - an empty record sends only that prefix (and opens the line);
//   - a read after a prompt sends nothing; a read that fails with an error exit leaves the
//     line open.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace orifice::testing {

class ConsoleBytes {
 public:
  // CR LF, then `text`: a record on an open line, an empty record on an open line (no text),
  // or a "0" record on a closed line.
  ConsoleBytes& Line(std::string_view text = {}) {
    bytes_ += "\r\n";
    bytes_ += text;
    return *this;
  }
  // `text` with nothing before it: a record on a closed line, such as a prompt written again
  // right after the read of a refused answer.
  ConsoleBytes& Text(std::string_view text) {
    bytes_ += text;
    return *this;
  }
  // ClearScreen on a closed line: the escape sequence alone.
  ConsoleBytes& ClearScreen() { return Text("\x1b[2J"); }
  // The material list on an open line: sixteen box lines behind one blank, then the empty record.
  ConsoleBytes& MaterialList() {
    for (std::string_view line : {
             " ********************************************",
             " *                                          *",
             " *  配管・オリフィス・ノズル・ベンチュリ管  *",
             " *  ----------  一  覧  表  --------------  *",
             " *                                          *",
             " *  1･･SS41P (SS41,SGP,STPG etc.)           *",
             " *  2･･SCPH2 (SCPH2,SCPH21,MCB etc.)        *",
             " *  3･･FC20  (FC20,FCBM,SC49,etc.)          *",
             " *  4･･SUS410(SUS410,SUS430,630,440A etc.)  *",
             " *  5･･SUS310(SUS310S,NAR-A,NAR-B etc.)     *",
             " *  6･･SUS304(SUS304,SUS309 etc.)           *",
             " *  7･･SUS316(SUS316,317,SUS347 etc.)       *",
             " *  8･･HC    (H-C etc.)                     *",
             " *  9･･TITAN (Titan etc.)                   *",
             " *                               May.26,92  *",
             " ********************************************",
         })
      Line(line);
    return Line();
  }
  const std::string& str() const { return bytes_; }

 private:
  std::string bytes_;
};

// The typed answers, one line each.
inline std::string Answers(std::initializer_list<std::string_view> lines) {
  std::string script;
  for (std::string_view line : lines) {
    script += line;
    script += '\n';
  }
  return script;
}

}  // namespace orifice::testing
