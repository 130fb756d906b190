/*
 * Pulls one record at a time from the stream and returns its result. A record that was read is
 * sized in place; an unreadable one is described in a separate result, cleared each time so that
 * no text of an earlier failure stays.
 */
#include "web/sized_cases.h"

#include "records/size_record.h"

namespace orifice {

const CaseResult* SizedCases::Next() {
  switch (cases_->Next(&result_.record, &error_)) {
    case CaseStream::Status::kEnd:
      return nullptr;
    case CaseStream::Status::kError:
      ++records_;
      unread_ = CaseResult{};
      UnreadRecordResult(error_, &unread_);
      error_column_ = error_.column;
      return &unread_;
    case CaseStream::Status::kRecord:
      break;
  }
  ++records_;
  SizeRecord(&result_);
  if (result_.ok) {
    ++sized_;
    error_column_.clear();
  } else {
    error_column_ = "d20";  // only a rating fails once the record is read
  }
  return &result_;
}

}  // namespace orifice
