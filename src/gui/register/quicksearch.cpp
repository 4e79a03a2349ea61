#include "gui/register/quicksearch.h"

#include "core/register/registerrow.h"
#include "gui/common/asyncjob.h"
#include "gui/register/registermodel.h"
#include "gui/register/registersortproxy.h"

#include <QLocale>

#include <algorithm>

namespace vh {

QuickSearch::QuickSearch(RegisterModel* model, RegisterSortProxy* proxy, std::function<QList<int>()> visibleColumns,
                         QObject* parent) :
    QObject(parent),
    m_model(model), m_proxy(proxy), m_visibleColumns(std::move(visibleColumns)) {
  m_job = new AsyncJob(this);
  connect(m_model, &QAbstractItemModel::modelReset, this, &QuickSearch::reindex);
  // A saved order changes or adds one row: only that one is indexed again.
  connect(m_model, &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex&, int first, int last) { updateRows(first, last); });
  connect(m_model, &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
            // A row marked or unmarked shows the same texts.
            if (roles.isEmpty() || roles.contains(Qt::DisplayRole))
              updateRows(topLeft.row(), bottomRight.row());
          });
  reindex();
}

QuickSearch::~QuickSearch() = default;

void QuickSearch::reindex() {
  m_stale = false;
  // The old index still serves a search typed meanwhile: it holds orders by
  // their numbers, and the new one replaces it in a moment.
  m_job->start(
      [rows = m_model->sharedRows(), locale = QLocale()](std::stop_token stop) {
        auto index = std::make_shared<Index>();
        index->texts = SearchIndex(kRegisterColumnCount);
        index->texts.reserve(int(rows->rows.size()));
        index->ids.reserve(rows->rows.size());
        for (size_t row = 0; row < rows->rows.size(); ++row) {
          if (stop.stop_requested())
            break;
          index->texts.appendRow([&](int column) { return RegisterModel::cellText(*rows, row, column, locale); });
          index->ids.push_back(rows->rows[row].id);
        }
        return index;
      },
      [this](std::shared_ptr<Index> index) {
        m_index = std::move(index);
        if (isActive())
          apply();
      });
}

void QuickSearch::updateRows(int first, int last) {
  // An index still being made holds the rows as they were when it began.
  if (!m_index || m_job->isBusy() || m_stale) {
    reindex();
    return;
  }
  for (int row = first; row <= last; ++row) {
    const qint64 id = m_model->rowAt(row).id;
    const auto textOf = [&](int column) { return m_model->cellText(row, column); };
    const auto at = std::find(m_index->ids.cbegin(), m_index->ids.cend(), id);
    if (at == m_index->ids.cend()) {
      m_index->texts.appendRow(textOf);
      m_index->ids.push_back(id);
    } else {
      m_index->texts.setRow(int(at - m_index->ids.cbegin()), textOf);
    }
  }
  if (isActive())
    apply();
}

void QuickSearch::abandonIndexing() {
  if (!m_job->isBusy())
    return;
  m_job->cancel();
  // The index made before does not hold the rows shown now.
  m_stale = true;
}

bool QuickSearch::isIndexing() const {
  return m_job->isBusy();
}

void QuickSearch::setText(const QString& text) {
  m_search = SearchText(text);
  apply();
}

void QuickSearch::apply() {
  if (!isActive()) {
    m_proxy->setShownOrders(std::nullopt);
  } else if (m_index) {
    const std::vector<bool> matches = m_index->texts.matches(m_search, m_visibleColumns());
    QSet<qint64> shown;
    shown.reserve(qsizetype(m_index->ids.size()));
    for (size_t row = 0; row < matches.size(); ++row) {
      if (matches[row])
        shown.insert(m_index->ids[row]);
    }
    m_proxy->setShownOrders(std::move(shown));
  } else {
    // Not indexed yet: the search applies once the index is done.
    return;
  }
  emit applied();
}

} // namespace vh
