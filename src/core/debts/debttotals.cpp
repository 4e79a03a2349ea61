#include "core/debts/debttotals.h"

#include "core/common/collation.h"

#include <QMap>

namespace vh {

QList<DebtTotal> totalsByCurrency(const QList<DebtGroup>& groups) {
  QMap<qint64, DebtTotal> sums;
  for (const DebtGroup& g : groups) {
    DebtTotal& total = sums[g.currencyId];
    total.currencyId = g.currencyId;
    total.currency = g.currency;
    total.orders += g.orders;
    total.debt += g.debt;
    for (int age = 0; age < kDebtAgeCount; ++age)
      total.byAge[size_t(age)] += g.byAge[size_t(age)];
  }
  QList<DebtTotal> totals = sums.values();
  sortByName(totals, [](const DebtTotal& t) -> const QString& { return t.currency; });
  return totals;
}

RoubleTotal roubleTotal(const QList<DebtTotal>& totals, const QHash<QString, double>& rates) {
  RoubleTotal out;
  for (const DebtTotal& total : totals) {
    const auto rate = rates.constFind(total.currency);
    const std::optional<Money> roubles = rate == rates.constEnd() ? std::nullopt : total.debt.times(*rate);
    if (roubles)
      out.roubles += *roubles;
    else
      out.unconverted.append(total);
  }
  return out;
}

QStringList roubleTotalLines(const QList<DebtTotal>& totals, const QHash<QString, double>& rates,
                             const QSet<QString>& pending, const QDate& day) {
  if (totals.isEmpty())
    return {QStringLiteral("Задолженности нет.")};
  const RoubleTotal total = roubleTotal(totals, rates);
  const QString date = day.toString(QStringLiteral("dd.MM.yyyy"));
  QStringList parts;
  if (total.unconverted.size() < totals.size())
    parts.append(total.roubles.toString() + QStringLiteral(" руб."));
  QStringList waiting;
  QStringList missing;
  for (const DebtTotal& t : total.unconverted) {
    parts.append(t.debt.toString() + u' ' + t.currency);
    (pending.contains(t.currency) ? waiting : missing).append(t.currency);
  }
  QStringList lines{QStringLiteral("Итого по курсу на %1: %2").arg(date, parts.join(QStringLiteral(" + ")))};
  if (!waiting.isEmpty())
    lines.append(QStringLiteral("Курс на %1 запрашивается: %2.").arg(date, waiting.join(QStringLiteral(", "))));
  if (!missing.isEmpty())
    lines.append(QStringLiteral("Курс на %1 получить не удалось: %2. Эти суммы оставлены в своей валюте.")
                     .arg(date, missing.join(QStringLiteral(", "))));
  return lines;
}

QStringList debtColumnTitles(DebtSide side) {
  return {side == DebtSide::Clients ? QStringLiteral("Клиент") : QStringLiteral("Исполнитель"),
          QStringLiteral("Валюта"),
          QStringLiteral("Заказов"),
          QStringLiteral("Долг"),
          QStringLiteral("Не наступил"),
          QStringLiteral("0–30 дн."),
          QStringLiteral("31–60 дн."),
          QStringLiteral("61–90 дн."),
          QStringLiteral("Более 90 дн.")};
}

QString debtPartyName(const DebtGroup& group) {
  return group.party.isEmpty() ? QStringLiteral("(нет в справочнике)") : group.party;
}

QString debtTitle(DebtSide side) {
  return side == DebtSide::Clients ? QStringLiteral("Задолженность клиентов")
                                   : QStringLiteral("Задолженность перед исполнителями");
}

} // namespace vh
