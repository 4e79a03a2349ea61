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
// for from the rate service in the background and kept for the next time.
class DebtRates final : public QObject {
  Q_OBJECT

public:
  DebtRates(AppContext& context, QObject* parent = nullptr);
  ~DebtRates() override;

  // Asks for the rates of these currencies on day not yet known or asked for.
  void request(const QStringList& currencies, const QDate& day);
  // Roubles per unit, by currency name.
  const QHash<QString, double>& known() const { return m_known; }
  // Currencies whose rate is still being asked for.
  const QSet<QString>& pending() const { return m_pending; }

Q_SIGNALS:
  // A rate arrived, or could not be had.
  void changed();

private:
  AppContext& m_context;
  QDate m_day;
  QHash<QString, double> m_known;
  QSet<QString> m_pending;
  QSet<QString> m_missing;
};

} // namespace vh
