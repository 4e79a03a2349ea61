#include "gui/analytics/bonusmodel.h"

#include <QFont>
#include <QLocale>

namespace vh {

namespace {

const QStringList kTitles = {QStringLiteral("Менеджер"), QStringLiteral("Процент бонуса"),
                             QStringLiteral("Заказов оплачено"), QStringLiteral("Маржа, руб."),
                             QStringLiteral("Бонус, руб.")};

} // namespace

BonusModel::BonusModel(QObject* parent) : QAbstractTableModel(parent) {}

void BonusModel::setRows(QList<BonusRow> rows) {
  beginResetModel();
  m_rows = std::move(rows);
  endResetModel();
}

QString BonusModel::cellText(int row, int column) const {
  if (row < m_rows.size()) {
    const BonusRow& r = m_rows[row];
    switch (column) {
    case ColManager: return r.manager;
    case ColRate: return QLocale().toString(r.ratePercent, 'f', 2);
    case ColOrders: return QString::number(r.orders);
    case ColMargin: return r.margin.toString();
    case ColBonus: return r.bonus.toString();
    default: return {};
    }
  }
  int orders = 0;
  Money margin, bonus;
  for (const BonusRow& r : m_rows) {
    orders += r.orders;
    margin += r.margin;
    bonus += r.bonus;
  }
  switch (column) {
  case ColManager: return QStringLiteral("Итого");
  case ColOrders: return QString::number(orders);
  case ColMargin: return margin.toString();
  case ColBonus: return bonus.toString();
  default: return {};
  }
}

int BonusModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || m_rows.isEmpty() ? 0 : int(m_rows.size()) + 1;
}

int BonusModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(kTitles.size());
}

QVariant BonusModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid())
    return {};
  switch (role) {
  case Qt::DisplayRole:
  case Qt::EditRole: return cellText(index.row(), index.column());
  case Qt::TextAlignmentRole:
    return index.column() == ColManager ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                        : QVariant(Qt::AlignRight | Qt::AlignVCenter);
  case Qt::FontRole:
    if (index.row() == m_rows.size()) {
      QFont bold;
      bold.setBold(true);
      return bold;
    }
    return {};
  case Qt::ToolTipRole:
    if (index.column() == ColRate && m_editable && index.row() < m_rows.size())
      return QStringLiteral("Процент от маржи; дважды щелкните, чтобы изменить");
    if (index.column() == ColOrders && index.row() < m_rows.size() && m_rows[index.row()].unpriced > 0)
      return QStringLiteral("Не вошли в маржу (нет курса валюты): %1").arg(m_rows[index.row()].unpriced);
    return {};
  default: return {};
  }
}

bool BonusModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
    return false;
  if (value.toString() != cellText(index.row(), index.column()))
    Q_EMIT rateTyped(m_rows[index.row()].userId, value.toString());
  return true;
}

Qt::ItemFlags BonusModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (m_editable && index.column() == ColRate && index.row() < m_rows.size())
    f |= Qt::ItemIsEditable;
  return f;
}

QVariant BonusModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < kTitles.size())
    return kTitles[section];
  return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace vh
