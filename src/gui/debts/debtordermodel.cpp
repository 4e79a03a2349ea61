#include "gui/debts/debtordermodel.h"

namespace vh {

namespace {

enum Column { ColId, ColEnd, ColRoute, ColDebt, ColDue, ColDays, ColumnCount };

const QString kTitles[ColumnCount] = {QStringLiteral("№ заказа"),    QStringLiteral("Окончание"),
                                      QStringLiteral("Маршрут"),     QStringLiteral("Долг"),
                                      QStringLiteral("Срок оплаты"), QStringLiteral("Просрочено, дн.")};

// Why an order has no due date yet: the event its terms count from.
QString awaited(TermEvent event) {
  switch (event) {
  case TermEvent::Unloading: return QStringLiteral("нет даты выгрузки");
  case TermEvent::Invoice: return QStringLiteral("нет счета");
  case TermEvent::Originals: return QStringLiteral("нет оригиналов");
  }
  return {};
}

} // namespace

DebtOrderModel::DebtOrderModel(QObject* parent) : QAbstractTableModel(parent) {}

void DebtOrderModel::setOrders(QList<DebtOrder> orders, const QDateTime& now) {
  beginResetModel();
  m_orders = std::move(orders);
  m_now = now;
  endResetModel();
}

QString DebtOrderModel::cellText(int row, int column) const {
  const DebtOrder& o = m_orders.at(row);
  switch (column) {
  case ColId: return QString::number(o.id);
  case ColEnd: return o.end.isValid() ? o.end.toString(QStringLiteral("dd.MM.yyyy")) : QString();
  case ColRoute: return o.route;
  case ColDebt: return o.debt.toString();
  case ColDue: return o.due.isValid() ? o.due.toString(QStringLiteral("dd.MM.yyyy")) : awaited(o.event);
  case ColDays: {
    const std::optional<int> days = debtDays(o.due, m_now);
    return days ? QString::number(*days) : QStringLiteral("не наступил");
  }
  default: return {};
  }
}

int DebtOrderModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(m_orders.size());
}

int DebtOrderModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant DebtOrderModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid())
    return {};
  if (role == Qt::DisplayRole)
    return cellText(index.row(), index.column());
  if (role == Qt::TextAlignmentRole) {
    const bool number = index.column() == ColId || index.column() == ColDebt || index.column() == ColDays;
    return number ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
  }
  return {};
}

QVariant DebtOrderModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
    return kTitles[section];
  return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace vh
