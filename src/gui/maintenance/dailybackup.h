#pragma once

#include "core/maintenance/backupfolder.h"

#include <QObject>

#include <memory>
#include <optional>

class QLabel;
class QMainWindow;
class QThread;

namespace vh {

// The backup of the day, made in the background once the register is shown:
// a note in the status bar while it runs, a message if it fails, and the
// work goes on either way.
class DailyBackup final : public QObject {
  Q_OBJECT

public:
  DailyBackup(QMainWindow& window, BackupFolder folder);
  // Waits for a backup under way: the program never ends in the middle of one.
  ~DailyBackup() override;

  void start();
  bool running() const { return m_thread != nullptr; }
  // Waits for a backup under way to end, for work that needs the file alone.
  void wait();

Q_SIGNALS:
  // The backup ended (made, not needed, or failed and reported).
  void finished();
  // The database failed its check, so no backup was made: the one who can
  // restore it tells the user (instead of the failure's message).
  void damageFound(const vh::DamagedDatabase& damage);

private:
  void report();

  QMainWindow& m_window;
  BackupFolder m_folder;
  std::unique_ptr<QThread> m_thread;
  std::optional<Result<std::optional<QString>>> m_outcome;
  std::optional<DamagedDatabase> m_damage;
  QLabel* m_note = nullptr;
};

} // namespace vh
