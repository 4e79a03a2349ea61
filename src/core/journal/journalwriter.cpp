#include "core/journal/journalwriter.h"

#include "core/db/statement.h"

namespace vh {

JournalWriter::JournalWriter(Database& db, QString login) : m_db(db), m_login(std::move(login)) {}

Result<void> JournalWriter::write(const JournalRecord& entry) {
  return attempt([&] { record(entry); });
}

void JournalWriter::record(const JournalRecord& entry) {
  const bool stamped = entry.moment.isValid();
  Statement insert(m_db, stamped ? QStringLiteral("INSERT INTO Протокол (ДатаВремя, Действие, Логин, Детализация) "
                                                  "VALUES (:ДатаВремя, :Действие, :Логин, :Детализация)")
                                 : QStringLiteral("INSERT INTO Протокол (Действие, Логин, Детализация) "
                                                  "VALUES (:Действие, :Логин, :Детализация)"));
  if (stamped)
    insert.bind(QStringLiteral("ДатаВремя"), entry.moment);
  insert.bind(QStringLiteral("Действие"), entry.action)
      .bind(QStringLiteral("Логин"), m_login)
      .bind(QStringLiteral("Детализация"), entry.detail.join(u'\n'));
  insert.exec();
}

} // namespace vh
