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

private:
  void report();

  QMainWindow& m_window;
  BackupFolder m_folder;
  std::unique_ptr<QThread> m_thread;
  std::optional<Result<std::optional<QString>>> m_outcome;
  QLabel* m_note = nullptr;
};

} // namespace vh
