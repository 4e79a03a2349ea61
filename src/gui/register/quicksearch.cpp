#include "gui/register/quicksearch.h"

#include "core/register/registerrow.h"
#include "gui/common/backgroundjob.h"
#include "gui/register/registermodel.h"
#include "gui/register/registersortproxy.h"

#include <QLocale>

namespace vh {

QuickSearch::QuickSearch(RegisterModel* model, RegisterSortProxy* proxy, std::function<QList<int>()> visibleColumns,
                         QObject* parent) :
    QObject(parent),
    m_model(model), m_proxy(proxy), m_visibleColumns(std::move(visibleColumns)) {
  m_job = new BackgroundJob(this);
  connect(m_model, &QAbstractItemModel::modelReset, this, &QuickSearch::reindex);
  reindex();
}

QuickSearch::~QuickSearch() = default;

void QuickSearch::reindex() {
  // The old index still serves a search typed meanwhile: it holds orders by
  // their numbers, and the new one replaces it in a moment.
  m_job->start(
      [rows = m_model->rows(), locale = QLocale()](std::stop_token stop) {
        auto index = std::make_shared<Index>();
        index->texts = SearchIndex(kRegisterColumnCount);
        index->texts.reserve(int(rows.size()));
        index->ids.reserve(rows.size());
        for (const RegisterRow& row : rows) {
          if (stop.stop_requested())
            break;
          index->texts.appendRow([&](int column) { return RegisterModel::cellText(row, column, locale); });
          index->ids.push_back(row.id);
        }
        return std::shared_ptr<const Index>(std::move(index));
      },
      [this](std::shared_ptr<const Index> index) {
        m_index = std::move(index);
        if (isActive())
          apply();
      });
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
