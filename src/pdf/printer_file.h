// A printer file of the calculator (its PRN, or what a UTF-8 printer destination received)
// read back as printed pages, page by page as the bytes come. The bytes are Shift-JIS or
// UTF-8, as the program was built; both come back as Shift-JIS lines with the columns of the
// printer (records/printed_lines.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/encoding_bytes.h"
#include "records/printed_lines.h"

namespace orifice {

enum class PrinterEncoding { kDetect, kShiftJis, kUtf8 };

// The Shift-JIS a UTF-8 printer was given for `utf8`: the inverse of the printer's
// conversion, so the blank it put after a double-byte character that terminals draw one
// column wide is taken out again. A byte order mark first is dropped.
std::string Utf8PrinterTextToShiftJis(std::string_view utf8);

// The most bytes one printed page may take in the file (from one page eject, or the end of a
// form of 66 lines, to the next): a sheet takes some 4 kB, so a page past this is no
// printout (a device, a file of another kind) and is refused as soon as it is passed.
inline constexpr size_t kMaxPrinterPageBytes = 1024 * 1024;

// How many bytes the encoding is decided on, from the first byte that is not ASCII.
inline constexpr size_t kPrinterEncodingBytes = 64 * 1024;

// A printer file read as it comes, page by page, in the memory of one page whatever its
// length. kDetect reads UTF-8 when the bytes from the first that is not ASCII are
// well-formed UTF-8 for kPrinterEncodingBytes (or to the end of the file), Shift-JIS
// otherwise; text only in ASCII is the same either way.
class PrinterFileReader {
 public:
  explicit PrinterFileReader(PrinterEncoding encoding) : encoding_(encoding), asked_(encoding) {}

  // Takes the next bytes of the file. False with *error (a sentence without the file's name)
  // once the bytes are found to be no text of the encoding, or a page runs past
  // kMaxPrinterPageBytes; nothing more may be added then.
  bool Add(std::string_view bytes, std::string* error);
  // After the last bytes. False with *error when the file is empty, is no text of the
  // encoding, or prints nothing.
  bool End(std::string* error);
  // Takes out the next page printed so far (Shift-JIS lines, as PrintedPages gives them);
  // false when no page is ready.
  bool TakePage(std::vector<std::string>* page) { return printer_.TakePage(page); }

  // What the bytes are read as: kDetect while only ASCII has come.
  PrinterEncoding encoding() const { return encoding_; }

 private:
  bool AddLine(std::string_view line, std::string* error);
  bool Decide(std::string* error);
  bool Print(std::string_view lines, size_t offset, std::string* error);
  bool Fail(std::string error, std::string* out);

  PrinterEncoding encoding_;  // kDetect until decided
  PrinterEncoding asked_;
  LinePrinter printer_;
  std::string line_;    // the bytes of the line being read, up to its LF
  std::string held_;    // undecided lines, held from the first that is not ASCII
  size_t held_offset_ = 0;
  size_t offset_ = 0;   // of the first byte of line_ in the file
  std::string error_;   // why the file was refused; empty while it is not
};

// The whole of a printer file read at once (a PrinterFileReader given all of `bytes`).
struct PrinterFile {
  PrinterEncoding encoding = PrinterEncoding::kDetect;  // what the bytes were read as
  std::vector<std::vector<std::string>> pages;          // PrintedPages of the Shift-JIS
};

// Reads `bytes` as `encoding` (kDetect as PrinterFileReader decides). False with *error (a
// sentence without the file's name) when the file is empty, is not text of the encoding,
// has a page too long, or prints nothing.
bool ReadPrinterFile(std::string_view bytes, PrinterEncoding encoding, PrinterFile* file,
                     std::string* error);

// The TAG number of a sheet's printed lines, its trailing blanks dropped (the sheet's
// "ＴＡＧ Ｎｏ：" line, the text from column 36); empty when the page shows none.
std::string SheetTagNumber(const std::vector<std::string>& lines);

}  // namespace orifice
