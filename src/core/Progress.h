#pragma once
// Progress and cancel for long work. The worker sets maximum, position and
// label and polls Cancelled() where the product checks its cancel flag; the
// user interface reads the figures from another thread and calls Cancel().

#include <atomic>
#include <functional>
#include <mutex>
#include <string>

namespace tessellora {

class Progress {
 public:
  using Listener = std::function<void(const Progress&)>;

  Progress() = default;
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // Called (on the worker's thread) after every change of the figures. The CLI
  // draws its bar here; the GUI posts an event to its own thread.
  void SetListener(Listener listener);

  void Start(int maximum, const std::string& label);
  void SetMaximum(int maximum);
  void SetPosition(int position);
  void Step() { SetPosition(position_.load() + 1); }
  void SetLabel(const std::string& label);

  int Maximum() const { return maximum_.load(); }
  int Position() const { return position_.load(); }
  std::string Label() const;
  // Position as a percentage 0..100 (0 while the maximum is not positive).
  int Percent() const;

  void Cancel() { cancelled_.store(true); }
  void Reset() { cancelled_.store(false); }
  bool Cancelled() const { return cancelled_.load(); }
  bool NotCancelled() const { return !Cancelled(); }

 private:
  void Notify();

  std::atomic<int> maximum_{0};
  std::atomic<int> position_{0};
  std::atomic<bool> cancelled_{false};
  mutable std::mutex mutex_;
  std::string label_;
  Listener listener_;
};

}  // namespace tessellora
