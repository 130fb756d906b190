#include "app/batch_command.h"

#include <memory>
#include <utility>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#if ORIFICE_PDF
#include "app/batch_pdf.h"
#endif
#include "batch/batch_run.h"
#include "records/case_template.h"
#include "fields/iso_date.h"
#include "platform/standard_text.h"
#include "records/page_content.h"

namespace orifice {
namespace {

// Standard error, unbuffered, for the run's messages (UTF-8).
class StandardError : public ByteSink {
 public:
  void Append(std::string_view bytes) override { WriteStandardText(StandardStream::kError, bytes); }
};

constexpr char kDescription[] =
    "Sizes every case of an instrument index (a CSV or JSON case file) with the calculator's\n"
    "own equations, without the dialog. One result per case, in input order: CSV on standard\n"
    "output, or the file of -o (.csv, .json, .jsonl). Errors name the file, the line and the\n"
    "column; every other case is still sized. Exit status 0 when every case was sized\n"
    "(warnings allowed), 1 when any case failed, 2 when the run could not start.\n"
    "See docs/batch.md and docs/case-files.md.";

// The spellings an option accepts, ASCII case ignored, and what each means; the first of each
// meaning is the one the help shows.
template <typename T>
using Choices = std::vector<std::pair<std::string, T>>;

const Choices<CaseFormat> kCaseFormats = {
    {"csv", CaseFormat::kCsv}, {"json", CaseFormat::kJson}, {"jsonl", CaseFormat::kJsonLines}};
const Choices<TextEncoding> kEncodings = {{"auto", TextEncoding::kDetect},
                                          {"utf-8", TextEncoding::kUtf8},
                                          {"cp932", TextEncoding::kCp932},
                                          {"utf8", TextEncoding::kUtf8},
                                          {"shift-jis", TextEncoding::kCp932},
                                          {"sjis", TextEncoding::kCp932}};
const Choices<ResultFormat> kResultFormats = {
    {"csv", ResultFormat::kCsv}, {"json", ResultFormat::kJson}, {"jsonl", ResultFormat::kJsonLines}};
const Choices<CsvEncoding> kCsvEncodings = {{"utf-8", CsvEncoding::kUtf8WithBom},
                                            {"cp932", CsvEncoding::kCp932},
                                            {"utf8", CsvEncoding::kUtf8WithBom},
                                            {"shift-jis", CsvEncoding::kCp932}};
const Choices<SheetEncoding> kSheetEncodings = {{"shift-jis", SheetEncoding::kShiftJis},
                                                {"utf-8", SheetEncoding::kUtf8},
                                                {"sjis", SheetEncoding::kShiftJis},
                                                {"cp932", SheetEncoding::kShiftJis},
                                                {"utf8", SheetEncoding::kUtf8}};

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// An option whose value must be one of `choices`; anything else is a misuse.
template <typename T>
void AddChoice(CLI::App& app, const std::string& name, std::string* value, const Choices<T>& choices,
               const std::string& description) {
  std::vector<std::string> names;
  std::string shown;
  for (const auto& [spelling, meaning] : choices) {
    names.push_back(spelling);
    bool first = true;
    for (const auto& [other, other_meaning] : choices) {
      if (other_meaning == meaning) {
        first = other == spelling;
        break;
      }
    }
    if (first) shown += (shown.empty() ? "" : "|") + spelling;
  }
  app.add_option(name, *value, description)
      ->type_name(shown)
      ->check(CLI::IsMember(names, CLI::ignore_case).description(""));
}

template <typename T>
T Choice(const Choices<T>& choices, const std::string& value) {
  for (const auto& [spelling, meaning] : choices) {
    if (spelling == Lower(value)) return meaning;
  }
  return choices.front().second;  // not reached: the option accepts these spellings only
}

// The CSV layout options as typed into *options; a message when one cannot be used.
std::string ReadLayoutOptions(const std::string& delimiter, const std::string& header_line,
                              BatchOptions* options) {
  if (!delimiter.empty()) {
    const std::string name = Lower(delimiter);
    if (name == "comma" || name == ",") {
      options->delimiter = ',';
    } else if (name == "semicolon" || name == ";") {
      options->delimiter = ';';
    } else if (name == "tab" || name == "\\t" || name == "\t") {
      options->delimiter = '\t';
    } else {
      return "--delimiter: '" + delimiter + "' is not one of comma, semicolon and tab";
    }
  }
  if (!header_line.empty()) {
    size_t line = 0;
    for (char c : header_line) {
      if (c < '0' || c > '9' || line > 1000000000) {
        line = 0;
        break;
      }
      line = line * 10 + static_cast<size_t>(c - '0');
    }
    if (line == 0) {
      return "--header-line: '" + header_line + "' is not a line number (1 for the first line)";
    }
    options->header_line = line;
  }
  if (options->decimal_comma && options->delimiter == ',') {
    return "--decimal-comma: the decimal comma cannot also separate the cells; give "
           "--delimiter semicolon or tab";
  }
  if (BatchReaderOptions(*options).format != CaseFormat::kCsv) {
    // JSON has no delimiter, no header line, and its numbers have decimal points.
    const char* option = options->delimiter != 0     ? "--delimiter"
                         : options->header_line != 0 ? "--header-line"
                         : options->decimal_comma    ? "--decimal-comma"
                                                     : nullptr;
    if (option != nullptr) {
      return std::string(option) + ": the case file is JSON, and the option is for CSV case "
             "files (--format csv reads it as CSV)";
    }
  }
  return {};
}

}  // namespace

int RunBatchCommand(std::span<const std::string_view> arguments, FileSystem& files) {
  CLI::App app(kDescription, "orifice batch");
  app.set_help_flag("-h,--help", "show this help and exit");
  BatchOptions options;
  bool write_template = false;

  app.add_option("FILE", options.input, "the case file; - or none: standard input");
  app.add_flag("--template", write_template,
               "write a case file header with every column and its default unit, and one "
               "example case, to standard output, and exit");
  std::string format, encoding, output_format, csv_encoding, sheets_encoding;
  AddChoice(app, "--format", &format, kCaseFormats,
            "the case file's format (default: from its name, else csv)");
  AddChoice(app, "--encoding", &encoding, kEncodings,
            "the case file's encoding (default auto: a BOM, else UTF-8 when valid, else CP932)");
  app.add_option("-o,--output", options.output,
                 "the results file (.csv, .json, .jsonl); - or none: CSV on standard output");
  AddChoice(app, "--output-format", &output_format, kResultFormats,
            "the results' format (default: from -o's name, else csv)");
  AddChoice(app, "--csv-encoding", &csv_encoding, kCsvEncodings,
            "the results CSV's encoding: utf-8 (with BOM, the default) or cp932");
  app.add_option("--sheets", options.sheets,
                 "also write the calculation sheet of every sized case to this file, exactly as "
                 "the printer gets it");
  AddChoice(app, "--sheets-encoding", &sheets_encoding, kSheetEncodings,
            "the sheets' encoding: shift-jis (the printer's, the default) or utf-8");

  // How a CSV case file exported from a spreadsheet is laid out.
  std::string delimiter, header_line;
  app.add_option("--delimiter", delimiter,
                 "the CSV case file's delimiter (default: its sep= line, else its header's)")
      ->type_name("comma|semicolon|tab");
  app.add_flag("--decimal-comma", options.decimal_comma,
               "numbers written with a decimal comma (2,5); cells then split by ; or tab");
  app.add_option("--header-line", header_line,
                 "the CSV header's line, from 1; the lines above it (a title) are skipped")
      ->type_name("N");

  std::string pdf;
  TitleBlock title;
  // A build without PDF (the Windows program) takes the options, to say what to do instead,
  // but its help does not show them.
#if ORIFICE_PDF
  const std::string pdf_group = "Options";
#else
  const std::string pdf_group = "";
#endif
  app.add_option("--pdf", pdf,
                 "also write a PDF: one A4 page a sized case with its title block, the sheet as "
                 "the printer gets it, its warnings in words, the comparison with ISO "
                 "5167-2:2003 and the transmitter table")
      ->group(pdf_group);
  app.add_option("--client", title.client,
                 "the PDF title block's client or plant, where the case file gives none")
      ->group(pdf_group);
  app.add_option("--project", title.project, "... its project")->group(pdf_group);
  app.add_option("--title", title.document_title, "... its document title")->group(pdf_group);
  app.add_option("--document", title.document_number, "... its document number")->group(pdf_group);
  app.add_option("--revision", title.revision, "... its revision")->group(pdf_group);
  app.add_option("--date", title.date,
                 "... its date, YYYY-MM-DD (default: the latest of the case file's, else today)")
      ->check([](const std::string& date) {
        return IsIsoDate(date) ? std::string() : "not a date YYYY-MM-DD: " + date;
      })
      ->group(pdf_group);
  app.add_option("--prepared-by", title.prepared_by, "... who prepared it")->group(pdf_group);
  app.add_option("--checked-by", title.checked_by, "... who checked it")->group(pdf_group);
  app.add_option("--approved-by", title.approved_by, "... who approved it")->group(pdf_group);

  // CLI11 takes the arguments last first.
  std::vector<std::string> args(arguments.rbegin(), arguments.rend());
  try {
    app.parse(args);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return WriteStandardText(StandardStream::kOutput, app.help()) ? 0 : 1;
    WriteStandardText(StandardStream::kError, "orifice batch: " + std::string(e.what()) +
                                                  "\nTry 'orifice batch --help' for more information.\n");
    return kBatchMisuse;
  }

  if (!format.empty()) options.input_format = Choice(kCaseFormats, format);
  if (!encoding.empty()) options.input_encoding = Choice(kEncodings, encoding);
  if (!output_format.empty()) options.output_format = Choice(kResultFormats, output_format);
  if (!csv_encoding.empty()) options.csv_encoding = Choice(kCsvEncodings, csv_encoding);
  if (!sheets_encoding.empty()) options.sheets_encoding = Choice(kSheetEncodings, sheets_encoding);
  if (std::string problem = ReadLayoutOptions(delimiter, header_line, &options); !problem.empty()) {
    WriteStandardText(StandardStream::kError, "orifice batch: " + problem +
                                                  "\nTry 'orifice batch --help' for more information.\n");
    return kBatchMisuse;
  }

  StandardError errors;
  if (write_template) {
    std::unique_ptr<OutputFile> out = files.StandardTextOutput(TextEncoding::kUtf8);
    WriteCaseTemplate(*out);
    std::string error;
    if (!out->Finish(&error) || !out->Commit(&error)) {
      // A reader that went away (| head) ends the run quietly.
      if (!out->ReaderGone()) errors.Append("orifice batch: " + out->name() + ": " + error + "\n");
      return 1;
    }
    return 0;
  }
#if ORIFICE_PDF
  std::unique_ptr<BatchPdf> sheets_pdf;
  if (!pdf.empty()) {
    const std::string input = options.input == "-" ? "standard input" : options.input;
    sheets_pdf = std::make_unique<BatchPdf>(files, pdf, title, options, input, &errors);
  }
  return RunBatch(options, files, errors, sheets_pdf.get());
#else
  // Refused before anything is read or written: a run that left out an output it was asked
  // for would look complete to a script.
  if (!pdf.empty()) {
    errors.Append(
        "orifice batch: --pdf: the Windows program makes no PDF; nothing was sized.\n"
        "Write the sheets with --sheets and run orifice pdf on Linux with them, or open the\n"
        "cases in the web page (orifice serve) and save their print view as a PDF.\n");
    return kBatchMisuse;
  }
  return RunBatch(options, files, errors, nullptr);
#endif
}

}  // namespace orifice
