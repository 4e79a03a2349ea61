#include "gui/common/backgroundjob.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace vh {

BackgroundJob::BackgroundJob(QObject* owner) : QObject(owner) {}

BackgroundJob::~BackgroundJob() {
  m_stop.request_stop();
}

QThreadPool* BackgroundJob::pool() {
  static QThreadPool* threads = [] {
    // Ends with the application, waiting for work still running (each was
    // asked to stop when its job went).
    auto* created = new QThreadPool(QCoreApplication::instance());
    created->setMaxThreadCount(8);
    return created;
  }();
  return threads;
}

void BackgroundJob::waitForAll() {
  pool()->waitForDone();
}

void BackgroundJob::drop() {
  m_stop.request_stop();
  m_stop = std::stop_source();
  // Deleting the watcher disconnects it from its future: a result arriving
  // later reaches no one.
  delete m_watcher;
  m_watcher = nullptr;
}

void BackgroundJob::cancel() {
  const bool wasBusy = isBusy();
  drop();
  if (wasBusy)
    emit busyChanged(false);
}

} // namespace vh
