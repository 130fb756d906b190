#include "web/size_answer.h"

#include <nlohmann/json.hpp>

#include "platform/utf8_transcode.h"
#include "records/page_content.h"
#include "records/result_json.h"

namespace orifice {
namespace {

using Json = nlohmann::ordered_json;

Json TicksJson(const std::vector<TransmitterBlock::Tick>& ticks) {
  Json list = Json::array();
  for (const TransmitterBlock::Tick& tick : ticks) list.push_back({{"at", tick.at}, {"label", tick.label}});
  return list;
}

Json PageJson(const PageContent& page) {
  Json json = Json::object();
  json["warnings"] = page.warnings;
  if (page.comparison) {
    json["comparison"] = {{"heading", page.comparison->heading},
                          {"columns", page.comparison->columns},
                          {"rows", page.comparison->rows}};
  }
  if (page.transmitter) {
    const TransmitterBlock& t = *page.transmitter;
    Json rows = Json::array();
    for (const TransmitterBlock::Row& row : t.rows) {
      rows.push_back({{"percent", row.percent},
                      {"dp", row.dp},
                      {"percent_text", row.percent_text},
                      {"flow_text", row.flow_text},
                      {"dp_text", row.dp_text}});
    }
    json["transmitter"] = {{"heading", t.heading},
                           {"percent_title", t.percent_title},
                           {"flow_title", t.flow_title},
                           {"dp_title", t.dp_title},
                           {"rows", rows},
                           {"dp_axis", t.dp_axis},
                           {"flow_axis", t.flow_axis},
                           {"dp_full_scale", t.dp_full_scale},
                           {"dp_ticks", TicksJson(t.dp_ticks)},
                           {"flow_ticks", TicksJson(t.flow_ticks)}};
  }
  return json;
}

}  // namespace

std::string SizeAnswerJson(const CaseResult& result) {
  const PageContent page = CasePageContent(result, TitleBlock{});
  std::string json;
  AppendResultJson(result, &json);
  json.pop_back();  // the closing brace: two more keys follow
  json += ",\"sheet\":[";
  for (size_t i = 0; i < page.lines.size(); ++i) {
    if (i > 0) json += ',';
    AppendJsonString(ShiftJisToUtf8(page.lines[i], ShiftJisDecoder::Columns::kPlain), &json);
  }
  json += "],\"page\":";
  json += PageJson(page).dump(-1, ' ', false, Json::error_handler_t::replace);
  json += '}';
  return json;
}

}  // namespace orifice
