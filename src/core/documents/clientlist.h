#pragma once

#include "core/common/result.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace vh {

class Database;

// One client of the exported client list.
struct ClientListEntry final {
  QString name;
  QString contacts; // several lines
  QStringList contactPersons;
};

class ClientListRepository final {
public:
  explicit ClientListRepository(Database& db) : m_db(db) {}

  // The clients of these names, in the names' order, with their contact
  // persons in the order they were entered. Where two clients share a name,
  // the first one entered is shown; a name no longer in the directory gets
  // empty contacts.
  Result<QList<ClientListEntry>> load(const QStringList& names);

private:
  Database& m_db;
};

// The client list as a word-processor document (.docx bytes): a title with
// the date, then each client's name in bold, its contacts and its numbered
// contact persons.
Result<QByteArray> writeClientList(const QDate& day, const QList<ClientListEntry>& clients);

} // namespace vh
