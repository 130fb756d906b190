#include "records/page_content.h"

#include <cmath>
#include <string>
#include <utility>

#include "fields/number_text.h"
#include "records/printed_lines.h"

namespace orifice {
namespace {

std::string Fixed(double value, int decimals) {
  std::string text;
  AppendFixed(value, decimals, &text);
  return text;
}

// A value of the comparison, "-" for one that is not finite.
std::string Value(double value, int decimals) {
  return std::isfinite(value) ? Fixed(value, decimals) : "-";
}

// "n/s": the standard states no uncertainty there.
std::string Percent(const std::optional<double>& value) {
  return value ? Value(*value, 2) : "n/s";
}

std::string Difference(double iso, double calculator) {
  if (!std::isfinite(iso) || !std::isfinite(calculator) || calculator == 0) return "";
  std::string text;
  AppendSignedPercent((iso / calculator - 1) * 100, 3, &text);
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
      row("d20 mm", Value(c.d20, 3), usable ? Value(iso->d20, 3) : "",
          usable ? Difference(iso->d20, c.d20) : "");
      break;
    case SolvedQuantity::kMaximumFlow:
      row("q_max " + flow_unit, Value(q_max, 3), usable ? Value(iso->Qnmax, 3) : "",
          usable ? Difference(iso->Qnmax, q_max) : "");
      break;
    case SolvedQuantity::kDifferentialPressure:
      row("dp mmH2O", Value(c.DP, 2), usable ? Value(iso->DP, 2) : "",
          usable ? Difference(iso->DP, c.DP) : "");
      break;
  }
  row("C", Value(c.C, 5), usable ? Value(iso->C, 5) : "", usable ? Difference(iso->C, c.C) : "");
  row("beta", Value(c.BETA, 5), usable ? Value(iso->beta, 5) : "", "");
  row("u(C) %", Percent(k.calculator.coefficient_uncertainty),
      usable ? Percent(iso->coefficient_uncertainty) : "", "");
  row("u(flow) %", Percent(k.calculator.flow_uncertainty.percent),
      usable ? Percent(iso->flow_uncertainty.percent) : "", "");
  row("loss mmH2O", Value(k.calculator.pressure_loss, 1),
      usable ? Value(iso->pressure_loss, 1) : "",
      usable ? Difference(iso->pressure_loss, k.calculator.pressure_loss) : "");
  return table;
}

std::vector<std::string> Warnings(const CaseResult& r) {
  std::vector<std::string> lines;
  for (const ResultWarning& w : r.warnings) lines.push_back(WarningLine(w));
  const FlowUncertainty& u = r.comparison.calculator.flow_uncertainty;
  if (u.from_coefficient_only && u.percent) {
    lines.push_back("the uncertainties of the flow are those of C alone: no uncertainty of D, d, "
                    "dp or rho was given");
  }
  return lines;
}

}  // namespace

TransmitterBlock MakeTransmitterBlock(const TransmitterTable& table) {
  TransmitterBlock block;
  block.heading = "Flow and differential pressure";
  block.percent_title = "%";
  block.flow_title = "Flow (" + table.flow_unit + ")";
  block.dp_title = "DP (" + table.dp_unit + ")";
  double dp_max = 0;
  for (const TransmitterRow& row : table.rows) {
    block.rows.push_back({static_cast<double>(row.percent), row.dp, std::to_string(row.percent),
                          Fixed(row.flow, 2), Fixed(row.dp, 2)});
    dp_max = std::max(dp_max, row.dp);
  }
  block.dp_axis = block.dp_title;
  block.flow_axis = "Flow (% of maximum)";
  block.dp_full_scale = dp_max > 0 ? dp_max : 1;
  const int decimals = block.dp_full_scale >= 100 ? 0 : 2;
  for (int k = 0; k <= 4; ++k) {
    const double at = block.dp_full_scale * k / 4;
    block.dp_ticks.push_back({at, Fixed(at, decimals)});
  }
  for (int k = 0; k <= 5; ++k) block.flow_ticks.push_back({k * 20.0, std::to_string(k * 20)});
  return block;
}

PageContent CasePageContent(const CaseResult& result, const TitleBlock& defaults) {
  PageContent page;
  const OrificeCase& c = result.sized;
  page.lines = PrintedSheetLines(c);
  const CaseRecord& record = result.record;
  page.title_block.project = Or(record.project, defaults.project);
  page.title_block.document_number = Or(record.document, defaults.document_number);
  page.title_block.revision = Or(record.revision, defaults.revision);
  page.title_block.date = Or(record.date, defaults.date);
  page.title_block.prepared_by = Or(record.prepared_by, defaults.prepared_by);
  page.title_block.checked_by = Or(record.checked_by, defaults.checked_by);
  if (result.no_solution) page.stamp = "NO SOLUTION";
  page.warnings = Warnings(result);
  page.comparison = Comparison(result);
  const bool kl = c.FlowUnit == kKilolitresPerHour;
  page.transmitter = MakeTransmitterBlock(
      MakeTransmitterTable(kl ? c.QnmaxKl : c.Qnmax, c.DP, kl ? "kl/h" : "m3/h", "mmH2O"));
  return page;
}

}  // namespace orifice
