#include "core/common/sharedsettingsrepository.h"

#include "core/db/database.h"
#include "core/db/statement.h"

namespace vh {

Result<QHash<QString, QString>> SharedSettingsRepository::values(const QStringList& keys) {
  return attempt([&] {
    QHash<QString, QString> out;
    for (const QString& key : keys) {
      Statement q(m_db, QStringLiteral("SELECT Значение FROM Константы WHERE Ключ=:Ключ"));
      q.bind(QStringLiteral("Ключ"), key);
      out.insert(key, q.first() ? q.text(QStringLiteral("Значение")) : QString());
    }
    return out;
  });
}

Result<void> SharedSettingsRepository::store(const SettingValues& values) {
  return attempt([&] {
    Transaction transaction(m_db);
    for (const auto& [key, value] : values) {
      Statement update(m_db, QStringLiteral("UPDATE Константы SET Значение=:Значение WHERE Ключ=:Ключ"));
      update.bind(QStringLiteral("Значение"), value).bind(QStringLiteral("Ключ"), key);
      update.exec();
      if (update.rowsAffected() > 0)
        continue;
      Statement insert(m_db, QStringLiteral("INSERT INTO Константы (Ключ, Значение) VALUES (:Ключ, :Значение)"));
      insert.bind(QStringLiteral("Ключ"), key).bind(QStringLiteral("Значение"), value);
      insert.exec();
    }
    transaction.commit();
  });
}

} // namespace vh
