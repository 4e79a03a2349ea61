#pragma once

#include "core/debts/debtrepository.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace vh {

// The debts of one page in one currency: the page's total line for it.
struct DebtTotal final {
  qint64 currencyId = 0;
  QString currency;
  int orders = 0;
  Money debt;
  AgeAmounts byAge{};
};

// One total per currency, so that the columns add up as they are shown; in
// the order of the currencies' names.
QList<DebtTotal> totalsByCurrency(const QList<DebtGroup>& groups);

// A page's debts in roubles at the day's rates. A currency whose rate is not
// known is left out of the roubles and kept apart in its own currency.
struct RoubleTotal final {
  Money roubles;
  QList<DebtTotal> unconverted;
};
// rates: roubles per unit, by currency name.
RoubleTotal roubleTotal(const QList<DebtTotal>& totals, const QHash<QString, double>& rates);

// The lines shown under a page: its total at the day's rates, and a note
// naming the currencies kept in their own, because their rate is still being
// asked for (pending) or could not be had.
QStringList roubleTotalLines(const QList<DebtTotal>& totals, const QHash<QString, double>& rates,
                             const QSet<QString>& pending, const QDate& day);

// Column titles of a page, party first ("Клиент" or "Исполнитель").
QStringList debtColumnTitles(DebtSide side);
// The party as a page shows it; a party deleted from its directory has no name.
QString debtPartyName(const DebtGroup& group);
// "Задолженность клиентов" or "Задолженность перед исполнителями".
QString debtTitle(DebtSide side);

} // namespace vh
