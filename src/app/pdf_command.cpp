/*
 * Makes a PDF from a printer file in one pass. RunPdfCommand parses the arguments, checks what can
 * be checked early, opens the input and creates the writer last; WritePages then moves bytes into
 * the page reader and finished pages into the writer. A failure returns at once with its exit
 * status, and the PDF is committed only after the whole input has been read and each page added.
 */
#include "app/pdf_command.h"

#include <stdio.h>

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/command_options.h"
#include "app/encoding_option.h"
#include "pdf/pdf_writer.h"
#include "pdf/printer_file.h"
#include "platform/run_files.h"
#include "platform/shift_jis_mapping.h"
#include "platform/utf8_transcode.h"

namespace orifice {
namespace {

// Only the text around the options; the options themselves are declared on the CLI::App in
// RunPdfCommand, and ParseCommand gets both.
CommandText PdfText() {
  CommandText text;
  text.name = "orifice pdf";
  text.usages = {"orifice pdf -o FILE [OPTION]... [FILE]"};
  text.summary =
      "Make a PDF of the calculation sheets in a printer file of the calculator (the last "
      "FILE; PRN when none is given, - for standard input): one A4 page a sheet, set in IPA "
      "Gothic with every column as printed, under an empty title block. The page ejects of "
      "the file divide it into pages; every part that prints anything is a page (an earlier "
      "printout stands on the first).";
  text.exit_statuses = {
      {"0", "the PDF was written"},
      {"1", "the printer file could not be read or holds no sheet, or the PDF could not be "
            "written"},
      {"2", "the command line was wrong, or the PDF would be the printer file or a folder"}};
  text.notes =
      "The PDF replaces the file of -o only once it is complete (- writes it to standard "
      "output, and a device or a FIFO is written as it goes). See docs/pdf-sheets.md.";
  return text;
}

// An empty `name` drops the "NAME: " part, for failures that belong to no single file. Returns the
// status so that callers can write `return Fail(...)`.
int Fail(const std::string& name, const std::string& message, int status = 1) {
  std::string line = "orifice pdf: " + (name.empty() ? "" : name + ": ") + message + "\n";
  fputs(line.c_str(), stderr);
  return status;
}

// The document's title: the TAG numbers of its sheets, in order.
void AddToTitle(const std::vector<std::string>& page, std::string* title) {
  // A page without a TAG number changes nothing, and the comma goes in only between tags: pages
  // tagged A, none, B give "A, B". A tag that comes twice is listed twice.
  std::string tag = SheetTagNumber(page);
  if (tag.empty()) return;
  if (!title->empty()) *title += ", ";
  *title += ShiftJisToUtf8(tag, ShiftJisDecoder::Columns::kPlain);
}

// The printer file `input` read piece by piece into the pages of `writer`, each page drawn
// as soon as it is printed. The exit status: 0, or 1 after its message (none when the PDF
// goes to standard output and its reader went away).
int WritePages(InputFile& input, const std::string& input_name, PrinterEncoding encoding,
               PdfWriter& writer, const std::string& output_name) {
  PrinterFileReader reader(encoding);
  std::string title, error;
  std::vector<std::string> page;
  // Reused for each read; only the first `got` bytes belong to the current piece, which may stop
  // in the middle of a sheet.
  std::vector<char> piece(64 * 1024);
  int pages = 0;
  // The end of the input clears `more` instead of leaving the loop, so that the pages still held
  // after End are taken below before the loop stops.
  for (bool more = true; more;) {
    size_t got = 0;
    switch (input.Read(piece, &got, &error)) {
      case ReadStatus::kBytes:
        if (!reader.Add(std::string_view(piece.data(), got), &error)) return Fail(input_name, error);
        break;
      case ReadStatus::kEnd:
        if (!reader.End(&error)) return Fail(input_name, error);
        more = false;
        break;
      case ReadStatus::kError:
        return Fail(input_name, error);
    }
    // One piece can complete several pages or none, so the reader is emptied before the next read.
    while (reader.TakePage(&page)) {
      ++pages;
      AddToTitle(page, &title);
      PageContent content;
      // Moves the lines out of `page`, so AddToTitle has to read them first; the next TakePage
      // fills it again.
      content.lines = std::move(page);
      if (!writer.AddPage(content, &error)) {
        // With the reader of the output gone a message would help nobody, but the status still
        // tells of the failure.
        if (writer.ReaderGone()) return 1;
        return Fail(output_name, "page " + std::to_string(pages) + ": " + error);
      }
    }
  }
  // The printer file's name when no page shows a TAG number.
  writer.SetTitle(title.empty() ? input_name : title);
  // The title is set before Finish, and Commit runs only when Finish succeeded. The returns above
  // skip both, so a half-made document is never committed.
  if (!writer.Finish(&error) || !writer.Commit(&error)) {
    return writer.ReaderGone() ? 1 : Fail(output_name, error);
  }
  return 0;
}

}  // namespace

int RunPdfCommand(std::span<const std::string_view> arguments, FileSystem& files) {
  CLI::App app("", "orifice pdf");
  AddHelpAndVersion(app);
  std::string input = "PRN";
  std::string output;
  EncodingName encoding = EncodingName::kAuto;
  app.add_option("FILE", input, "the printer file of the calculator (default PRN)")
      ->type_name("FILE");
  app.add_option("-o,--output", output, "the PDF to write (replaced when it exists)")
      ->required()
      ->type_name("FILE");
  AddEncodingOption(app, "--encoding", &encoding,
                    {EncodingName::kAuto, EncodingName::kCp932, EncodingName::kUtf8},
                    "the printer file's encoding: auto (the default: UTF-8 when the file is "
                    "valid UTF-8, else Shift-JIS), cp932 (Shift-JIS) or utf-8");
  // A status here means that the run is over, as after the help or a misuse. The variables bound
  // above hold the user's choices only from this point on.
  if (std::optional<int> status = ParseCommand(app, PdfText(), arguments)) return *status;

  // Every sheet line goes through CP932 on its way to the page.
  if (!ShiftJisMappingAvailable()) {
    return Fail("", "the C library cannot convert between CP932 and UTF-8");
  }
  // kAuto takes the last branch and leaves the choice of encoding to the reader.
  PrinterEncoding wanted = encoding == EncodingName::kCp932  ? PrinterEncoding::kShiftJis
                           : encoding == EncodingName::kUtf8 ? PrinterEncoding::kUtf8
                                                             : PrinterEncoding::kDetect;
  // Before anything is read: the PDF may not be the printer file, nor a folder.
  const RunFile run_files[] = {{"the printer file", input, false}, {"the PDF", output, true}};
  // The returned text is itself the verdict: empty means that the names can be used. A bad pair
  // counts as misuse, not as a failed run.
  if (std::string problem = CheckRunFiles(files, run_files); !problem.empty()) {
    return Fail("", problem, kMisuseExitStatus);
  }
  std::string error;
  std::unique_ptr<InputFile> file =
      input == "-" ? files.StandardInput() : files.OpenInput(input, &error);
  if (file == nullptr) return Fail(input, error);
  // Comes before the writer is created, so a missing font ends the run with no output begun.
  if (!CheckSheetFontInstalled(&error)) return Fail("", error);
  std::unique_ptr<PdfWriter> writer = PdfWriter::Create(files, output, &error);
  if (writer == nullptr) return Fail(output, error);
  // The names are for messages, so "-" is put into words. The input's name is also the title when
  // no page has a tag: such a file piped in is titled "standard input".
  return WritePages(*file, input == "-" ? "standard input" : input, wanted, *writer,
                    output == "-" ? "standard output" : output);
}

}  // namespace orifice
