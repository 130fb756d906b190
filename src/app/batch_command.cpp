/*
 * Turns the command line of `orifice batch` into a BatchOptions and starts the run with it, or
 * writes the case template instead. RunBatchCommand binds the options to locals and to fields of
 * BatchOptions and TitleBlock, ParseCommand fills them, and Choice and ReadLayoutOptions translate
 * typed words into the values RunBatch takes. The order counts: the input name and its format have
 * to be set before the layout options are checked against them, and a misuse found here returns
 * before RunBatch is called. The sizing itself is left to RunBatch, whose result is handed back to
 * the caller.
 */
#include "app/batch_command.h"

#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#if ORIFICE_PDF
#include "app/batch_pdf.h"
#endif
#include "app/command_options.h"
#include "app/encoding_option.h"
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

// What the help offers: a workbook only where the program makes one.
#if ORIFICE_XLSX
constexpr char kResultFiles[] = ".csv, .json, .jsonl, .xlsx";
constexpr char kOutputHelp[] =
    "the results file (.csv, .json, .jsonl, .xlsx); - or none: CSV on standard output";
constexpr char kOutputFormatHelp[] =
    "the results' format: csv, json, jsonl or xlsx (default: from the name of -o, else csv)";
#else
// Both branches define the same three names, so the code below needs no condition of its own to
// print them. A new result format has to be added to the texts of both branches and to
// kResultFormats.
constexpr char kResultFiles[] = ".csv, .json, .jsonl";
constexpr char kOutputHelp[] = "the results file (.csv, .json, .jsonl); - or none: CSV on standard output";
constexpr char kOutputFormatHelp[] =
    "the results' format: csv, json or jsonl (default: from the name of -o, else csv)";
#endif

// What the help says besides the options.
CommandText BatchText() {
  CommandText text;
  text.name = "orifice batch";
  text.usages = {"orifice batch [OPTION]... [FILE]", "orifice batch --template [-o FILE]"};
  text.summary =
      "Size every case of an instrument index, a CSV or JSON case file, with the calculator's "
      "own equations, without the dialog. One result per case, in input order: CSV on "
      "standard output, or the file of -o (" + std::string(kResultFiles) + "). Errors name the file, the "
      "line and the column; every other case is still sized. With no FILE (or -) the case "
      "file is read from standard input; from a terminal, the command says that it waits for "
      "it (end it with Ctrl-D; Ctrl-Z and Enter on Windows).";
  // Text for the help only: the statuses themselves come from the return statements of
  // WriteTemplate and RunBatchCommand and from RunBatch, so a change there has to be repeated
  // here.
  text.exit_statuses = {
      {"0", "every case was sized (warnings allowed)"},
      {"1", "a case failed, or an output could not be written"},
      {"2", "the command line was wrong, or the run could not start (a file that cannot be "
            "opened or used, an output that is the case file or a folder)"}};
  text.notes = "See docs/batch.md and docs/case-files.md.";
  return text;
}

// The note of a run that reads its case file from a terminal: without it the command would
// seem to hang.
#ifdef _WIN32
constexpr char kWaitingForCaseFile[] =
    "orifice batch: reading the case file from the console; end it with Ctrl-Z and Enter,\n"
    "or give a FILE (orifice batch --help)\n";
#else
constexpr char kWaitingForCaseFile[] =
    "orifice batch: reading the case file from the terminal; end it with Ctrl-D, or give a\n"
    "FILE (orifice batch --help)\n";
#endif

// The spellings an option accepts, ASCII case ignored, and what each means; the first of each
// meaning is the one the help shows.
template <typename T>
using Choices = std::vector<std::pair<std::string, T>>;

// Spellings in these tables must be in lower case. Choice lowers the typed value but not the
// table's entry, so an entry "CSV" would pass the check in AddChoice, match nothing in Choice and
// end up as the first entry's meaning.
const Choices<CaseFormat> kCaseFormats = {
    {"csv", CaseFormat::kCsv}, {"json", CaseFormat::kJson}, {"jsonl", CaseFormat::kJsonLines}};
// xlsx is taken by a build without a workbook too, to say what to do instead (RunBatch).
const Choices<ResultFormat> kResultFormats = {{"csv", ResultFormat::kCsv},
                                              {"json", ResultFormat::kJson},
                                              {"jsonl", ResultFormat::kJsonLines},
                                              {"xlsx", ResultFormat::kXlsx}};
// --units: the input quantities in the calculator's units, or in the case file's too.
const Choices<bool> kUnits = {{"calculator", false}, {"input", true}};

// Changes the letters A to Z only, whatever the locale; other bytes, those of UTF-8 characters
// among them, stay as they are.
std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// An option whose value must be one of `choices`; anything else is a misuse.
template <typename T>
CLI::Option* AddChoice(CLI::App& app, const std::string& name, std::string* value,
                       const Choices<T>& choices, const std::string& description) {
  std::vector<std::string> names;
  for (const auto& [spelling, meaning] : choices) names.push_back(spelling);
  // CLI11 keeps a reference to *value and fills it while parsing, so the string must outlive
  // ParseCommand. It stays empty when the option is not given, which is what RunBatchCommand tests
  // later. The emptied description keeps the list of names from being printed beside FORMAT in the
  // help.
  return app.add_option(name, *value, description)
      ->type_name("FORMAT")
      ->check(CLI::IsMember(names, CLI::ignore_case).description(""));
}

// Call it only with a value that was given and passed the check of AddChoice, and with a table
// that is not empty. For example "JSONL" is lowered to "jsonl" and gives CaseFormat::kJsonLines.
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
  // An empty string means that the option was not given; the field of *options then keeps its
  // value, and 0 in it is read below as "no delimiter chosen".
  if (!delimiter.empty()) {
    const std::string name = Lower(delimiter);
    if (name == "comma" || name == ",") {
      options->delimiter = ',';
    } else if (name == "semicolon" || name == ";") {
      options->delimiter = ';';
    } else if (name == "tab" || name == "\\t" || name == "\t") {
      // A shell usually hands on \t as a backslash and a t, so these two characters are taken as
      // well as the word and a real tab.
      options->delimiter = '\t';
    } else {
      return "--delimiter: '" + delimiter + "' is not one of comma, semicolon and tab";
    }
  }
  if (!header_line.empty()) {
    size_t line = 0;
    // Builds the number digit by digit: "12" gives 1, then 1 * 10 + 2 = 12. Zero doubles as the
    // mark of a bad value, as lines count from 1, so "12a", "-3" and "0" all reach the same
    // message. The bound is tested before each digit is added, which stops a long row of digits
    // from growing without end.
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
  // Catches only a comma that was asked for by name. With no --delimiter the field is still 0 and
  // the decimal comma passes this test.
  if (options->decimal_comma && options->delimiter == ',') {
    return "--decimal-comma: the decimal comma cannot also separate the cells; give "
           "--delimiter semicolon or tab";
  }
  // The format is asked of BatchReaderOptions because input_format is set here only when --format
  // was typed. The caller must therefore have stored the input name and --format before this call.
  if (BatchReaderOptions(*options).format != CaseFormat::kCsv) {
    // JSON has no delimiter, no header line, and its numbers have decimal points.
    const char* option = options->delimiter != 0     ? "--delimiter"
                         : options->header_line != 0 ? "--header-line"
                         : options->decimal_comma    ? "--decimal-comma"
                                                     : nullptr;
    // One option is named even when several were given, in the order of the chain above: with
    // --header-line and --decimal-comma together the message speaks of --header-line.
    if (option != nullptr) {
      return std::string(option) + ": the case file is JSON, and the option is for CSV case "
             "files (--format csv reads it as CSV)";
    }
  }
  return {};
}

// `orifice batch --template`: the template to standard output or to the file of -o, which
// is written as every output is (replaced only once complete).
int WriteTemplate(const std::string& output, FileSystem& files, ByteSink& errors) {
  std::string error;
  std::unique_ptr<OutputFile> out = output.empty() || output == "-"
                                        ? files.StandardTextOutput(TextEncoding::kUtf8)
                                        : files.CreateOutput(output, &error);
  // No output could be opened, so nothing has been written; this counts as a run that could not
  // start, unlike a failure while writing, which returns 1 below.
  if (out == nullptr) {
    errors.Append("orifice batch: " + output + ": " + error + "\n");
    return kBatchMisuse;
  }
  WriteCaseTemplate(*out);
  // The test stops at the first failure: after a failed Finish, Commit is not called, so an
  // incomplete template does not take the place of an existing file. Either call leaves its reason
  // in `error`.
  if (!out->Finish(&error) || !out->Commit(&error)) {
    // A reader that went away (| head) ends the run quietly.
    if (!out->ReaderGone()) errors.Append("orifice batch: " + out->name() + ": " + error + "\n");
    // The status is 1 for a reader that went away too; only the message is left out.
    return 1;
  }
  return 0;
}

}  // namespace

// Declares the options, parses, translates the results into `options`, then runs one of the two
// jobs. The options hold references to the locals and to the fields of `options` and `title`, so
// all of these must stay in place until ParseCommand has returned.
int RunBatchCommand(std::span<const std::string_view> arguments, FileSystem& files) {
  CLI::App app("", "orifice batch");
  AddHelpAndVersion(app);
  BatchOptions options;
  bool write_template = false;

  app.add_option("FILE", options.input, "the case file; - or none: standard input")
      ->type_name("FILE");
  app.add_flag("--template", write_template,
               "write a case file with every column and its default unit, and one example "
               "case, to standard output or the file of -o, and exit");
  std::string format, output_format;
  // These starting values are the defaults: an option that is not given leaves its variable alone,
  // and the translation after parsing treats both cases alike.
  EncodingName encoding = EncodingName::kAuto, csv_encoding = EncodingName::kUtf8,
               sheets_encoding = EncodingName::kCp932;
  AddChoice(app, "--format", &format, kCaseFormats,
            "the case file's format: csv, json or jsonl (default: from its name, else csv)");
  AddEncodingOption(app, "--encoding", &encoding,
                    {EncodingName::kAuto, EncodingName::kUtf8, EncodingName::kCp932},
                    "the case file's encoding: auto (the default: a byte order mark, else "
                    "UTF-8 when valid, else CP932), utf-8 or cp932");
  app.add_option("-o,--output", options.output, kOutputHelp)->type_name("FILE");
  AddChoice(app, "--output-format", &output_format, kResultFormats, kOutputFormatHelp);
  AddEncodingOption(app, "--csv-encoding", &csv_encoding, {EncodingName::kUtf8, EncodingName::kCp932},
                    "the results CSV's encoding: utf-8 (with a byte order mark, the default) "
                    "or cp932");
  app.add_option("--sheets", options.sheets,
                 "also write the calculation sheet of every sized case to FILE, exactly as "
                 "the printer gets it")
      ->type_name("FILE");
  AddEncodingOption(app, "--sheets-encoding", &sheets_encoding,
                    {EncodingName::kCp932, EncodingName::kUtf8},
                    "the sheets' encoding: cp932 (the printer's Shift-JIS, the default) or "
                    "utf-8");
  bool quiet = false;
  app.add_flag("-q,--quiet", quiet,
               "no summary on standard error at the end (cases sized, failed, the time) and no "
               "progress bar on a terminal; the errors are shown all the same");
  app.add_option("--max-errors", options.max_errors,
                 "show at most N errors of cases on standard error, then how many more there "
                 "were (default 100; 0: every one); the results hold every one")
      ->type_name("N")
      ->check([](const std::string& n) {
        // The check sees the typed text before it is converted. Digits alone rule out signs and
        // forms such as 1e3, and 18 of them at most keep the number below 10^18, within a 64-bit
        // integer. An empty result string tells CLI11 that the value is accepted.
        const bool digits =
            !n.empty() && n.size() <= 18 && n.find_first_not_of("0123456789") == std::string::npos;
        return digits ? std::string() : "not a number of errors (0, 1, 2, ...): " + n;
      });
  std::string units;
  // AddChoice returns the option so that its type name FORMAT can be replaced here by UNITS.
  AddChoice(app, "--units", &units, kUnits,
            "the results CSV's input quantities: calculator (their units, the default) or "
            "input (each in its unit of the case file's header too)")
      ->type_name("UNITS");

  // How a CSV case file exported from a spreadsheet is laid out.
  std::string delimiter, header_line;
  app.add_option("--delimiter", delimiter,
                 "the CSV case file's delimiter: comma, semicolon or tab (default: its sep= "
                 "line, else its header's)")
      ->type_name("DELIMITER");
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
  const std::string pdf_group = "PDF sheets";
#else
  // CLI11 leaves the options of a group with an empty name out of the help but still parses them.
  const std::string pdf_group = "";
#endif
  app.add_option("--pdf", pdf,
                 "also write a PDF: one A4 page a sized case with its title block, the sheet as "
                 "the printer gets it, its warnings in words, the comparison with ISO "
                 "5167-2:2003 and the transmitter table")
      ->type_name("FILE")
      ->group(pdf_group);
  app.add_option("--client", title.client,
                 "the PDF title block's client or plant, where the case file gives none")
      ->group(pdf_group);
  // The help texts from here on continue the sentence of --client, so they read properly only
  // while they are listed after it.
  app.add_option("--project", title.project, "... its project")->group(pdf_group);
  app.add_option("--title", title.document_title, "... its document title")->group(pdf_group);
  app.add_option("--document", title.document_number, "... its document number")
      ->type_name("ID")
      ->group(pdf_group);
  app.add_option("--revision", title.revision, "... its revision")->group(pdf_group);
  app.add_option("--date", title.date,
                 "... its date, YYYY-MM-DD (default: the latest of the case file's, else today)")
      ->type_name("DATE")
      ->check([](const std::string& date) {
        return IsIsoDate(date) ? std::string() : "not a date YYYY-MM-DD: " + date;
      })
      ->group(pdf_group);
  app.add_option("--prepared-by", title.prepared_by, "... who prepared it")
      ->type_name("NAME")
      ->group(pdf_group);
  app.add_option("--checked-by", title.checked_by, "... who checked it")
      ->type_name("NAME")
      ->group(pdf_group);
  app.add_option("--approved-by", title.approved_by, "... who approved it")
      ->type_name("NAME")
      ->group(pdf_group);

  // A returned status means the command ends here. What is tested is whether there is a status,
  // not its value, so a status of 0 ends it too.
  if (std::optional<int> status = ParseCommand(app, BatchText(), arguments)) return *status;

  options.arguments.assign(arguments.begin(), arguments.end());
  if (!format.empty()) options.input_format = Choice(kCaseFormats, format);
  options.input_encoding = encoding == EncodingName::kUtf8    ? TextEncoding::kUtf8
                           : encoding == EncodingName::kCp932 ? TextEncoding::kCp932
                                                              : TextEncoding::kDetect;
  if (!output_format.empty()) options.output_format = Choice(kResultFormats, output_format);
  options.csv_encoding =
      csv_encoding == EncodingName::kCp932 ? CsvEncoding::kCp932 : CsvEncoding::kUtf8WithBom;
  options.sheets_encoding =
      sheets_encoding == EncodingName::kUtf8 ? SheetEncoding::kUtf8 : SheetEncoding::kShiftJis;
  if (!units.empty()) options.input_units = Choice(kUnits, units);
  // This runs ahead of the template branch, so an unusable layout option is refused with
  // --template as well.
  if (std::string problem = ReadLayoutOptions(delimiter, header_line, &options); !problem.empty()) {
    WriteStandardText(StandardStream::kError, "orifice batch: " + problem +
                                                  "\nTry 'orifice batch --help' for more information.\n");
    return kBatchMisuse;
  }
  options.summary = !quiet;
  // Progress is drawn only when standard error is a terminal, which keeps it out of a log file
  // that standard error is redirected to.
  options.progress = !quiet && IsTerminal(StandardStream::kError);

  StandardError errors;
  // Placed before the note about waiting, since writing the template reads no case file.
  if (write_template) return WriteTemplate(options.output, files, errors);
  if ((options.input.empty() || options.input == "-") && StandardInputIsTerminal()) {
    errors.Append(kWaitingForCaseFile);
  }
#if ORIFICE_PDF
  // It is given a pointer to `errors` and declared after it, so it is destroyed first. It stays
  // null without --pdf, and RunBatch then gets the same nullptr as in a build without PDF.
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
