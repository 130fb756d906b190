// A printer file of the calculator (its PRN, or what a UTF-8 printer destination received)
// read back as printed pages. The bytes are Shift-JIS or UTF-8, as the program was built;
// both come back as Shift-JIS lines with the columns of the printer (records/printed_lines.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/encoding_bytes.h"

namespace orifice {

enum class PrinterEncoding { kDetect, kShiftJis, kUtf8 };

// The Shift-JIS a UTF-8 printer was given for `utf8`: the inverse of the printer's
// conversion, so the blank it put after a double-byte character that terminals draw one
// column wide is taken out again. A byte order mark first is dropped.
std::string Utf8PrinterTextToShiftJis(std::string_view utf8);

struct PrinterFile {
  PrinterEncoding encoding = PrinterEncoding::kDetect;  // what the bytes were read as
  std::vector<std::vector<std::string>> pages;          // PrintedPages of the Shift-JIS
};

// Reads `bytes` as `encoding`; kDetect takes UTF-8 when the bytes are well-formed UTF-8 and
// Shift-JIS otherwise (text only in ASCII is the same either way). False with *error (a
// sentence without the file's name) when the file is empty, is not text of the encoding, or
// prints nothing.
bool ReadPrinterFile(std::string_view bytes, PrinterEncoding encoding, PrinterFile* file,
                     std::string* error);

// The TAG number of a sheet's printed lines, its trailing blanks dropped (the sheet's
// "ＴＡＧ Ｎｏ：" line, the text from column 36); empty when the page shows none.
std::string SheetTagNumber(const std::vector<std::string>& lines);

}  // namespace orifice
