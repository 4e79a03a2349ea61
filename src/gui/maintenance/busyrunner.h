#pragma once

#include "core/maintenance/databasemaintenance.h"

#include <QString>

class QWidget;

namespace vh {

// Runs work on a thread of its own and returns once it is done. Meanwhile a
// small box over parent says what the program is doing, the windows keep
// painting, and no command can start: the box takes every click and key, and
// cannot be closed.
void runBusy(QWidget* parent, const QString& text, const std::function<void()>& work);

// The same as a runner for the maintenance commands.
RunInBackground busyRunner(QWidget* parent, const QString& text);

} // namespace vh
