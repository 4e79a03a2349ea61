#include "gui/maintenance/backuprestore.h"

#include "core/common/clock.h"
#include "core/db/database.h"
#include "core/maintenance/databasemaintenance.h"
#include "gui/app/appcontext.h"
#include "gui/common/backgroundwork.h"
#include "gui/common/messages.h"

#include <QDir>
#include <QLocale>

namespace vh {

QString backupTimeText(const QDateTime& made) {
  return QLocale().toString(made, QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

bool restoreFromBackup(QWidget* parent, AppContext& context, const std::function<Result<void>()>& beforeChange,
                       const QString& backup, const QDateTime& made, const QString& question) {
  if (!msg::confirm(parent, question, QStringLiteral("Восстановление базы данных")))
    return false;
  if (const Result<void> kept = beforeChange(); !kept) {
    msg::failure(parent, kept.error());
    return false;
  }
  DatabaseMaintenance maintenance(context.db(), context.config().backups());
  const Result<QString> saved = maintenance.restore(
      backup, backgroundRunner(parent, QStringLiteral("Восстановление базы данных из резервной копии...")),
      Clock::now());
  if (!saved) {
    msg::failure(parent, saved.error());
    return false;
  }
  announceDatabaseChange(parent, context,
                         QStringLiteral("Восстановление базы данных из резервной копии: %1").arg(backup),
                         QStringLiteral("База данных восстановлена из резервной копии от %1.\nПрежнее состояние "
                                        "сохранено в файле «%2».")
                             .arg(backupTimeText(made), QDir::toNativeSeparators(*saved)));
  return true;
}

void announceDatabaseChange(QWidget* parent, AppContext& context, const QString& action, const QString& outcome) {
  // Written in the database the program works on from now on.
  if (const Result<void> recorded = context.journal().write(action); !recorded)
    msg::failure(parent, recorded.error());
  msg::information(parent, outcome + QStringLiteral("\nВойдите в программу снова."));
}

} // namespace vh
