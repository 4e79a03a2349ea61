#pragma once

#include "core/analytics/analyticsrepository.h"

#include <QAbstractTableModel>
#include <QStringList>

namespace vh {

// The managers' bonuses for a period, then their total. The rate is typed
// into its cell where the user may change it; the window stores it.
class BonusModel final : public QAbstractTableModel {
  Q_OBJECT

public:
  enum Column { ColManager, ColRate, ColOrders, ColMargin, ColBonus };

  explicit BonusModel(QObject* parent = nullptr);

  void setRows(QList<BonusRow> rows);
  const QList<BonusRow>& rows() const { return m_rows; }
  void setRatesEditable(bool editable) { m_editable = editable; }
  QString cellText(int row, int column) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

Q_SIGNALS:
  // A rate was typed for a user: the text as typed.
  void rateTyped(qint64 userId, const QString& text);

private:
  QList<BonusRow> m_rows;
  bool m_editable = false;
};

} // namespace vh
