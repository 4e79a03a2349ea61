#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace vh {

// Runs work on a thread of its own and returns once it is done. Meanwhile the
// windows keep repainting, the cursor shows that the program is busy, clicks
// and keys are dropped (so nothing starts twice), and a note with label
// appears over parent when the work takes more than a moment. work must not
// touch a widget or the program's database connection.
// For work the user may go on without, or supersede, see AsyncJob.
void runAndWait(QWidget* parent, const QString& label, const std::function<void()>& work);

// The same bound to a window and a label, for code that takes a runner.
std::function<void(const std::function<void()>&)> waitingRunner(QWidget* parent, const QString& label);

} // namespace vh
