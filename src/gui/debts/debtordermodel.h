#pragma once

#include "core/debts/debtrepository.h"

#include <QAbstractTableModel>

namespace vh {

// The orders behind the selected row of a debts page: number, end date,
// route, debt, its due date and the days it is overdue.
class DebtOrderModel final : public QAbstractTableModel {
  Q_OBJECT

public:
  explicit DebtOrderModel(QObject* parent = nullptr);

  // now: the moment the days are counted to.
  void setOrders(QList<DebtOrder> orders, const QDateTime& now);
  const QList<DebtOrder>& orders() const { return m_orders; }
  QString cellText(int row, int column) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
  QList<DebtOrder> m_orders;
  QDateTime m_now;
};

} // namespace vh
