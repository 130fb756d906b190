#include "app/batch_pdf.h"

#include <stdio.h>
#include <time.h>

#include <cmath>

#include "records/printed_lines.h"
#include "records/transmitter_table.h"
#include "report/warning_words.h"

namespace orifice {
namespace {

// The document's title names the TAG numbers of its sheets; a very long run names the first
// of them and says there are more.
constexpr size_t kMaxTitleBytes = 2000;

std::string Today() {
  time_t now = time(nullptr);
  struct tm local {};
  localtime_r(&now, &local);
  char text[16];
  strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

std::string Fixed(double value, int decimals) {
  if (!std::isfinite(value)) return "-";
  char text[64];
  snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// "n/s": the standard states no uncertainty there.
std::string Percent(const std::optional<double>& value) {
  return value ? Fixed(*value, 2) : "n/s";
}

std::string Difference(double iso, double calculator) {
  if (!std::isfinite(iso) || !std::isfinite(calculator) || calculator == 0) return "";
  char text[64];
  snprintf(text, sizeof text, "%+.3f%%", (iso / calculator - 1) * 100);
  return text;
}

const std::string& Or(const std::string& given, const std::string& fallback) {
  return given.empty() ? fallback : given;
}

ComparisonTable Comparison(const CaseResult& r) {
  const OrificeCase& c = r.sized;
  const Comparison2003& k = r.comparison;
  const std::optional<Result2003>& iso = k.iso2003;
  const bool usable = iso && iso->converged;
  const std::string flow_unit = c.FlowUnit == kKilolitresPerHour ? "kl/h" : "m3/h";
  ComparisonTable table;
  // Vena contracta taps are outside ISO 5167-2: the table says so and shows the calculator's.
  table.heading = iso ? "ISO 5167-2:2003 beside the calculator"
                      : "ISO 5167-2:2003: not applicable (vena contracta taps)";
  table.columns = {"", "calc.", "2003", "diff."};
  auto row = [&](std::string label, std::string calculator, std::string standard,
                 std::string difference) {
    if (!iso) {
      standard = "n/a";
      difference.clear();
    } else if (!usable) {
      standard = "-";
      difference.clear();
    }
    table.rows.push_back({std::move(label), std::move(calculator), std::move(standard),
                          std::move(difference)});
  };
  const double q_max = c.FlowUnit == kKilolitresPerHour ? c.QnmaxKl : c.Qnmax;
  switch (k.solved) {
    case SolvedQuantity::kBore:
      row("d20 mm", Fixed(c.d20, 3), usable ? Fixed(iso->d20, 3) : "",
          usable ? Difference(iso->d20, c.d20) : "");
      break;
    case SolvedQuantity::kMaximumFlow:
      row("q_max " + flow_unit, Fixed(q_max, 3), usable ? Fixed(iso->Qnmax, 3) : "",
          usable ? Difference(iso->Qnmax, q_max) : "");
      break;
    case SolvedQuantity::kDifferentialPressure:
      row("dp mmH2O", Fixed(c.DP, 2), usable ? Fixed(iso->DP, 2) : "",
          usable ? Difference(iso->DP, c.DP) : "");
      break;
  }
  row("C", Fixed(c.C, 5), usable ? Fixed(iso->C, 5) : "",
      usable ? Difference(iso->C, c.C) : "");
  row("beta", Fixed(c.BETA, 5), usable ? Fixed(iso->beta, 5) : "", "");
  row("u(C) %", Percent(k.calculator.coefficient_uncertainty),
      usable ? Percent(iso->coefficient_uncertainty) : "", "");
  row("u(flow) %", Percent(k.calculator.flow_uncertainty.percent),
      usable ? Percent(iso->flow_uncertainty.percent) : "", "");
  row("loss mmH2O", Fixed(k.calculator.pressure_loss, 1),
      usable ? Fixed(iso->pressure_loss, 1) : "", usable ? Difference(iso->pressure_loss, k.calculator.pressure_loss) : "");
  return table;
}

std::vector<std::string> Warnings(const CaseResult& r) {
  std::vector<std::string> lines;
  for (const RangeWarning& w : r.range_warnings) lines.push_back(RangeWarningInWords(w));
  if (r.comparison.iso2003) {
    for (const Warning2003& w : r.comparison.iso2003->warnings) lines.push_back(Warning2003InWords(w));
  }
  for (const CaseInputWarning& w : r.warnings) lines.push_back(w.id + ": " + w.message);
  if (r.comparison.calculator.flow_uncertainty.from_coefficient_only &&
      r.comparison.calculator.flow_uncertainty.percent) {
    lines.push_back("the uncertainties of the flow are those of C alone: no uncertainty of D, d, "
                    "dp or rho was given");
  }
  return lines;
}

}  // namespace

SheetPage BatchSheetPage(const CaseResult& result, const TitleBlock& defaults) {
  SheetPage page;
  OrificeCase c = result.sized;
  page.lines = PrintedSheetLines(c);
  const CaseRecord& record = result.record;
  page.title_block.project = Or(record.project, defaults.project);
  page.title_block.document_number = Or(record.document, defaults.document_number);
  page.title_block.revision = Or(record.revision, defaults.revision);
  page.title_block.date = Or(record.date, defaults.date);
  page.title_block.prepared_by = Or(record.prepared_by, defaults.prepared_by);
  page.title_block.checked_by = Or(record.checked_by, defaults.checked_by);
  page.warnings = Warnings(result);
  page.comparison = Comparison(result);
  const bool kl = c.FlowUnit == kKilolitresPerHour;
  page.transmitter = MakeTransmitterTable(kl ? c.QnmaxKl : c.Qnmax, c.DP, kl ? "kl/h" : "m3/h", "mmH2O");
  return page;
}

std::unique_ptr<BatchPdf> BatchPdf::Create(const std::string& path, TitleBlock defaults,
                                           std::string* error) {
  std::unique_ptr<PdfWriter> writer = PdfWriter::Create(path, error);
  if (!writer) {
    *error = path + ": " + *error;
    return nullptr;
  }
  if (defaults.date.empty()) defaults.date = Today();
  return std::unique_ptr<BatchPdf>(new BatchPdf(path, std::move(writer), std::move(defaults)));
}

bool BatchPdf::Add(const CaseResult& result, std::string* error) {
  if (!writer_->AddPage(BatchSheetPage(result, defaults_), error)) {
    *error = "the PDF page: " + *error;
    return false;
  }
  if (title_.size() < kMaxTitleBytes && !result.record.tag.empty()) {
    if (!title_.empty()) title_ += ", ";
    title_ += result.record.tag;
    if (title_.size() >= kMaxTitleBytes) title_ += ", ...";
    writer_->SetTitle(title_);
  }
  return true;
}

bool BatchPdf::Finish(std::string* error) {
  if (!writer_->Finish(error)) {
    *error = path_ + ": " + *error;
    return false;
  }
  return true;
}

}  // namespace orifice
