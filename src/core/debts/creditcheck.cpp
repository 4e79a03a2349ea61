#include "core/debts/creditcheck.h"

#include "core/common/wordforms.h"

namespace vh {

QString creditWarning(const QString& client, Money limit, const QList<PartyStanding>& standing,
                      std::optional<Money> newOrderRoubles, const QDateTime& now) {
  QStringList lines;
  if (!limit.isZero()) {
    Money roubles = newOrderRoubles.value_or(Money());
    QStringList unknown;
    for (const PartyStanding& s : standing) {
      const std::optional<Money> converted = s.rate > 0 ? s.debt.times(s.rate) : std::nullopt;
      if (converted)
        roubles += *converted;
      else
        unknown.append(QStringLiteral("%1 %2").arg(s.debt.toString(), s.currency));
    }
    if (roubles > limit) {
      QString line = QStringLiteral("долг с этим заказом %1 руб. больше кредитного лимита %2 руб.")
                         .arg(roubles.toString(), limit.toString());
      if (!unknown.isEmpty())
        line += QStringLiteral(" (без долга %1: курс неизвестен)").arg(unknown.join(u", "));
      lines.append(line);
    }
  }
  int orders = 0;
  QStringList amounts;
  QDateTime oldest;
  for (const PartyStanding& s : standing) {
    if (s.overdueOrders == 0)
      continue;
    orders += s.overdueOrders;
    amounts.append(QStringLiteral("%1 %2").arg(s.overdue.toString(), s.currency));
    if (s.oldestDue.isValid() && (!oldest.isValid() || s.oldestDue < oldest))
      oldest = s.oldestDue;
  }
  if (orders > 0) {
    QString line = QStringLiteral("просрочена оплата: %1 на %2")
                       .arg(counted(quint64(orders), "заказ", "заказа", "заказов"), amounts.join(u", "));
    if (const std::optional<int> days = debtDays(oldest, now))
      line += QStringLiteral(", до %1 дн.").arg(*days);
    lines.append(line);
  }
  if (lines.isEmpty())
    return {};
  return QStringLiteral("Клиент «%1»:\n%2\n\nВсе равно сохранить заказ?").arg(client, lines.join(u'\n'));
}

} // namespace vh
