#pragma once

#include "core/order/orderlookups.h"

#include <QList>
#include <QObject>
#include <QSet>

class QLineEdit;

namespace vh {

// The editor's free-text fields complete what is typed from the texts stored
// in earlier orders, matching any part, letter case ignored. A field's list
// is read when the field is next entered after markStale(), not all at once:
// the window opens at once however large the register.
class EarlierCompletion final : public QObject {
  Q_OBJECT

public:
  // fields in CompletedField order.
  EarlierCompletion(Database& db, QList<QLineEdit*> fields, QWidget* window);

  void markStale();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  OrderLookups m_lookups;
  QWidget* m_window;
  QList<QLineEdit*> m_fields;
  QSet<QLineEdit*> m_stale;
};

} // namespace vh
