#pragma once

#include <QDate>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>

namespace vh {

class AppContext;

// Today's rates of the currencies the debts window shows, for its totals in
// roubles. A rate kept in the database is used at once; the others are asked
// for from the rate service in the background, and kept for the next time.
class DebtRates final : public QObject {
  Q_OBJECT

public:
  explicit DebtRates(AppContext& context, QObject* parent = nullptr);

  // Finds the rates on day of those currencies not yet known or asked for.
  void request(const QStringList& currencies, const QDate& day);
  // Roubles per unit, by currency name.
  const QHash<QString, double>& known() const { return m_known; }
  // Currencies whose rate is still being asked for.
  const QSet<QString>& pending() const { return m_pending; }
  // Whether a currency's rate is known, asked for, or could not be had.
  bool handled(const QString& currency) const {
    return m_known.contains(currency) || m_pending.contains(currency) || m_missing.contains(currency);
  }

Q_SIGNALS:
  // Rates asked for have arrived, or could not be had.
  void changed();

private:
  struct Ask {
    qint64 currencyId = 0;
    QString currency;
    QString code;
  };
  void ask(const QList<Ask>& asks);

  AppContext& m_context;
  QDate m_day;
  QHash<QString, double> m_known;
  QSet<QString> m_pending;
  QSet<QString> m_missing;
};

} // namespace vh
