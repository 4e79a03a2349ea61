#pragma once

#include "core/common/result.h"

#include <QList>
#include <QString>

#include <functional>

namespace vh {

// How many rows one table holds in the source and, after the copy, in the target.
struct CopiedTable final {
  QString table;
  qint64 source = 0;
  qint64 target = 0;
};

// A user's password for the first login to a server the database was copied
// to: each user logs in there with a role of his own, and the hashes of the
// source are no passwords the server can check.
struct FirstLogin final {
  QString login;
  QString password;
};

// Copies every row of every table of a database of this program, a file or a
// server database, into a new file or an empty server database, keeping the
// rows' IDs; new rows on the target get IDs past them. All of it runs in one
// transaction and ends with the row counts of every table compared: on any
// failure or difference the target is left empty. A new file is written
// under a hidden name beside it and takes its name only when whole, so an
// interrupted copy leaves no file under the name (a retry clears what it left).
// progress hears the name of each table as its copy begins. A copy to a
// server gives every user a new random password, put in firstLogins.
Result<QList<CopiedTable>> copyDatabase(const QString& from, const QString& to,
                                        const std::function<void(const QString&)>& progress = {},
                                        QList<FirstLogin>* firstLogins = nullptr);

} // namespace vh
