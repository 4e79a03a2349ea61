#pragma once

#include "core/debts/debtsheet.h"

#include <QWidget>

class QLabel;
class QTableView;

namespace vh {

class Database;
class DebtGroupModel;
class DebtOrderModel;

// One page of the debts window: the debts by party and currency with their
// totals, the lines in roubles under them, and the orders of the selected row.
class DebtPage final : public QWidget {
  Q_OBJECT

public:
  DebtPage(Database& db, DebtSide side, QWidget* parent = nullptr);

  DebtSide side() const { return m_side; }
  // Reads the debts as of now; the selected row stays selected while the
  // party still owes in that currency.
  Result<void> reload(const QDateTime& now);
  const QList<DebtTotal>& totals() const;
  // The lines shown under the table (the total in roubles and its note).
  void setNotes(const QStringList& lines);
  // What the page shows, for the export.
  DebtSheet sheet() const;
  // Whether a double click on an order opens it.
  void setOrdersOpen(bool open);

  DebtGroupModel* groupModel() const { return m_groups; }
  DebtGroupModel* totalModel() const { return m_totals; }
  DebtOrderModel* orderModel() const { return m_orders; }
  QTableView* groupView() const { return m_groupView; }
  QTableView* orderView() const { return m_orderView; }

Q_SIGNALS:
  // An order of the lower table was double-clicked, or Enter pressed on it.
  void orderActivated(qint64 orderId);

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void showOrders();
  void openOrder(const QModelIndex& index);
  // The totals under the rows keep the rows' column widths, wide enough for both.
  void fitColumns();

  Database& m_db;
  DebtSide m_side;
  QDateTime m_now;
  DebtGroupModel* m_groups = nullptr;
  DebtGroupModel* m_totals = nullptr;
  DebtOrderModel* m_orders = nullptr;
  QTableView* m_groupView = nullptr;
  QTableView* m_totalView = nullptr;
  QTableView* m_orderView = nullptr;
  QLabel* m_notes = nullptr;
  QLabel* m_ordersCaption = nullptr;
  QLabel* m_openHint = nullptr;
  QStringList m_noteLines;
  bool m_canOpen = false;
  bool m_reloading = false;
};

} // namespace vh
