#include "gui/order/earliercompletion.h"

#include "gui/common/guarded.h"

#include <QCompleter>
#include <QEvent>
#include <QLineEdit>
#include <QStringListModel>

namespace vh {

EarlierCompletion::EarlierCompletion(Database& db, QList<QLineEdit*> fields, QWidget* window) :
    QObject(window), m_lookups(db), m_window(window), m_fields(std::move(fields)) {
  for (QLineEdit* edit : m_fields) {
    auto* completer = new QCompleter(new QStringListModel(edit), edit);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    edit->setCompleter(completer);
    edit->installEventFilter(this);
  }
  markStale();
}

void EarlierCompletion::markStale() {
  for (QLineEdit* edit : m_fields)
    m_stale.insert(edit);
}

bool EarlierCompletion::eventFilter(QObject* watched, QEvent* event) {
  auto* edit = qobject_cast<QLineEdit*>(watched);
  if (event->type() == QEvent::FocusIn && edit && m_stale.remove(edit)) {
    const auto field = CompletedField(m_fields.indexOf(edit));
    guarded(m_window, [&] {
      static_cast<QStringListModel*>(edit->completer()->model())->setStringList(unwrap(m_lookups.earlierValues(field)));
    });
  }
  return QObject::eventFilter(watched, event);
}

} // namespace vh
