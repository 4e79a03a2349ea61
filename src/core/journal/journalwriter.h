#pragma once

#include "core/common/result.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace vh {

class Database;

// One action of the journal with its detail lines (an edited order's changes).
// A moment left invalid is the moment of writing, as the database sets it.
struct JournalRecord final {
  JournalRecord(QString action = {}, QStringList detail = {}, QDateTime moment = {}) :
      action(std::move(action)), detail(std::move(detail)), moment(std::move(moment)) {}

  QString action;
  QStringList detail;
  QDateTime moment;
};

// Records user actions in Протокол under the login the user typed.
class JournalWriter final {
public:
  JournalWriter(Database& db, QString login);

  const QString& login() const { return m_login; }

  Result<void> write(const JournalRecord& entry);
  // The same, throwing Failure: for use inside a change's transaction.
  void record(const JournalRecord& entry);

private:
  Database& m_db;
  QString m_login;
};

} // namespace vh
