/*
 * Writes the JSON answer for one sized case by appending to a single string. The result's own
 * object comes first; its closing brace is taken off, the sheet lines and the page blocks are
 * added as further keys, and the object is closed again. The helpers each append one complete JSON
 * value and leave the commas and keys around it to their caller.
 */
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

void Number(double value, std::string* out) {
  // JSON has no infinity or NaN, so a value that is not finite becomes null and the answer stays
  // parseable.
  if (std::isfinite(value)) {
    AppendShortestNumber(value, out);
  } else {
    *out += "null";
  }
}

void Texts(const std::vector<std::string>& texts, std::string* out) {
  out->push_back('[');
  for (size_t i = 0; i < texts.size(); ++i) {
    // The comma goes before every element but the first, so an empty list gives [] and no comma
    // trails.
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
  *out += ",\"subcolumns\":";
  Texts(table.subcolumns, out);
  *out += ",\"rows\":[";
  for (size_t i = 0; i < table.rows.size(); ++i) {
    if (i > 0) out->push_back(',');
    Texts(table.rows[i], out);
  }
  *out += "],\"statement\":";
  AppendJsonString(table.statement, out);
  out->push_back('}');
}

void Transmitter(const TransmitterBlock& t, std::string* out) {
  *out += "{\"heading\":";
  AppendJsonString(t.heading, out);
  *out += ",\"range\":";
  AppendJsonString(t.range, out);
  *out += ",\"titles\":";
  Texts(t.titles, out);
  *out += ",\"units\":";
  Texts(t.units, out);
  *out += ",\"rows\":[";
  for (size_t i = 0; i < t.rows.size(); ++i) {
    const TransmitterBlock::Row& row = t.rows[i];
    if (i > 0) out->push_back(',');
    *out += "{\"percent\":";
    // Percent and dp go out as numbers beside the texts of the cells, so a reader need not parse
    // the printed cells to get them.
    Number(row.percent, out);
    *out += ",\"dp\":";
    Number(row.dp, out);
    *out += ",\"cells\":";
    Texts(row.cells, out);
    out->push_back('}');
  }
  *out += "],\"dp_axis\":";
  AppendJsonString(t.dp_axis, out);
  *out += ",\"flow_axis\":";
  AppendJsonString(t.flow_axis, out);
  *out += ",\"dp_full_scale\":";
  Number(t.dp_full_scale, out);
  *out += ",\"dp_max\":";
  Number(t.dp_max, out);
  *out += ",\"dp_ticks\":";
  Ticks(t.dp_ticks, out);
  *out += ",\"flow_ticks\":";
  Ticks(t.flow_ticks, out);
  *out += ",\"marks\":[";
  for (size_t i = 0; i < t.marks.size(); ++i) {
    if (i > 0) out->push_back(',');
    *out += "{\"percent\":";
    Number(t.marks[i].percent, out);
    *out += ",\"label\":";
    AppendJsonString(t.marks[i].label, out);
    out->push_back('}');
  }
  *out += "]}";
}

}  // namespace

std::string SizeAnswerJson(const CaseResult& result) {
  // The title block is left empty: a size request carries no title parameters.
  const PageContent page = CasePageContent(result, TitleBlock{});
  std::string json;
  json.reserve(8192);
  AppendResultJson(result, &json);
  // This relies on AppendResultJson ending its output with the brace itself; a line end after it
  // would be removed instead, and the JSON would break.
  json.pop_back();  // the closing brace: two more keys follow
  json += ",\"sheet\":[";
  for (size_t i = 0; i < page.lines.size(); ++i) {
    if (i > 0) json += ',';
    // The sheet lines are held in Shift-JIS, while JSON text is UTF-8, so each is converted before
    // it is quoted.
    AppendJsonString(ShiftJisToUtf8(page.lines[i], ShiftJisDecoder::Columns::kPlain), &json);
  }
  json += "],\"page\":{";
  // The stamp is the first key of the page when there is one, so it brings its own trailing comma.
  // The optional blocks further down follow "warnings" and bring a leading comma instead.
  if (const std::optional<Stamp>& stamp = page.title_block.stamp) {
    json += "\"stamp\":{\"japanese\":";
    AppendJsonString(stamp->japanese, &json);
    json += ",\"english\":";
    AppendJsonString(stamp->english, &json);
    json += "},";
  }
  json += "\"heading\":";
  AppendJsonString(page.sheet_heading, &json);
  json += ",\"warnings\":";
  Texts(page.warnings, &json);
  if (page.comparison) {
    json += ",\"comparison\":";
    Comparison(*page.comparison, &json);
  }
  if (page.transmitter) {
    json += ",\"transmitter\":";
    Transmitter(*page.transmitter, &json);
  }
  json += ",\"footnotes\":";
  Texts(page.footnotes, &json);
  // The first brace closes "page", the second the result's object that was opened up above.
  json += "}}";
  return json;
}

}  // namespace orifice
