// The answers of the API that describe a case rather than size one: the columns of a case
// file with the example case, and the material catalogue.
#pragma once

#include <string>

namespace orifice {

// GET /api/v1/template: {"columns":[{"name":"q_max","kind":"number","units":["m3/h",...],
// "required":true,"description":"...","example":"50"}, ...],"csv":"..."}: every column in the
// order of the template, its kind (text, number, taps, material, date), its units (its own
// first; none for a column without), whether a header needs it, what it holds and the example
// case's cell; "csv" is the template file of `orifice batch --template`.
std::string TemplateJson();

// The template file itself, as `orifice batch --template` writes it.
std::string TemplateCsv();

// GET /api/v1/materials: {"materials":[{"code":1,"designation":"SS41P",
// "sheet_text":"SS41P(SS41 SGP STPG etc.)","list_line":"..."}, ...]} in code order, the texts
// in UTF-8: the sheet's and the line of the dialog's material list.
std::string MaterialsJson();

}  // namespace orifice
