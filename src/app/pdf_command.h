// `orifice pdf -o FILE [--encoding auto|cp932|utf-8] [FILE]`: the sheets of a printer
// file written by the calculator (PRN unless named), one A4 page each, as a PDF.
#pragma once

#include <span>
#include <string_view>

#include "platform/file_system.h"

namespace orifice {

// Runs the command on the arguments after "pdf", reading and writing the files of `files`:
// messages on standard error as "orifice pdf: NAME: what went wrong", the help on standard
// output. Returns the exit status: 0 done, 1 the PDF could not be made (the named file then
// untouched), 2 a command line that cannot be obeyed.
int RunPdfCommand(std::span<const std::string_view> arguments, FileSystem& files);

}  // namespace orifice
