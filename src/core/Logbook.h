#pragma once
// The logbook: the list of time-stamped lines where commands record their
// error codes ("Error E027") instead of showing them.

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace tessellora {

struct ClockTime {
  int hour = 0;  // 0..23
  int minute = 0;
  int second = 0;
};

// "hh:mm:ss - " (24 hours) when metric, "h:mm:ss AM/PM - " otherwise.
std::string LogTimePrefix(const ClockTime& time, bool metric);
ClockTime LocalClockTime();

class Logbook {
 public:
  using Clock = std::function<ClockTime()>;
  using Listener = std::function<void(const std::string& line)>;

  explicit Logbook(Clock clock = LocalClockTime) : clock_(std::move(clock)) {}

  void SetMetric(bool metric);
  void SetListener(Listener listener);

  // Appends the time prefix and the text as a new last line.
  void LogMessage(const std::string& text);

  std::vector<std::string> Lines() const;
  // True when some line ends with the text (an error code, say).
  bool Contains(const std::string& text) const;

 private:
  Clock clock_;
  mutable std::mutex mutex_;
  bool metric_ = true;
  std::vector<std::string> lines_;
  Listener listener_;
};

}  // namespace tessellora
