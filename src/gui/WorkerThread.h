#pragma once
// Long work off the GUI thread: one task at a time, its progress reported
// to this thread with at most one report queued, and a cancel that holds
// even when it comes before the task has reset its progress.

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>

#include "core/Progress.h"

class QThread;

namespace tessellora::gui {

class WorkerThread : public QObject {
  Q_OBJECT

 public:
  explicit WorkerThread(QObject* parent = nullptr);
  ~WorkerThread() override;

  // The progress the task reports and polls for the cancel.
  Progress& progress() { return progress_; }
  bool Busy() const { return thread_ != nullptr; }

  // Runs `work` on a thread of its own (busyChanged(true) comes first, while
  // Busy() is already true). After it ends, on this thread: busyChanged(false)
  // with Busy() false again, then `finish`. `task` says what runs ("Saving
  // the PDF blueprint"); empty for a mosaic being made.
  void Run(std::function<void()> work, std::function<void()> finish, QString task = {});
  const QString& Task() const { return task_; }
  void Cancel();
  // Waits until the task has ended, serving meanwhile what it asks of this
  // thread (it may wait for an answer); `finish` is then not run.
  void Wait();

 signals:
  void busyChanged(bool busy);
  void progressed(int maximum, int position, const QString& label);

 private:
  void Finish();
  void ReportProgress();

  Progress progress_;
  std::atomic<bool> reportQueued_{false};
  // A cancel asked for before the task reset its progress is applied again.
  std::atomic<bool> cancelRequested_{false};
  QThread* thread_ = nullptr;
  std::function<void()> finish_;
  QString task_;
};

}  // namespace tessellora::gui
