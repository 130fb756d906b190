#include "batch/xlsx_result_writer.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "fields/number_text.h"
#include "platform/scratch_file.h"
#include "records/columns_not_used.h"
#include "records/result_columns.h"
#include "records/result_warnings.h"
#include "report/program_version.h"

namespace orifice {
namespace {

// The results as the CSV has them for people: the calculator's units, the uncertainties and
// percentages rounded.
const ResultForm kForPeople = [] {
  ResultForm form;
  form.rounded = true;
  return form;
}();

// A column's width in the sheet: the widest of its cells in characters (a wide character
// counts two), and a little room; a long text (an error, the warnings) is not shown whole.
constexpr double kMinimumWidth = 4;
constexpr double kMaximumWidth = 60;

// The characters of UTF-8 `text` as a sheet shows them: a CJK or full-width character takes
// two columns (a rough rule, for widths only).
size_t ShownWidth(std::string_view text) {
  size_t width = 0;
  for (size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length && i + k < text.size(); ++k) {
      code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    const bool half_width_kana = code >= 0xFF61 && code <= 0xFF9F;
    width += code >= 0x2E80 && !half_width_kana ? 2 : 1;
    i += length;
  }
  return width;
}

// `text` cut after kWorkbookCellCharacters characters, the most a cell holds.
std::string_view CellText(std::string_view text) {
  if (text.size() <= kWorkbookCellCharacters) return text;
  size_t characters = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (characters++ == kWorkbookCellCharacters) return text.substr(0, i);
  }
  return text;
}

// The double the results CSV's text of `value` denotes: the shortest decimal of the float
// (or double), read back as a double, so that the cell shows the same digits (0.6, not
// 0.60000002384185791).
template <typename Value>
double CsvValue(Value value, size_t* width) {
  char text[kShortestNumberBufferSize];
  char* end = WriteShortestNumber(value, text);
  double read = 0;
  std::from_chars(text, end, read);
  *width = static_cast<size_t>(end - text);
  return read;
}

// "2026-12-21 09:51:37 +0900": the local time of `t` and its offset from UTC; empty when
// the system cannot tell.
std::string LocalTimeText(std::time_t t) {
  struct tm local {}, utc {};
#ifdef _WIN32
  if (localtime_s(&local, &t) != 0 || gmtime_s(&utc, &t) != 0) return "";
#else
  if (localtime_r(&t, &local) == nullptr || gmtime_r(&t, &utc) == nullptr) return "";
#endif
  // The local clock less UTC's: the two readings are at most a day apart.
  int days = local.tm_year != utc.tm_year ? (local.tm_year > utc.tm_year ? 1 : -1) : local.tm_yday - utc.tm_yday;
  long minutes = days * 24L * 60 + (local.tm_hour - utc.tm_hour) * 60L + (local.tm_min - utc.tm_min);
  char text[48];
  size_t n = strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  if (n == 0) return "";
  const long size = minutes < 0 ? -minutes : minutes;
  snprintf(text + n, sizeof text - n, " %c%02ld%02ld", minutes < 0 ? '-' : '+', size / 60, size % 60);
  return text;
}

// The words for who found a warning, in the warnings sheet.
std::string_view SourceWord(WarningSource source) {
  switch (source) {
    case WarningSource::kRanges: return "ISO 5167-1 range";
    case WarningSource::kIso2003: return "ISO 5167-2:2003 limit";
    case WarningSource::kInput: return "case file";
    case WarningSource::kRating: return "rating";
    case WarningSource::kResults: return "results";
  }
  return {};
}

// One sheet written row by row (the library's constant-memory mode keeps only the row being
// written), remembering the widest cell of each column and the first error.
class Sheet {
 public:
  Sheet(lxw_workbook* book, const char* name) : sheet_(workbook_add_worksheet(book, name)) {}
  bool ok() const { return sheet_ != nullptr; }
  // The next row; false (and the error kept) when the sheet has no more.
  bool NextRow() {
    if (row_ + 1 >= kWorkbookRows) return false;
    ++row_;
    column_ = 0;
    return true;
  }
  // The first row is row 0: NextRow is called before each row, that one included.
  void Skip() { ++column_; }
  void Number(double value, size_t width) {
    Check(worksheet_write_number(sheet_, Row(), column_, value, nullptr));
    Widen(width);
    ++column_;
  }
  void Text(std::string_view text, lxw_format* format = nullptr) {
    if (text.empty()) return Skip();
    const std::string cell(CellText(text));
    Check(worksheet_write_string(sheet_, Row(), column_, cell.c_str(), format));
    Widen(ShownWidth(cell));
    ++column_;
  }
  // The widths that fit, the header row frozen or not: before the workbook is closed.
  void Finish(bool freeze_header) {
    for (size_t i = 0; i < widths_.size(); ++i) {
      const double width = std::clamp(static_cast<double>(widths_[i]) + 2, kMinimumWidth, kMaximumWidth);
      Check(worksheet_set_column(sheet_, static_cast<lxw_col_t>(i), static_cast<lxw_col_t>(i), width, nullptr));
    }
    if (freeze_header) worksheet_freeze_panes(sheet_, 1, 0);
  }
  lxw_error error() const { return error_; }

 private:
  lxw_row_t Row() const { return static_cast<lxw_row_t>(row_); }
  void Widen(size_t width) {
    if (widths_.size() <= column_) widths_.resize(column_ + 1, 0);
    widths_[column_] = std::max(widths_[column_], width);
  }
  void Check(lxw_error error) {
    if (error_ == LXW_NO_ERROR) error_ = error;
  }

  lxw_worksheet* sheet_;
  size_t row_ = static_cast<size_t>(-1);  // the row being written
  lxw_col_t column_ = 0;
  std::vector<size_t> widths_;
  lxw_error error_ = LXW_NO_ERROR;
};

// The cells of a result's row (records/result_columns.h), as the CSV writes them: every
// column in the same place.
class RowCells {
 public:
  explicit RowCells(Sheet* sheet) : sheet_(sheet) {}
  void Empty(std::string_view) { sheet_->Skip(); }
  void Number(std::string_view, float value) {
    if (!std::isfinite(value)) return sheet_->Skip();
    size_t width = 0;
    const double cell = CsvValue(value, &width);
    sheet_->Number(cell, width);
  }
  void Real(std::string_view, double value) {
    if (!std::isfinite(value)) return sheet_->Skip();
    size_t width = 0;
    const double cell = CsvValue(value, &width);
    sheet_->Number(cell, width);
  }
  void Integer(std::string_view, long value) {
    sheet_->Number(static_cast<double>(value), std::to_string(value).size());
  }
  void Text(std::string_view, std::string_view utf8) { sheet_->Text(utf8); }
  void Word(std::string_view, std::string_view ascii) { sheet_->Text(ascii); }
  // The warnings as the CSV has them, "; " between them; one a row in the warnings sheet.
  void Warnings(std::string_view, std::span<const ResultWarning> warnings) {
    text_.clear();
    for (const ResultWarning& w : warnings) {
      if (!text_.empty()) text_ += "; ";
      text_ += WarningLine(w);
    }
    sheet_->Text(text_);
  }

 private:
  Sheet* sheet_;
  std::string text_;
};

constexpr const char* kWarningsHeader[] = {"line", "tag", "id", "source", "quantity", "value",
                                           "low", "high", "unit", "column", "words"};

class XlsxWriter : public ResultWriter {
 public:
  XlsxWriter(const WorkbookRun& run, ByteSink* sink) : run_(run), sink_(sink) {
    std::string why;
    scratch_ = ScratchFile::Create("orifice-results.xlsx", &why);
    if (!scratch_) {
      error_ = why;
      return;
    }
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;  // memory stays flat however many results
    options.tmpdir = const_cast<char*>(scratch_->folder().c_str());
    options.use_zip64 = LXW_TRUE;  // a workbook of more than 4 GB before compression
    book_ = workbook_new_opt(scratch_->path().c_str(), &options);
    if (book_ == nullptr) {
      error_ = "the workbook cannot be made in " + scratch_->folder();
      return;
    }
    bold_ = workbook_add_format(book_);
    format_set_bold(bold_);
    results_ = std::make_unique<Sheet>(book_, "results");
    warnings_ = std::make_unique<Sheet>(book_, "warnings");
    run_sheet_ = std::make_unique<Sheet>(book_, "run");
    if (!results_->ok() || !warnings_->ok() || !run_sheet_->ok()) error_ = "the workbook's sheets cannot be made";
  }
  ~XlsxWriter() override {
    // A run that ended early: the library's memory and files go, and nothing is sent.
    if (book_ != nullptr) workbook_close(book_);
  }

  void Begin() override {
    if (!error_.empty()) return;
    results_->NextRow();
    // The CSV's headings, units and all (records/result_columns.h).
    for (const std::string& heading : ResultColumnHeadings(kForPeople)) results_->Text(heading, bold_);
    for (const std::string& heading : columns_not_used()) results_->Text(heading, bold_);
    warnings_->NextRow();
    for (const char* name : kWarningsHeader) warnings_->Text(name, bold_);
    WriteRunSheet();
  }

  void Write(const CaseResult& r) override {
    if (!error_.empty()) return;
    if (!results_->NextRow()) return Full("results");
    RowCells cells(results_.get());
    VisitResultColumns(r, cells, kForPeople);
    // The case file's columns not used, after the result columns, as the file holds them:
    // texts, unchanged (a "007" stays 007; the CSV can only leave it to the spreadsheet).
    VisitColumnsNotUsed(columns_not_used(), r.record, [this](std::string_view, const std::string* cell) {
      cell != nullptr ? results_->Text(*cell) : results_->Skip();
    });
    for (const ResultWarning& w : r.warnings) {
      if (!warnings_->NextRow()) return Full("warnings");
      WriteWarning(r, w);
    }
    Check(*results_);
    Check(*warnings_);
  }

  void End() override {
    if (!error_.empty()) return;
    results_->Finish(true);
    warnings_->Finish(true);
    run_sheet_->Finish(false);
    for (const Sheet* sheet : {results_.get(), warnings_.get(), run_sheet_.get()}) Check(*sheet);
    if (!error_.empty()) return;
    lxw_error closed = workbook_close(book_);
    book_ = nullptr;
    if (closed != LXW_NO_ERROR) {
      error_ = std::string("the workbook cannot be written in ") + scratch_->folder() + ": " +
               lxw_strerror(closed);
      return;
    }
    std::string why;
    if (!scratch_->CopyTo(sink_, &why)) error_ = "the workbook cannot be read back: " + why;
    scratch_.reset();  // its bytes are in the output now
  }

  std::string Error() const override { return error_; }

 private:
  void WriteWarning(const CaseResult& r, const ResultWarning& w) {
    Sheet& s = *warnings_;
    s.Number(static_cast<double>(r.line), std::to_string(r.line).size());
    r.ok || r.identified.tag ? s.Text(r.record.tag) : s.Skip();
    s.Text(w.id);
    s.Text(SourceWord(w.source));
    s.Text(w.quantity);
    for (const std::optional<double>& v : {w.value, w.low, w.high}) {
      if (!v || !std::isfinite(*v)) {
        s.Skip();
        continue;
      }
      size_t width = 0;
      // As the JSON results give them: a float of the calculator by its shortest digits.
      const double cell = w.single_precision ? CsvValue(static_cast<float>(*v), &width) : CsvValue(*v, &width);
      s.Number(cell, width);
    }
    s.Text(w.unit);
    s.Text(w.column);
    s.Text(w.message);
  }

  void WriteRunSheet() {
    Sheet& s = *run_sheet_;
    const std::string date = LocalTimeText(run_.started);
    const std::pair<std::string_view, std::string_view> rows[] = {
        {"program", kProgramNameAndVersion},
        {"date", date},
        {"case file", run_.case_file},
    };
    for (const auto& [item, value] : rows) {
      s.NextRow();
      s.Text(item, bold_);
      s.Text(value);
    }
    // The command's arguments as given, one a row.
    s.NextRow();
    s.Text("options", bold_);
    for (size_t i = 0; i < run_.arguments.size(); ++i) {
      if (i > 0) {
        s.NextRow();
        s.Skip();
      }
      s.Text(run_.arguments[i]);
    }
  }

  void Full(std::string_view sheet) {
    error_ = "more " + std::string(sheet) + " than the " + std::to_string(kWorkbookRows - 1) +
             " rows a sheet holds; write them as CSV or JSON instead";
  }
  void Check(const Sheet& sheet) {
    if (error_.empty() && sheet.error() != LXW_NO_ERROR) {
      error_ = std::string("the workbook cannot be built: ") + lxw_strerror(sheet.error());
    }
  }

  WorkbookRun run_;
  ByteSink* sink_;
  std::unique_ptr<ScratchFile> scratch_;
  lxw_workbook* book_ = nullptr;
  lxw_format* bold_ = nullptr;
  std::unique_ptr<Sheet> results_, warnings_, run_sheet_;
  std::string error_;
};

}  // namespace

std::unique_ptr<ResultWriter> NewXlsxResultWriter(const WorkbookRun& run, ByteSink* sink) {
  return std::make_unique<XlsxWriter>(run, sink);
}

}  // namespace orifice
