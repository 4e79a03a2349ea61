#include "gui/debts/debtgroupmodel.h"

#include <QBrush>
#include <QFont>
#include <QPalette>

namespace vh {

namespace {

enum Column { ColParty, ColCurrency, ColOrders, ColDebt, ColFirstAge };

QString amountText(Money amount) {
  return amount.isZero() ? QString() : amount.toString();
}

// The cells of one row from its party, currency, count and amounts.
QString rowText(int column, const QString& party, const QString& currency, int orders, Money debt,
                const AgeAmounts& byAge) {
  switch (column) {
  case ColParty: return party;
  case ColCurrency: return currency;
  case ColOrders: return QString::number(orders);
  case ColDebt: return debt.toString();
  default: return amountText(byAge[size_t(column - ColFirstAge)]);
  }
}

} // namespace

DebtGroupModel::DebtGroupModel(DebtSide side, Rows rows, QObject* parent) :
    QAbstractTableModel(parent), m_titles(debtColumnTitles(side)), m_rows(rows) {}

void DebtGroupModel::setGroups(QList<DebtGroup> groups) {
  beginResetModel();
  m_groups = std::move(groups);
  m_totals = totalsByCurrency(m_groups);
  endResetModel();
}

const DebtGroup* DebtGroupModel::groupAt(int row) const {
  return m_rows == Rows::Groups && row >= 0 && row < m_groups.size() ? &m_groups[row] : nullptr;
}

int DebtGroupModel::rowOf(qint64 partyId, qint64 currencyId) const {
  for (int row = 0; row < m_groups.size(); ++row) {
    if (m_groups[row].partyId == partyId && m_groups[row].currencyId == currencyId)
      return row;
  }
  return -1;
}

QString DebtGroupModel::cellText(int row, int column) const {
  if (const DebtGroup* g = groupAt(row))
    return rowText(column, debtPartyName(*g), g->currency, g->orders, g->debt, g->byAge);
  const DebtTotal& t = m_totals.at(row);
  return rowText(column, QStringLiteral("Итого"), t.currency, t.orders, t.debt, t.byAge);
}

int DebtGroupModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid())
    return 0;
  return int(m_rows == Rows::Groups ? m_groups.size() : m_totals.size());
}

int DebtGroupModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(m_titles.size());
}

QVariant DebtGroupModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid())
    return {};
  const bool total = m_rows == Rows::Totals;
  switch (role) {
  case Qt::DisplayRole: return cellText(index.row(), index.column());
  case Qt::TextAlignmentRole:
    return index.column() >= ColOrders ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                       : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
  case Qt::FontRole:
    if (total) {
      QFont font;
      font.setBold(true);
      return font;
    }
    return {};
  case Qt::BackgroundRole: return total ? QVariant(QBrush(QColor(244, 244, 244))) : QVariant();
  default: return {};
  }
}

QVariant DebtGroupModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
    return m_titles.value(section);
  return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace vh
