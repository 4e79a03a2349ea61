#include "core/rates/currencyrates.h"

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
        isUsableRate(rate))
      out.rate = rate;
    return out;
  });
}

Result<void> CurrencyRates::store(qint64 currencyId, const QDate& paymentDate, double rate) {
  return attempt([&] {
    if (!isUsableRate(rate))
      fail(QStringLiteral("Курс валюты %1 не сохранен: он должен быть больше нуля.").arg(rate));
    Statement store(m_db, QStringLiteral("UPDATE Валюты SET Обновлено=:Обновлено, Курс=:Курс WHERE ID=:ID"));
    store.bind(QStringLiteral("Обновлено"), QDateTime(paymentDate, QTime(0, 0)))
        .bind(QStringLiteral("Курс"), rate)
        .bind(QStringLiteral("ID"), currencyId);
    store.exec();
  });
}

} // namespace vh
