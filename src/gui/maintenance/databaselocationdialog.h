#pragma once

#include "core/common/result.h"

#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class DatabaseLocationDialog;
}

namespace vh {

class AppContext;

// "Расположение базы данных": moves the program to another database file of
// its own, or, for a backup of the open file, restores the file from it.
class DatabaseLocationDialog final : public QDialog {
  Q_OBJECT

public:
  // beforeChange stores what the session keeps in the database it is about to
  // leave (the register's view settings).
  DatabaseLocationDialog(AppContext& context, std::function<Result<void>()> beforeChange, QWidget* parent = nullptr);
  ~DatabaseLocationDialog() override;

  // True once the program works on another file or on restored content: the
  // user, rights and settings of the run no longer belong to it.
  bool databaseChanged() const { return m_changed; }

protected:
  void showEvent(QShowEvent* event) override;

private:
  void browse();
  void useDefaultLocation();
  void applyLocation();
  void moveTo(const QString& path);
  // Writes a server address, checked by connecting, into config.ini.
  void useServer(const QString& address);
  // Writes a checked location into config.ini for the next start: a server
  // connection is not switched while the program runs.
  void storeForNextStart(const QString& location);
  void restoreFrom(const QString& backup, const QDateTime& made);
  // The switch or restore is done: journal entry, message, and a new login ahead.
  void finishChange(const QString& action, const QString& outcome);
  // The typed path as a full one; a relative path counts from the program's folder.
  QString chosenPath() const;

  std::unique_ptr<Ui::DatabaseLocationDialog> m_ui;
  AppContext& m_context;
  std::function<Result<void>()> m_beforeChange;
  bool m_changed = false;
};

} // namespace vh
