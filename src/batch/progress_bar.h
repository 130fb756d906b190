// The progress of a long batch run, on one line of a terminal, drawn again in place:
//
//   [#########           ]  47%  470000 cases  95000 cases/s  5 s left
//
// The share done is that of the case file's bytes read; without a size (standard input from
// a pipe), the line shows the cases, the rate and the time so far. Only plain characters and
// carriage returns: every terminal and every Windows console shows it alike.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/byte_sink.h"

namespace orifice {

// The line for `cases` done in `seconds`, `bytes_read` of a file of `total_bytes`.
std::string ProgressLine(uint64_t cases, double seconds, uint64_t bytes_read,
                         std::optional<uint64_t> total_bytes);

class ProgressBar {
 public:
  // A run that began at `start` (seconds of the run's clock) reading a file of `total_bytes`,
  // drawn on `terminal`.
  ProgressBar(ByteSink& terminal, double start, std::optional<uint64_t> total_bytes)
      : terminal_(terminal), start_(start), total_bytes_(total_bytes) {}

  // At `now`, `cases` done and `bytes_read` read: draws the line once the run has gone on
  // kDelaySeconds, then again when the last drawing is kRedrawSeconds old; else nothing.
  void Update(double now, uint64_t cases, uint64_t bytes_read);

  // Blanks the line drawn, the cursor back at its start, so that what follows (a message, the
  // summary) is written where it was. Nothing when nothing is drawn.
  void Erase();

  static constexpr double kDelaySeconds = 1.0;
  static constexpr double kRedrawSeconds = 0.25;

 private:
  ByteSink& terminal_;
  double start_;
  std::optional<uint64_t> total_bytes_;
  std::optional<double> drawn_at_;
  size_t drawn_width_ = 0;  // the width of the line on the terminal (0: none)
};

}  // namespace orifice
