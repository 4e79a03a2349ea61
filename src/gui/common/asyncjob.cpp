#include "gui/common/asyncjob.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace vh {

AsyncJob::AsyncJob(QObject* owner) : QObject(owner) {}

AsyncJob::~AsyncJob() {
  m_stop.request_stop();
}

QThreadPool* AsyncJob::pool() {
  static QThreadPool* threads = [] {
    // Ends with the application, waiting for work still running (each was
    // asked to stop when its job went).
    auto* created = new QThreadPool(QCoreApplication::instance());
    created->setMaxThreadCount(8);
    return created;
  }();
  return threads;
}

void AsyncJob::waitForAll() {
  pool()->waitForDone();
}

void AsyncJob::drop() {
  m_stop.request_stop();
  m_stop = std::stop_source();
  // Deleting the watcher disconnects it from its future: a result arriving
  // later reaches no one.
  delete m_watcher;
  m_watcher = nullptr;
}

void AsyncJob::cancel() {
  const bool wasBusy = isBusy();
  drop();
  if (wasBusy)
    emit busyChanged(false);
}

} // namespace vh
