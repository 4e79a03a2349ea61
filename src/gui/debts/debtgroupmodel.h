#pragma once

#include "core/debts/debttotals.h"

#include <QAbstractTableModel>

namespace vh {

// The rows of a debts page, one per party and currency, largest debt first;
// or, made for totals, the page's total line per currency.
class DebtGroupModel final : public QAbstractTableModel {
  Q_OBJECT

public:
  enum class Rows { Groups, Totals };
  DebtGroupModel(DebtSide side, Rows rows, QObject* parent = nullptr);

  void setGroups(QList<DebtGroup> groups);
  const QList<DebtGroup>& groups() const { return m_groups; }
  const QList<DebtTotal>& totals() const { return m_totals; }
  // The group shown in a row; nothing in a model of totals.
  const DebtGroup* groupAt(int row) const;
  // The row of a party's debts in a currency, or -1.
  int rowOf(qint64 partyId, qint64 currencyId) const;
  // The text a cell shows.
  QString cellText(int row, int column) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
  QStringList m_titles;
  Rows m_rows;
  QList<DebtGroup> m_groups;
  QList<DebtTotal> m_totals;
};

} // namespace vh
