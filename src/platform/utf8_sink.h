// A byte sink that takes Shift-JIS and passes UTF-8 on, keeping the columns as the UTF-8
// console and printer do (platform/utf8_transcode.h). A character split between two appends
// is joined again.
#pragma once

#include <string>
#include <string_view>

#include "platform/byte_sink.h"
#include "platform/utf8_transcode.h"

namespace orifice {

class Utf8Sink : public ByteSink {
 public:
  // `base` must outlive it.
  explicit Utf8Sink(ByteSink* base) : base_(base) {}
  void Append(std::string_view sjis) override {
    utf8_.clear();
    decoder_.Decode(sjis, &utf8_);
    if (!utf8_.empty()) base_->Append(utf8_);
  }
  // A lead byte still waiting for its trail byte goes out as "?".
  void Finish() {
    utf8_.clear();
    decoder_.Finish(&utf8_);
    if (!utf8_.empty()) base_->Append(utf8_);
  }

 private:
  ByteSink* base_;
  ShiftJisDecoder decoder_;
  std::string utf8_;
};

}  // namespace orifice
