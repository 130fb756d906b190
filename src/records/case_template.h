// `orifice batch --template`: a case file to start from.
#pragma once

#include <string_view>

#include "platform/byte_sink.h"
#include "records/case_columns.h"

namespace orifice {

// The example case's cell of column `id`, in the column's own unit ("" for a column it leaves
// blank): what the template's second row holds.
std::string_view CaseTemplateExample(ColumnId id);

// A CSV header row with every column of a case file and its default unit in brackets, and one
// example case that sizes without a warning; UTF-8, CR LF line ends.
void WriteCaseTemplate(ByteSink& out);

}  // namespace orifice
