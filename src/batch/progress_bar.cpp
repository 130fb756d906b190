#include "batch/progress_bar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace orifice {
namespace {

constexpr int kBarWidth = 20;

// The time left in whole seconds, as a person reads it.
std::string TimeLeft(double seconds) {
  const long whole = std::lround(std::max(seconds, 0.0));
  char text[48];
  if (whole < 60) {
    std::snprintf(text, sizeof text, "%ld s left", whole);
  } else if (whole < 3600) {
    std::snprintf(text, sizeof text, "%ld min %02ld s left", whole / 60, whole % 60);
  } else {
    std::snprintf(text, sizeof text, "%ld h %02ld min left", whole / 3600, whole / 60 % 60);
  }
  return text;
}

}  // namespace

std::string ProgressLine(uint64_t cases, double seconds, uint64_t bytes_read,
                         std::optional<uint64_t> total_bytes) {
  const std::string done = std::to_string(cases) + " cases";
  const std::string rate =
      std::to_string(seconds > 0 ? std::llround(static_cast<double>(cases) / seconds) : 0) + " cases/s";
  if (!total_bytes || *total_bytes == 0) {
    char elapsed[32];
    std::snprintf(elapsed, sizeof elapsed, "%.0f s", seconds);
    return done + "  " + rate + "  " + elapsed;
  }
  const uint64_t read = std::min(bytes_read, *total_bytes);  // a file that grew: 100 % at most
  const double share = static_cast<double>(read) / static_cast<double>(*total_bytes);
  const int filled = static_cast<int>(read * kBarWidth / *total_bytes);
  char percent[8];
  std::snprintf(percent, sizeof percent, "%3d%%", static_cast<int>(read * 100 / *total_bytes));
  std::string line = "[" + std::string(filled, '#') + std::string(kBarWidth - filled, ' ') + "] " +
                     percent + "  " + done + "  " + rate;
  if (share > 0) line += "  " + TimeLeft(seconds * (1 - share) / share);
  return line;
}

void ProgressBar::Update(double now, uint64_t cases, uint64_t bytes_read) {
  if (now - start_ < kDelaySeconds) return;
  if (drawn_at_ && now - *drawn_at_ < kRedrawSeconds) return;
  drawn_at_ = now;
  std::string line = ProgressLine(cases, now - start_, bytes_read, total_bytes_);
  const size_t width = line.size();
  // A shorter line than the last blanks the rest of it.
  if (width < drawn_width_) line.append(drawn_width_ - width, ' ');
  terminal_.Append("\r" + line);
  drawn_width_ = width;
}

void ProgressBar::Erase() {
  if (drawn_width_ == 0) return;
  terminal_.Append("\r" + std::string(drawn_width_, ' ') + "\r");
  // Drawn again no sooner than kRedrawSeconds after the last drawing: a run of messages does
  // not draw the line between every two of them.
  drawn_width_ = 0;
}

}  // namespace orifice
