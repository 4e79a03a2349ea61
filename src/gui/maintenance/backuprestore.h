#pragma once

#include "core/common/result.h"

#include <QDateTime>
#include <QString>

#include <functional>

class QWidget;

namespace vh {

class AppContext;

// Restores the open database file from a backup once the user says yes to
// question: beforeChange first keeps what the session holds (the register's
// view settings), the current content is saved as a new backup (a damaged
// file is kept as it is), the backup's content takes the file's place, and
// the restored database's journal records it. True once the program works on
// the restored content, when a new login is due; every failure was shown.
bool restoreFromBackup(QWidget* parent, AppContext& context, const std::function<Result<void>()>& beforeChange,
                       const QString& backup, const QDateTime& made, const QString& question);

// After a switch to another database or a restore: the journal entry in the
// database open now, then the outcome with word of the new login.
void announceDatabaseChange(QWidget* parent, AppContext& context, const QString& action, const QString& outcome);

// A backup's moment as the messages give it.
QString backupTimeText(const QDateTime& made);

} // namespace vh
