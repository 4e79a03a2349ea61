#include "core/rates/currencyrates.h"

#include "core/db/database.h"
#include "core/db/statement.h"
#include "core/rates/ratesource.h"

namespace vh {

Result<StoredRate> CurrencyRates::stored(const QString& currency, const QDate& paymentDate) {
  return attempt([&] {
    StoredRate out;
    Statement read(m_db,
                   QStringLiteral("SELECT ID, Код, Курс, Обновлено FROM Валюты WHERE Валюта=:Валюта ORDER BY ID"));
    read.bind(QStringLiteral("Валюта"), currency);
    if (!read.first())
      return out;
    out.currencyId = read.integer(QStringLiteral("ID"));
    out.code = read.text(QStringLiteral("Код")).trimmed();
    if (out.code.isEmpty()) {
      out.rate = 1.0;
      return out;
    }
    // A stored rate that cannot price anything (written by an older version
    // from a broken answer) is asked for again.
    const double rate = read.number(QStringLiteral("Курс"));
    if (!read.isNull(QStringLiteral("Обновлено")) && read.dateTime(QStringLiteral("Обновлено")).date() == paymentDate &&
        isUsableRate(rate)) {
      out.rate = rate;
      return out;
    }
    Statement day(m_db, QStringLiteral("SELECT Курс FROM КурсыВалют WHERE Валюта_ID=:Валюта_ID AND Дата=:Дата"));
    day.bind(QStringLiteral("Валюта_ID"), out.currencyId)
        .bind(QStringLiteral("Дата"), QDateTime(paymentDate, QTime(0, 0)));
    if (day.first() && isUsableRate(day.number(QStringLiteral("Курс"))))
      out.rate = day.number(QStringLiteral("Курс"));
    return out;
  });
}

Result<void> CurrencyRates::store(qint64 currencyId, const QDate& paymentDate, double rate) {
  return attempt([&] {
    if (!isUsableRate(rate))
      fail(QStringLiteral("Курс валюты %1 не сохранен: он должен быть больше нуля.").arg(rate));
    const QDateTime day(paymentDate, QTime(0, 0));
    Transaction transaction(m_db);
    Statement store(m_db, QStringLiteral("UPDATE Валюты SET Обновлено=:Обновлено, Курс=:Курс WHERE ID=:ID"));
    store.bind(QStringLiteral("Обновлено"), day)
        .bind(QStringLiteral("Курс"), rate)
        .bind(QStringLiteral("ID"), currencyId);
    store.exec();
    Statement drop(m_db, QStringLiteral("DELETE FROM КурсыВалют WHERE Валюта_ID=:Валюта_ID AND Дата=:Дата"));
    drop.bind(QStringLiteral("Валюта_ID"), currencyId).bind(QStringLiteral("Дата"), day);
    drop.exec();
    Statement keep(m_db,
                   QStringLiteral("INSERT INTO КурсыВалют (Валюта_ID, Дата, Курс) VALUES (:Валюта_ID, :Дата, :Курс)"));
    keep.bind(QStringLiteral("Валюта_ID"), currencyId)
        .bind(QStringLiteral("Дата"), day)
        .bind(QStringLiteral("Курс"), rate);
    keep.exec();
    transaction.commit();
  });
}

Result<std::optional<double>> CurrencyRates::latest(qint64 currencyId) {
  return attempt([&]() -> std::optional<double> {
    Statement read(m_db, QStringLiteral("SELECT Код, Курс FROM Валюты WHERE ID=:ID"));
    read.bind(QStringLiteral("ID"), currencyId);
    if (!read.first())
      return std::nullopt;
    if (read.text(QStringLiteral("Код")).trimmed().isEmpty())
      return 1.0;
    Statement day(m_db, QStringLiteral("SELECT Курс FROM КурсыВалют WHERE Валюта_ID=:Валюта_ID ORDER BY Дата DESC"));
    day.bind(QStringLiteral("Валюта_ID"), currencyId);
    if (day.first() && isUsableRate(day.number(QStringLiteral("Курс"))))
      return day.number(QStringLiteral("Курс"));
    const double rate = read.number(QStringLiteral("Курс"));
    return isUsableRate(rate) ? std::optional(rate) : std::nullopt;
  });
}

} // namespace vh
