#include "gui/WorkerThread.h"

#include <QCoreApplication>
#include <QThread>
#include <utility>

namespace tessellora::gui {

WorkerThread::WorkerThread(QObject* parent) : QObject(parent) {
  // The task reports often; one queued report at a time is enough.
  progress_.SetListener([this](const Progress&) {
    if (cancelRequested_.load() && !progress_.Cancelled()) progress_.Cancel();
    if (!reportQueued_.exchange(true))
      QMetaObject::invokeMethod(
          this, [this] { ReportProgress(); }, Qt::QueuedConnection);
  });
}

WorkerThread::~WorkerThread() {
  Cancel();
  Wait();
  progress_.SetListener(nullptr);
}

void WorkerThread::Run(std::function<void()> work, std::function<void()> finish, QString task) {
  finish_ = std::move(finish);
  task_ = std::move(task);
  cancelRequested_.store(false);
  thread_ = QThread::create(std::move(work));
  thread_->setObjectName("CreateMosaic");
  connect(thread_, &QThread::finished, this, [this] { Finish(); });
  emit busyChanged(true);
  thread_->start();
}

void WorkerThread::Cancel() {
  if (!Busy()) return;
  cancelRequested_.store(true);
  progress_.Cancel();
}

void WorkerThread::Finish() {
  if (!thread_) return;  // Wait() has taken it
  thread_->wait();
  thread_->deleteLater();
  thread_ = nullptr;
  emit busyChanged(false);
  if (auto finish = std::exchange(finish_, nullptr)) finish();
}

void WorkerThread::Wait() {
  while (thread_ && !thread_->wait(50)) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  if (thread_) {
    thread_->deleteLater();
    thread_ = nullptr;
  }
}

void WorkerThread::ReportProgress() {
  reportQueued_.store(false);
  emit progressed(progress_.Maximum(), progress_.Position(), QString::fromStdString(progress_.Label()));
}

}  // namespace tessellora::gui
