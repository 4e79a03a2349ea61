#include "core/directories/firmrepository.h"

#include "core/db/database.h"
#include "core/db/statement.h"
#include "core/directories/namecheck.h"
#include "core/journal/journalled.h"

namespace vh {

namespace {
const QString kColumns =
    QStringLiteral("Фирма, Телефон, Реквизиты, ПлательщикНДС, СтавкаНДС, Директор, "
                   "ДолжностьДиректора, Главбух, ДолжностьГлавбуха, Префикс, ЗакрывающиеДокументы");

void bindFields(Statement& q, const Firm& firm) {
  q.bind(QStringLiteral("Фирма"), firm.name)
      .bind(QStringLiteral("Телефон"), firm.phones)
      .bind(QStringLiteral("Реквизиты"), firm.bankDetails)
      .bind(QStringLiteral("ПлательщикНДС"), firm.vatPayer)
      .bind(QStringLiteral("СтавкаНДС"), firm.internationalVatRate)
      .bind(QStringLiteral("Директор"), firm.director)
      .bind(QStringLiteral("ДолжностьДиректора"), firm.directorPosition)
      .bind(QStringLiteral("Главбух"), firm.accountant)
      .bind(QStringLiteral("ДолжностьГлавбуха"), firm.accountantPosition)
      .bind(QStringLiteral("Префикс"), firm.numberPrefix)
      .bind(QStringLiteral("ЗакрывающиеДокументы"), int(firm.closingDocuments));
}

// ":Фирма, :Телефон, ..." or "Фирма=:Фирма, Телефон=:Телефон, ..." of the columns above.
QString parameters(bool assigned) {
  QStringList out;
  for (const QString& column : kColumns.split(QStringLiteral(", ")))
    out.append(assigned ? column + QStringLiteral("=:") + column : u':' + column);
  return out.join(QStringLiteral(", "));
}

Firm firmOf(const Statement& q) {
  Firm firm;
  firm.id = q.integer(QStringLiteral("ID"));
  firm.name = q.text(QStringLiteral("Фирма"));
  firm.phones = q.text(QStringLiteral("Телефон"));
  firm.bankDetails = q.text(QStringLiteral("Реквизиты"));
  firm.isDefault = q.boolean(QStringLiteral("Умолчание"));
  firm.vatPayer = q.boolean(QStringLiteral("ПлательщикНДС"));
  firm.internationalVatRate = int(q.integer(QStringLiteral("СтавкаНДС")));
  firm.director = q.text(QStringLiteral("Директор"));
  firm.directorPosition = q.text(QStringLiteral("ДолжностьДиректора"));
  firm.accountant = q.text(QStringLiteral("Главбух"));
  firm.accountantPosition = q.text(QStringLiteral("ДолжностьГлавбуха"));
  firm.numberPrefix = q.text(QStringLiteral("Префикс"));
  firm.closingDocuments = q.integer(QStringLiteral("ЗакрывающиеДокументы")) == 1 ? ClosingDocuments::Upd
                                                                                 : ClosingDocuments::ActAndVatInvoice;
  return firm;
}
} // namespace

NamedTable firmsTable() {
  return namedTable(QStringLiteral("Фирмы"), QStringLiteral("Фирма"));
}

Result<std::optional<Firm>> FirmRepository::byName(const QString& name) {
  return attempt([&]() -> std::optional<Firm> {
    Statement q(m_db,
                QStringLiteral("SELECT ID, Умолчание, %1 FROM Фирмы WHERE Фирма=:Фирма ORDER BY ID").arg(kColumns));
    q.bind(QStringLiteral("Фирма"), name);
    if (!q.first())
      return std::nullopt;
    return firmOf(q);
  });
}

Result<qint64> FirmRepository::create(const Firm& firm, JournalWriter& journal) {
  return journalled(m_db, journal, QStringLiteral("Создание фирмы ") + firm.name, [&] {
    Statement q(m_db, QStringLiteral("INSERT INTO Фирмы (%1) VALUES (%2)").arg(kColumns, parameters(false)));
    bindFields(q, firm);
    return q.insert();
  });
}

Result<void> FirmRepository::update(const Firm& firm, const QString& oldName, JournalWriter& journal) {
  return journalled(m_db, journal, QStringLiteral("Редактирование фирмы ") + oldName, [&] {
    Statement q(m_db, QStringLiteral("UPDATE Фирмы SET %1 WHERE ID=:ID").arg(parameters(true)));
    bindFields(q, firm);
    q.bind(QStringLiteral("ID"), firm.id);
    q.exec();
  });
}

Result<void> FirmRepository::setDefault(const QString& name) {
  return attempt([&] {
    Transaction transaction(m_db);
    const qint64 id = listedIdByName(m_db, firmsTable(), name);
    if (id == 0)
      fail(QStringLiteral("Фирма %1 не найдена: возможно, её удалили с другого рабочего места.").arg(name));
    Statement clear(m_db, QStringLiteral("UPDATE Фирмы SET Умолчание=False WHERE Умолчание=True"));
    clear.exec();
    Statement mark(m_db, QStringLiteral("UPDATE Фирмы SET Умолчание=True WHERE ID=:ID"));
    mark.bind(QStringLiteral("ID"), id);
    mark.exec();
    transaction.commit();
  });
}

Result<FirmChoice> FirmRepository::choice() {
  return attempt([&] {
    FirmChoice choice;
    Statement q(m_db, QStringLiteral("SELECT Фирма, Умолчание FROM Фирмы ORDER BY ID"));
    q.exec();
    while (q.next()) {
      const QString name = q.text(QStringLiteral("Фирма"));
      choice.names.append(name);
      if (q.boolean(QStringLiteral("Умолчание")))
        choice.defaultName = name;
    }
    return choice;
  });
}

} // namespace vh
