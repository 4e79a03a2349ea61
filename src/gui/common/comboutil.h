#pragma once

#include "core/directories/listentry.h"

#include <QList>
#include <QString>
#include <QStringList>

class QComboBox;

namespace vh {

// Replaces a list's entries; sorted lists are ordered as Russian readers
// expect. Nothing stays selected.
void setComboItems(QComboBox* combo, const QStringList& items, bool sorted);
// Selects the first entry equal to text, ignoring letter case; selects nothing
// when none is equal. Returns whether an entry was selected.
bool selectComboText(QComboBox* combo, const QString& text);
// The selected entry's text, or empty when nothing is selected.
QString selectedComboText(const QComboBox* combo);

// Replaces a choice list's entries with directory rows, each entry carrying
// its row's ID, so that what is chosen is a row, never a name. Sorted lists
// are ordered as Russian readers expect. Nothing stays selected, and the
// list's signals stay quiet.
void setComboEntries(QComboBox* combo, QList<ListEntry> entries, bool sorted);
// Selects the entry of the row; nothing when the list has none. Returns whether one was selected.
bool selectComboId(QComboBox* combo, qint64 id);
// The same without running the list's change handlers: for filling a window.
bool selectComboIdQuietly(QComboBox* combo, qint64 id);
// Chooses the one entry of a list nothing is chosen in, quietly: after the
// user created entries from a window. Returns whether it chose one.
bool chooseOnlyEntry(QComboBox* combo);
// The row of the selected entry; 0 when nothing is selected.
qint64 selectedComboId(const QComboBox* combo);

} // namespace vh
