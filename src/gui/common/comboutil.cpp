#include "gui/common/comboutil.h"

#include "core/common/collation.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace vh {

void setComboItems(QComboBox* combo, const QStringList& items, bool sorted) {
  QStringList list = items;
  if (sorted)
    sortNames(list);
  const QSignalBlocker blocker(combo);
  combo->clear();
  combo->addItems(list);
  combo->setCurrentIndex(-1);
}

bool selectComboText(QComboBox* combo, const QString& text) {
  for (int i = 0; i < combo->count(); ++i) {
    if (combo->itemText(i).compare(text, Qt::CaseInsensitive) == 0) {
      combo->setCurrentIndex(i);
      return true;
    }
  }
  combo->setCurrentIndex(-1);
  return false;
}

QString selectedComboText(const QComboBox* combo) {
  return combo->currentIndex() < 0 ? QString() : combo->itemText(combo->currentIndex());
}

void setComboEntries(QComboBox* combo, QList<ListEntry> entries, bool sorted) {
  if (sorted)
    sortByName(entries, [](const ListEntry& entry) -> const QString& { return entry.text; });
  const QSignalBlocker blocker(combo);
  combo->clear();
  for (const ListEntry& entry : entries)
    combo->addItem(entry.text, entry.id);
  combo->setCurrentIndex(-1);
}

bool selectComboId(QComboBox* combo, qint64 id) {
  const int index = id == 0 ? -1 : combo->findData(id);
  combo->setCurrentIndex(index);
  return index >= 0;
}

bool selectComboIdQuietly(QComboBox* combo, qint64 id) {
  const QSignalBlocker blocker(combo);
  return selectComboId(combo, id);
}

bool chooseOnlyEntry(QComboBox* combo) {
  if (combo->count() != 1 || combo->currentIndex() >= 0)
    return false;
  const QSignalBlocker blocker(combo);
  combo->setCurrentIndex(0);
  return true;
}

qint64 selectedComboId(const QComboBox* combo) {
  return combo->currentIndex() < 0 ? 0 : combo->currentData().toLongLong();
}

} // namespace vh
