#pragma once

#include <QSet>
#include <QSortFilterProxyModel>

#include <optional>

namespace vh {

class RegisterModel;

// Sorting by header clicks: ascending, then descending, then back to the
// order the statement returned; and the orders the quick search lets through.
class RegisterSortProxy final : public QSortFilterProxyModel {
  Q_OBJECT

public:
  explicit RegisterSortProxy(RegisterModel* source, QObject* parent = nullptr);

  // One step of the click cycle for this column; returns the new state.
  enum class State { None, Ascending, Descending };
  State cycle(int column);
  void clearSort();
  int sortedColumn() const { return m_column; }
  State state() const { return m_state; }

  // Shows only these orders, by their numbers; nothing shows every order.
  void setShownOrders(std::optional<QSet<qint64>> ids);

protected:
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
  static constexpr qsizetype kFewChanged = 64;

  RegisterModel* m_source;
  int m_column = -1;
  State m_state = State::None;
  std::optional<QSet<qint64>> m_shown;
};

} // namespace vh
