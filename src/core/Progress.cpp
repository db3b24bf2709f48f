#include "core/Progress.h"

namespace tessellora {

void Progress::SetListener(Listener listener) {
  std::lock_guard lock(mutex_);
  listener_ = std::move(listener);
}

void Progress::Start(int maximum, const std::string& label) {
  maximum_.store(maximum);
  position_.store(0);
  {
    std::lock_guard lock(mutex_);
    label_ = label;
  }
  Notify();
}

void Progress::SetMaximum(int maximum) {
  maximum_.store(maximum);
  Notify();
}

void Progress::SetPosition(int position) {
  position_.store(position);
  Notify();
}

void Progress::SetLabel(const std::string& label) {
  {
    std::lock_guard lock(mutex_);
    label_ = label;
  }
  Notify();
}

std::string Progress::Label() const {
  std::lock_guard lock(mutex_);
  return label_;
}

int Progress::Percent() const {
  const int maximum = maximum_.load();
  if (maximum <= 0) return 0;
  const long long p = static_cast<long long>(position_.load()) * 100 / maximum;
  return p < 0 ? 0 : (p > 100 ? 100 : static_cast<int>(p));
}

void Progress::Notify() {
  Listener listener;
  {
    std::lock_guard lock(mutex_);
    listener = listener_;
  }
  if (listener) listener(*this);
}

}  // namespace tessellora
