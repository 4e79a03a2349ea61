#pragma once

#include <QObject>
#include <QString>

class QMenu;
class QWidget;

namespace vh {

class DailyBackup;
class RegisterWindow;
struct DamagedDatabase;

// The main window's commands on the database as a whole ("База данных" in
// "Управление"), the manual and the About window ("Справка"), the link line
// under the register, and the backup of the day.
class MaintenanceCommands final : public QObject {
  Q_OBJECT

public:
  explicit MaintenanceCommands(RegisterWindow& main);

  void addDatabaseCommands(QMenu* manage);
  void addHelpCommands(QMenu* help);
  // The white line under the register with the link to the maker's site.
  QWidget* createLinkLine(QWidget* parent);
  // Starts the backup of the day in the background, if the day has none yet.
  void startDailyBackup();
  DailyBackup& dailyBackup() { return *m_daily; }

  // The manual's first page, installed beside the program.
  static QString helpIndex(const QString& programFolder);

  void dataBasePathBtnClick();
  void compactBaseBtnClick();
  void backupBtnClick();
  void helpBtnClick();
  void aboutBtnClick();

private:
  // A backup found the database damaged: the user is told, and offered the
  // newest good backup to restore from.
  void offerRestore(const DamagedDatabase& damage);

  RegisterWindow& m_main;
  DailyBackup* m_daily = nullptr;
};

} // namespace vh
