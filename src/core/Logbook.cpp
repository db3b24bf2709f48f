#include "core/Logbook.h"

#include <cstdio>
#include <ctime>

namespace tessellora {

std::string LogTimePrefix(const ClockTime& t, bool metric) {
  char buffer[32];
  if (metric) {
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d - ", t.hour, t.minute, t.second);
  } else {
    const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    std::snprintf(buffer, sizeof buffer, "%d:%02d:%02d %s - ", hour12, t.minute, t.second,
                  t.hour < 12 ? "AM" : "PM");
  }
  return buffer;
}

ClockTime LocalClockTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_hour, local.tm_min, local.tm_sec};
}

void Logbook::SetMetric(bool metric) {
  std::lock_guard lock(mutex_);
  metric_ = metric;
}

void Logbook::SetListener(Listener listener) {
  std::lock_guard lock(mutex_);
  listener_ = std::move(listener);
}

void Logbook::LogMessage(const std::string& text) {
  Listener listener;
  std::string line;
  {
    std::lock_guard lock(mutex_);
    line = LogTimePrefix(clock_(), metric_) + text;
    lines_.push_back(line);
    listener = listener_;
  }
  if (listener) listener(line);
}

std::vector<std::string> Logbook::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

bool Logbook::Contains(const std::string& text) const {
  std::lock_guard lock(mutex_);
  for (const auto& line : lines_) {
    if (line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0)
      return true;
  }
  return false;
}

}  // namespace tessellora
