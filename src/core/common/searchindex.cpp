#include "core/common/searchindex.h"

namespace vh {

quint32 SearchIndex::idOf(const QString& text) {
  const auto known = m_ids.constFind(text);
  if (known != m_ids.constEnd())
    return *known;
  // Texts that differ only in letter case or "ё" share one folded text.
  const QString folded = foldForSearch(text);
  auto id = m_foldedIds.constFind(folded);
  if (id == m_foldedIds.constEnd()) {
    id = m_foldedIds.insert(folded, quint32(m_folded.size()));
    m_folded.append(folded);
  }
  m_ids.insert(text, *id);
  return *id;
}

std::vector<bool> SearchIndex::matches(const SearchText& search, const QList<int>& columns) const {
  const int rows = rowCount();
  if (search.isEmpty())
    return std::vector<bool>(size_t(rows), true);
  std::vector<bool> textMatches(size_t(m_folded.size()));
  for (qsizetype id = 0; id < m_folded.size(); ++id)
    textMatches[size_t(id)] = search.matchesFolded(m_folded[id]);
  std::vector<bool> out(size_t(rows), false);
  for (int row = 0; row < rows; ++row) {
    const quint32* cells = m_cells.data() + size_t(row) * size_t(m_columns);
    for (const int column : columns) {
      if (textMatches[cells[column]]) {
        out[size_t(row)] = true;
        break;
      }
    }
  }
  return out;
}

} // namespace vh
