#pragma once

#include <QStringList>

class QWidget;

namespace vh {

// What the user has typed, ticked or chosen in the window's fields, one text
// per field in a fixed order. Two states taken of one window compare equal
// when nothing was changed between them. Lists of stored entries are left
// out: they are saved the moment they change.
QStringList inputState(const QWidget* window);

} // namespace vh
