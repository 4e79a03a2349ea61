#pragma once

#include <QObject>

namespace vh {

// What happens to the orders and the directories during a run, announced to
// whoever shows them: the register listens, so that no command or window
// has to know it and call it back.
class OrderEvents final : public QObject {
  Q_OBJECT

public:
  using QObject::QObject;

Q_SIGNALS:
  // An order was stored; created tells a new order, made by this user in
  // this run, from a changed one.
  void orderSaved(qint64 id, bool created);
  void orderRemoved(qint64 id);
  // Directory entries were added, renamed or removed: what orders show of
  // them may read differently now.
  void directoriesChanged();
  // Another workplace changed orders or directories, and the register shows
  // it now: an open order may have been changed under its editor.
  void changedElsewhere();
};

} // namespace vh
