#include "gui/maintenance/dailybackup.h"

#include "gui/common/messages.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QThread>

namespace vh {

DailyBackup::DailyBackup(QMainWindow& window, BackupFolder folder) :
    QObject(&window), m_window(window), m_folder(std::move(folder)) {}

DailyBackup::~DailyBackup() {
  if (m_thread)
    m_thread->wait();
}

void DailyBackup::start() {
  if (m_thread)
    return;
  m_note = new QLabel(QStringLiteral("Создается резервная копия базы данных..."), &m_window);
  m_note->setObjectName(QStringLiteral("BackupNote"));
  m_window.statusBar()->addPermanentWidget(m_note);
  m_outcome.reset();
  m_damage.reset();
  m_thread.reset(QThread::create([this] { m_outcome = m_folder.createDaily(&m_damage); }));
  QThread* thread = m_thread.get();
  connect(thread, &QThread::finished, this, [this, thread] {
    if (m_thread.get() == thread) // not reported yet by wait()
      report();
  });
  thread->start();
}

void DailyBackup::wait() {
  if (m_thread)
    report();
}

void DailyBackup::report() {
  m_thread->wait(); // finished() comes a moment before the thread has ended
  m_thread.reset();
  delete m_note;
  m_note = nullptr;
  if (m_damage)
    emit damageFound(*m_damage);
  else if (m_outcome && !*m_outcome)
    msg::warning(&m_window, m_outcome->error().text, QStringLiteral("Резервное копирование"));
  emit finished();
}

} // namespace vh
