#pragma once

#include "core/common/searchindex.h"

#include <QList>
#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace vh {

class AsyncJob;
class RegisterModel;
class RegisterSortProxy;

// The register's search as you type: narrows the loaded orders to those
// where a column shown contains the text, letter case ignored, "ё" read as
// "е", and leaves the stored filter alone. The texts of the loaded orders are
// indexed in the background after every reload, so that a keystroke only
// looks them up.
class QuickSearch final : public QObject {
  Q_OBJECT

public:
  // visibleColumns names the columns the grid shows.
  QuickSearch(RegisterModel* model, RegisterSortProxy* proxy, std::function<QList<int>()> visibleColumns,
              QObject* parent = nullptr);
  ~QuickSearch() override;

  // What the user typed; an empty text shows every order.
  void setText(const QString& text);
  bool isActive() const { return !m_search.isEmpty(); }
  // Narrows again with the columns as now shown.
  void apply();
  // Whether the loaded orders are indexed; until then a search waits.
  bool isReady() const { return m_index != nullptr; }
  // Stops indexing rows that are about to be replaced: a reload then reads
  // without a pool thread working beside it, and indexes its own rows.
  void abandonIndexing();
  // Whether the orders are being indexed (again) in the background.
  bool isIndexing() const;

Q_SIGNALS:
  // The register shows what the search found (or every order again).
  void applied();

private:
  struct Index {
    SearchIndex texts;
    std::vector<qint64> ids; // the order of each indexed row
  };
  void reindex();
  // Indexes the model's rows first to last again, as they are now.
  void updateRows(int first, int last);

  RegisterModel* m_model;
  RegisterSortProxy* m_proxy;
  std::function<QList<int>()> m_visibleColumns;
  AsyncJob* m_job = nullptr;
  std::shared_ptr<Index> m_index;
  bool m_stale = false;
  SearchText m_search;
};

} // namespace vh
