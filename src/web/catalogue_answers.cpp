#include "web/catalogue_answers.h"

#include <nlohmann/json.hpp>

#include "materials/material_catalogue.h"
#include "platform/byte_sink.h"
#include "platform/utf8_transcode.h"
#include "records/case_columns.h"
#include "records/case_template.h"

namespace orifice {
namespace {

using Json = nlohmann::ordered_json;

std::string_view KindName(ColumnKind kind) {
  switch (kind) {
    case ColumnKind::kText: return "text";
    case ColumnKind::kNumber: return "number";
    case ColumnKind::kTapType: return "taps";
    case ColumnKind::kMaterial: return "material";
    case ColumnKind::kDate: return "date";
  }
  return "text";
}

std::string Dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace

std::string TemplateCsv() {
  MemorySink sink;
  WriteCaseTemplate(sink);
  return std::move(sink.bytes);
}

std::string TemplateJson() {
  Json columns = Json::array();
  for (const CaseColumn& column : CaseColumns()) {
    Json units = Json::array();
    for (const ColumnUnit& unit : column.units) units.push_back(unit.name);
    columns.push_back({{"name", column.name},
                       {"kind", KindName(column.kind)},
                       {"units", units},
                       {"required", column.required},
                       {"description", column.description},
                       {"example", CaseTemplateExample(column.id)}});
  }
  return Dump(Json{{"columns", columns}, {"csv", TemplateCsv()}});
}

std::string MaterialsJson() {
  Json materials = Json::array();
  for (const MaterialEntry& entry : MaterialCatalogue()) {
    materials.push_back({{"code", static_cast<int>(entry.code)},
                         {"designation", entry.designation},
                         {"sheet_text", ShiftJisToUtf8(entry.sheet_text, ShiftJisDecoder::Columns::kPlain)},
                         {"list_line", ShiftJisToUtf8(entry.list_line, ShiftJisDecoder::Columns::kPlain)}});
  }
  return Dump(Json{{"materials", materials}});
}

}  // namespace orifice
