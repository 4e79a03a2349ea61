#include "gui/register/registersortproxy.h"

#include "gui/register/registermodel.h"

namespace vh {

RegisterSortProxy::RegisterSortProxy(RegisterModel* source, QObject* parent) :
    QSortFilterProxyModel(parent), m_source(source) {
  setSourceModel(source);
  // Rows changed or added in place take their sorted places (and the
  // selection stays with them) without sorting every row again.
  setDynamicSortFilter(true);
}

RegisterSortProxy::State RegisterSortProxy::cycle(int column) {
  if (column != m_column || m_state == State::None)
    m_state = State::Ascending;
  else if (m_state == State::Ascending)
    m_state = State::Descending;
  else
    m_state = State::None;
  m_column = m_state == State::None ? -1 : column;
  if (m_state == State::None)
    sort(-1);
  else
    sort(column, m_state == State::Ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
  return m_state;
}

void RegisterSortProxy::clearSort() {
  m_column = -1;
  m_state = State::None;
  sort(-1);
}

bool RegisterSortProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
  const int order = m_source->compare(left.row(), right.row(), left.column());
  // Equal values keep the statement's order.
  return order != 0 ? order < 0 : left.row() < right.row();
}

bool RegisterSortProxy::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
  return !m_shown || m_shown->contains(m_source->rowAt(sourceRow).id);
}

void RegisterSortProxy::setShownOrders(std::optional<QSet<qint64>> ids) {
  if (ids == m_shown)
    return;
  // A few orders more or fewer (another user's change while searching) are
  // let in or out one by one; the rest keep their places.
  const bool few = ids && m_shown && qAbs(ids->size() - m_shown->size()) <= kFewChanged &&
                   (QSet<qint64>(*ids) -= *m_shown).size() + (QSet<qint64>(*m_shown) -= *ids).size() <= kFewChanged;
  m_shown = std::move(ids);
  if (few) {
    invalidateRowsFilter();
    return;
  }
  // One layout change rather than the row by row removals and insertions of
  // invalidateFilter(): a search that drops every other row of 100 000 would
  // send the grid tens of thousands of ranges.
  invalidate();
}

} // namespace vh
