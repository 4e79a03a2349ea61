#pragma once

#include "core/common/textsearch.h"

#include <QHash>
#include <QList>
#include <QString>

#include <vector>

namespace vh {

// The texts of a table, folded for searching once and each distinct text kept
// once. A search then tests every distinct text once and every row by looking
// its cells up, so that it answers at once however many rows repeat the same
// clients, carriers and routes.
class SearchIndex final {
public:
  explicit SearchIndex(int columns = 0) : m_columns(columns) {}

  int columnCount() const { return m_columns; }
  int rowCount() const { return m_columns == 0 ? 0 : int(m_cells.size() / size_t(m_columns)); }
  void reserve(int rows) { m_cells.reserve(size_t(rows) * size_t(m_columns)); }

  // Appends a row whose cells textOf(column) gives.
  template <typename TextOf> void appendRow(TextOf textOf) {
    for (int column = 0; column < m_columns; ++column)
      m_cells.push_back(idOf(textOf(column)));
  }

  // Replaces the cells of a row.
  template <typename TextOf> void setRow(int row, TextOf textOf) {
    for (int column = 0; column < m_columns; ++column)
      m_cells[size_t(row) * size_t(m_columns) + size_t(column)] = idOf(textOf(column));
  }

  // For every row, whether a cell of one of these columns contains the search;
  // every row matches an empty search.
  std::vector<bool> matches(const SearchText& search, const QList<int>& columns) const;

private:
  quint32 idOf(const QString& text);

  int m_columns;
  QHash<QString, quint32> m_ids; // a text as shown → its folded text's place
  QHash<QString, quint32> m_foldedIds;
  QList<QString> m_folded;
  std::vector<quint32> m_cells; // row by row, column by column
};

} // namespace vh
