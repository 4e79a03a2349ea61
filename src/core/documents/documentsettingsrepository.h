#pragma once

#include "core/common/result.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace vh {

class Database;

// The own firms a document can be issued from, as the document windows offer them.
struct FirmChoice final {
  QStringList names;   // in the order they were entered
  QString defaultName; // the firm marked as default (the last one when several are); empty when none is
};

using SettingValues = QList<std::pair<QString, QString>>;

// What the document windows read and remember: the own firms and the
// settings shared by all users (Константы).
class DocumentSettingsRepository final {
public:
  explicit DocumentSettingsRepository(Database& db) : m_db(db) {}

  Result<FirmChoice> firms();
  // The values of these keys; a key without a row reads as empty.
  Result<QHash<QString, QString>> values(const QStringList& keys);
  // Stores the values, all or none; a key without a row gets one, so that a
  // value typed by the user is never dropped.
  Result<void> store(const SettingValues& values);

private:
  Database& m_db;
};

} // namespace vh
