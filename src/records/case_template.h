// `orifice batch --template`: a case file to start from.
#pragma once

#include "platform/byte_sink.h"

namespace orifice {

// A CSV header row with every column of a case file and its default unit in brackets, and one
// example case that sizes without a warning; UTF-8, CR LF line ends.
void WriteCaseTemplate(ByteSink& out);

}  // namespace orifice
