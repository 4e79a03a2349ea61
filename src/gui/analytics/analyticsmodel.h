#pragma once

#include "core/analytics/analyticsrepository.h"

#include <QAbstractTableModel>
#include <QStringList>

namespace vh {

// The analytics table: one row per group in the order read, then the total line.
class AnalyticsModel final : public QAbstractTableModel {
  Q_OBJECT

public:
  explicit AnalyticsModel(QObject* parent = nullptr);

  void setRows(QList<AnalyticsRow> rows);
  const QList<AnalyticsRow>& rows() const { return m_rows; }
  // The group shown in a row; nothing on the total line.
  const AnalyticsRow* groupAt(int row) const;
  QString cellText(int row, int column) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
  QStringList m_titles;
  QList<AnalyticsRow> m_rows;
  AnalyticsRow m_total;
};

// "12,5" for a percent, empty when there is none.
QString percentText(std::optional<double> percent);

} // namespace vh
