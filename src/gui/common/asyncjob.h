#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QtConcurrent/QtConcurrentRun>

#include <stop_token>
#include <type_traits>
#include <utility>

class QThreadPool;

namespace vh {

// Runs slow work (a web request, a document being built, a mail being sent)
// on a pool thread and hands its result to a function on the owner's thread,
// so that the window stays responsive meanwhile.
//
// Only the latest start counts: starting again, cancel() or the end of the
// owner drops the earlier result unseen and requests its work to stop through
// the stop token it was given. The work must therefore own or share all it
// uses, never the window's widgets or its database connection.
// For work the window must wait for, see runAndWait().
class AsyncJob final : public QObject {
  Q_OBJECT

public:
  explicit AsyncJob(QObject* owner);
  ~AsyncJob() override;

  // work(std::stop_token) runs on a pool thread; done(result) on this thread,
  // unless the job was started again or cancelled meanwhile.
  template <typename Work, typename Done> void start(Work work, Done done) {
    using T = std::invoke_result_t<Work, std::stop_token>;
    static_assert(!std::is_void_v<T>, "the work hands back a result");
    drop();
    auto* watcher = new QFutureWatcher<T>(this);
    m_watcher = watcher;
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, done = std::move(done)]() mutable {
      watcher->deleteLater();
      if (watcher != m_watcher)
        return;
      m_watcher = nullptr;
      emit busyChanged(false);
      done(watcher->result());
    });
    watcher->setFuture(QtConcurrent::run(pool(), std::move(work), m_stop.get_token()));
    emit busyChanged(true);
  }

  // Drops the pending result, if any, and asks its work to stop.
  void cancel();
  bool isBusy() const { return m_watcher != nullptr; }

  // Waits until all background work, abandoned work included, has ended.
  static void waitForAll();

signals:
  void busyChanged(bool busy);

private:
  // Threads of their own: background work mostly waits (on a server, on a
  // disk), and a request being stopped must not hold up the next one.
  static QThreadPool* pool();
  void drop();

  QFutureWatcherBase* m_watcher = nullptr;
  std::stop_source m_stop;
};

} // namespace vh
