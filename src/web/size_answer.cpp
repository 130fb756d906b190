#include "web/size_answer.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "fields/number_text.h"
#include "platform/utf8_transcode.h"
#include "records/page_content.h"
#include "records/result_json.h"

namespace orifice {
namespace {

// The page's blocks written straight into the answer, as the result before them: an answer
// is made for every key typed into the page.

void Key(std::string_view name, std::string* out) {
  AppendJsonString(name, out);
  out->push_back(':');
}

void Number(double value, std::string* out) {
  if (std::isfinite(value)) {
    AppendShortestNumber(value, out);
  } else {
    *out += "null";
  }
}

void Texts(const std::vector<std::string>& texts, std::string* out) {
  out->push_back('[');
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) out->push_back(',');
    AppendJsonString(texts[i], out);
  }
  out->push_back(']');
}

void Ticks(const std::vector<TransmitterBlock::Tick>& ticks, std::string* out) {
  out->push_back('[');
  for (size_t i = 0; i < ticks.size(); ++i) {
    if (i > 0) out->push_back(',');
    *out += "{\"at\":";
    Number(ticks[i].at, out);
    *out += ",\"label\":";
    AppendJsonString(ticks[i].label, out);
    out->push_back('}');
  }
  out->push_back(']');
}

void Comparison(const ComparisonTable& table, std::string* out) {
  *out += "{\"heading\":";
  AppendJsonString(table.heading, out);
  *out += ",\"columns\":";
  Texts(table.columns, out);
  *out += ",\"rows\":[";
  for (size_t i = 0; i < table.rows.size(); ++i) {
    if (i > 0) out->push_back(',');
    Texts(table.rows[i], out);
  }
  *out += "]}";
}

void Transmitter(const TransmitterBlock& t, std::string* out) {
  out->push_back('{');
  Key("heading", out);
  AppendJsonString(t.heading, out);
  for (const auto& [name, text] : {std::pair<std::string_view, const std::string&>{"percent_title", t.percent_title},
                                   {"flow_title", t.flow_title},
                                   {"dp_title", t.dp_title}}) {
    out->push_back(',');
    Key(name, out);
    AppendJsonString(text, out);
  }
  *out += ",\"rows\":[";
  for (size_t i = 0; i < t.rows.size(); ++i) {
    const TransmitterBlock::Row& row = t.rows[i];
    if (i > 0) out->push_back(',');
    *out += "{\"percent\":";
    Number(row.percent, out);
    *out += ",\"dp\":";
    Number(row.dp, out);
    *out += ",\"percent_text\":";
    AppendJsonString(row.percent_text, out);
    *out += ",\"flow_text\":";
    AppendJsonString(row.flow_text, out);
    *out += ",\"dp_text\":";
    AppendJsonString(row.dp_text, out);
    out->push_back('}');
  }
  *out += "],\"dp_axis\":";
  AppendJsonString(t.dp_axis, out);
  *out += ",\"flow_axis\":";
  AppendJsonString(t.flow_axis, out);
  *out += ",\"dp_full_scale\":";
  Number(t.dp_full_scale, out);
  *out += ",\"dp_ticks\":";
  Ticks(t.dp_ticks, out);
  *out += ",\"flow_ticks\":";
  Ticks(t.flow_ticks, out);
  out->push_back('}');
}

}  // namespace

std::string SizeAnswerJson(const CaseResult& result) {
  const PageContent page = CasePageContent(result, TitleBlock{});
  std::string json;
  json.reserve(8192);
  AppendResultJson(result, &json);
  json.pop_back();  // the closing brace: two more keys follow
  json += ",\"sheet\":[";
  for (size_t i = 0; i < page.lines.size(); ++i) {
    if (i > 0) json += ',';
    AppendJsonString(ShiftJisToUtf8(page.lines[i], ShiftJisDecoder::Columns::kPlain), &json);
  }
  json += "],\"page\":{";
  if (!page.stamp.empty()) {
    json += "\"stamp\":";
    AppendJsonString(page.stamp, &json);
    json += ',';
  }
  json += "\"warnings\":";
  Texts(page.warnings, &json);
  if (page.comparison) {
    json += ",\"comparison\":";
    Comparison(*page.comparison, &json);
  }
  if (page.transmitter) {
    json += ",\"transmitter\":";
    Transmitter(*page.transmitter, &json);
  }
  json += "}}";
  return json;
}

}  // namespace orifice
