#include "gui/analytics/analyticsmodel.h"

#include "core/analytics/analyticssheet.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QLocale>

namespace vh {

namespace {

enum Column { ColGroup, ColOrders, ColRevenue, ColCost, ColMargin, ColPercent, ColAverage };

const QColor kLoss(0xC6, 0x28, 0x28);

} // namespace

QString percentText(std::optional<double> percent) {
  return percent ? QLocale().toString(*percent, 'f', 1) : QString();
}

AnalyticsModel::AnalyticsModel(QObject* parent) : QAbstractTableModel(parent), m_titles(analyticsColumnTitles()) {}

void AnalyticsModel::setRows(QList<AnalyticsRow> rows) {
  beginResetModel();
  m_rows = std::move(rows);
  m_total = analyticsTotal(m_rows);
  endResetModel();
}

const AnalyticsRow* AnalyticsModel::groupAt(int row) const {
  return row >= 0 && row < m_rows.size() ? &m_rows[row] : nullptr;
}

QString AnalyticsModel::cellText(int row, int column) const {
  const AnalyticsRow* g = groupAt(row);
  const AnalyticsRow& r = g ? *g : m_total;
  switch (column) {
  case ColGroup: return r.group;
  case ColOrders: return QString::number(r.orders);
  case ColRevenue: return r.revenue.toString();
  case ColCost: return r.cost.toString();
  case ColMargin: return r.margin().toString();
  case ColPercent: return percentText(r.marginPercent());
  case ColAverage: {
    const auto average = r.averageMargin();
    return average ? average->toString() : QString();
  }
  default: return {};
  }
}

int AnalyticsModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || m_rows.isEmpty())
    return 0;
  return int(m_rows.size()) + 1;
}

int AnalyticsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(m_titles.size());
}

QVariant AnalyticsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid())
    return {};
  const AnalyticsRow* g = groupAt(index.row());
  switch (role) {
  case Qt::DisplayRole: return cellText(index.row(), index.column());
  case Qt::TextAlignmentRole:
    return index.column() == ColGroup ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                      : QVariant(Qt::AlignRight | Qt::AlignVCenter);
  case Qt::FontRole:
    if (!g) {
      QFont bold;
      bold.setBold(true);
      return bold;
    }
    return {};
  case Qt::ForegroundRole:
    if ((index.column() == ColMargin || index.column() == ColPercent || index.column() == ColAverage) &&
        (g ? *g : m_total).margin() < Money())
      return QBrush(kLoss);
    return {};
  case Qt::ToolTipRole:
    if (index.column() == ColGroup && g)
      return g->group;
    if (index.column() == ColOrders && (g ? *g : m_total).unpriced > 0)
      return QStringLiteral("Не вошли в суммы (нет курса валюты): %1").arg((g ? *g : m_total).unpriced);
    return {};
  default: return {};
  }
}

QVariant AnalyticsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_titles.size())
    return m_titles[section];
  return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace vh
