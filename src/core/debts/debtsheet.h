#pragma once

#include "core/common/result.h"
#include "core/debts/debttotals.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>

namespace vh {

// One page of the debts window as it is exported: its rows, its total line
// per currency and the lines shown under it.
struct DebtSheet final {
  DebtSide side = DebtSide::Clients;
  QDate day;
  QList<DebtGroup> groups;
  QList<DebtTotal> totals;
  QStringList notes; // the total in roubles and what it leaves out
};

// "Задолженность_клиентов_{yyyy-MM-dd_HH-mm-ss}.xlsx", or "…_исполнителям_…".
QString debtSheetFileName(DebtSide side, const QDateTime& at);

// The page as a spreadsheet (.xlsx bytes): title, column titles with a
// filter, one row per party and currency, the totals, then the notes.
Result<QByteArray> writeDebtSheet(const DebtSheet& content);

} // namespace vh
