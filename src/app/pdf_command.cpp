#include "app/pdf_command.h"

#include <stdio.h>

#include <CLI/CLI.hpp>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "pdf/pdf_writer.h"
#include "pdf/printer_file.h"
#include "platform/shift_jis_mapping.h"
#include "platform/utf8_transcode.h"

namespace orifice {
namespace {

constexpr std::string_view kDescription =
    "Makes a PDF of the calculation sheets in a printer file of the calculator.";
constexpr std::string_view kFooter =
    "One A4 page a sheet, set in IPA Gothic with every column as printed, under an\n"
    "empty title block. The page ejects of the file divide it into pages; every part\n"
    "that prints anything is a page (an earlier printout stands on the first). The\n"
    "PDF replaces FILE only once it is complete. See docs/pdf-sheets.md.";

int Fail(const std::string& name, const std::string& message) {
  std::string line = "orifice pdf: " + (name.empty() ? "" : name + ": ") + message + "\n";
  fputs(line.c_str(), stderr);
  return 1;
}

// The whole of `path`; false with *error (the reason) when it cannot be read.
bool ReadWholeFile(FileSystem& files, const std::string& path, std::string* bytes,
                   std::string* error) {
  std::unique_ptr<InputFile> file = files.OpenInput(path, error);
  return file != nullptr && ReadToEnd(*file, bytes, error);
}

// The document's title: the TAG numbers of its sheets, or the printer file's name when no
// page shows one.
std::string DocumentTitle(const PrinterFile& file, const std::string& input) {
  std::string title;
  for (const std::vector<std::string>& page : file.pages) {
    std::string tag = SheetTagNumber(page);
    if (tag.empty()) continue;
    if (!title.empty()) title += ", ";
    title += ShiftJisToUtf8(tag, ShiftJisDecoder::Columns::kPlain);
  }
  return title.empty() ? input : title;
}

}  // namespace

int RunPdfCommand(std::span<const std::string_view> arguments, FileSystem& files) {
  CLI::App app{std::string(kDescription), "orifice pdf"};
  std::string input = "PRN";
  std::string output;
  std::string encoding = "auto";
  app.footer(std::string(kFooter));
  app.add_option("PRINTERFILE", input, "the printer file of the calculator")
      ->capture_default_str()
      ->type_name("FILE");
  app.add_option("-o,--output", output, "the PDF to write (replaced when it exists)")
      ->required()
      ->type_name("FILE");
  app.add_option("--encoding", encoding,
                 "auto: UTF-8 when the file is valid UTF-8, else Shift-JIS")
      ->capture_default_str()
      ->type_name("ENCODING")
      ->check(CLI::IsMember({"auto", "sjis", "utf-8"}));
  // CLI11 takes the arguments last first.
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    std::string help = app.help();
    fputs(help.c_str(), stdout);
    return fflush(stdout) == 0 ? 0 : 1;
  } catch (const CLI::ParseError& e) {
    std::string message = std::string("orifice pdf: ") + e.what() +
                          "\nTry 'orifice pdf --help' for more information.\n";
    fputs(message.c_str(), stderr);
    return kMisuseExitStatus;
  }

  // Every sheet line goes through CP932 on its way to the page.
  if (!ShiftJisMappingAvailable()) {
    return Fail("", "the C library cannot convert between CP932 and UTF-8");
  }
  std::string bytes, error;
  if (!ReadWholeFile(files, input, &bytes, &error)) return Fail(input, error);
  PrinterFile file;
  PrinterEncoding wanted = encoding == "sjis"    ? PrinterEncoding::kShiftJis
                           : encoding == "utf-8" ? PrinterEncoding::kUtf8
                                                 : PrinterEncoding::kDetect;
  if (!ReadPrinterFile(bytes, wanted, &file, &error)) return Fail(input, error);
  if (files.SameFile(input, output)) return Fail(output, "is the printer file itself");

  if (!CheckSheetFontInstalled(&error)) return Fail("", error);
  std::unique_ptr<PdfWriter> writer = PdfWriter::Create(files, output, &error);
  if (writer == nullptr) return Fail(output, error);
  writer->SetTitle(DocumentTitle(file, input));
  for (size_t i = 0; i < file.pages.size(); ++i) {
    PageContent page;
    page.lines = std::move(file.pages[i]);
    if (!writer->AddPage(page, &error)) {
      return Fail(output, "page " + std::to_string(i + 1) + ": " + error);
    }
  }
  if (!writer->Finish(&error) || !writer->Commit(&error)) return Fail(output, error);
  return 0;
}

}  // namespace orifice
