#pragma once

#include "core/common/result.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace vh {

class Database;

using SettingValues = QList<std::pair<QString, QString>>;

// The settings shared by all users (Константы): invoice numbering, VAT rate
// and signatories, penalty texts, the mail server.
class SharedSettingsRepository final {
public:
  explicit SharedSettingsRepository(Database& db) : m_db(db) {}

  // The values of these keys; a key without a row reads as empty.
  Result<QHash<QString, QString>> values(const QStringList& keys);
  // Stores the values, all or none; a key without a row gets one, so that a
  // value typed by the user is never dropped.
  Result<void> store(const SettingValues& values);

private:
  Database& m_db;
};

} // namespace vh
