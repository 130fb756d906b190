// Where a device's bytes go: the console's standard output, the printer's pending sheet, a
// file being written, or memory.
#pragma once

#include <string>
#include <string_view>

namespace orifice {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Takes `bytes` in full; a sink that can fail keeps its own record of it.
  virtual void Append(std::string_view bytes) = 0;
};

// The in-memory sink: every byte appended to `bytes`, nothing ever lost.
class MemorySink : public ByteSink {
 public:
  void Append(std::string_view bytes) override { this->bytes.append(bytes); }
  std::string bytes;
};

}  // namespace orifice
