// The cases of a case file sized one after another, as `orifice batch` sizes them: every
// record gets one result in file order, and a record that cannot be read is a failed result
// with its line, its error and the texts that could be read (records/size_record.h), as the
// batch writes it.
#pragma once

#include <memory>
#include <string>

#include "records/case_result.h"
#include "web/ports.h"

namespace orifice {

class SizedCases {
 public:
  explicit SizedCases(std::unique_ptr<CaseStream> cases) : cases_(std::move(cases)) {}

  // The result of the next record, or null after the last. Valid until the next call.
  const CaseResult* Next();

  // For a failed result: the column its error is about (the cell that broke a rule; "d20" for
  // a bore that cannot be rated), empty when none.
  const std::string& error_column() const { return error_column_; }

  // The records so far, and those of them that were sized.
  size_t records() const { return records_; }
  size_t sized() const { return sized_; }

 private:
  std::unique_ptr<CaseStream> cases_;
  CaseResult result_;  // read into and sized in place, record after record
  CaseResult unread_;
  CaseError error_;
  std::string error_column_;
  size_t records_ = 0;
  size_t sized_ = 0;
};

}  // namespace orifice
