#include "gui/common/listsearch.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>

namespace vh {

ListSearch::ListSearch(QComboBox* combo) : QObject(combo), m_combo(combo), m_completer(new QCompleter(this)) {
  m_completer->setModel(combo->model());
  m_completer->setCaseSensitivity(Qt::CaseInsensitive);
  m_completer->setFilterMode(Qt::MatchContains);
  m_completer->setCompletionMode(QCompleter::PopupCompletion);
  m_completer->setWidget(combo);
  // The completer forwards the keys typed into its list straight to the
  // field, past its filters: this filter sees them first.
  m_completer->popup()->installEventFilter(this);
  combo->installEventFilter(this);
  connect(m_completer, qOverload<const QModelIndex&>(&QCompleter::activated), this, &ListSearch::choose);
}

QAbstractItemView* ListSearch::popup() const {
  return m_completer->popup();
}

bool ListSearch::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
  case QEvent::KeyPress: {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (type(key->text(), key->key()))
      return true;
    if (watched == m_combo && key->key() == Qt::Key_Escape && !m_typed.isEmpty()) {
      forget();
      return true;
    }
    break;
  }
  case QEvent::FocusOut:
    if (watched == m_combo && !popup()->isVisible())
      m_typed.clear();
    break;
  case QEvent::Hide:
    if (watched == popup())
      m_typed.clear();
    break;
  default: break;
  }
  return QObject::eventFilter(watched, event);
}

bool ListSearch::type(const QString& text, int key) {
  if (key == Qt::Key_Backspace) {
    if (m_typed.isEmpty())
      return false;
    m_typed.chop(1);
  } else if (text.size() == 1 && text.front().isPrint() && !m_combo->isEditable()) {
    m_typed += text;
  } else {
    return false;
  }
  showMatches();
  return true;
}

void ListSearch::showMatches() {
  if (m_typed.isEmpty()) {
    popup()->hide();
    return;
  }
  m_completer->setCompletionPrefix(m_typed);
  if (m_completer->completionCount() == 0) {
    // Nothing matches: the list says so by staying away; what is typed stays.
    popup()->hide();
    return;
  }
  const QString typed = m_typed;
  m_completer->complete();
  m_typed = typed; // showing the list anew does not forget it
  // The first match is highlighted, so that Enter chooses it.
  popup()->setCurrentIndex(m_completer->completionModel()->index(0, 0));
}

void ListSearch::choose(const QModelIndex& match) {
  const auto* proxy = qobject_cast<const QAbstractProxyModel*>(m_completer->completionModel());
  const int row = proxy ? proxy->mapToSource(match).row() : -1;
  forget();
  if (row >= 0)
    m_combo->setCurrentIndex(row);
}

void ListSearch::forget() {
  m_typed.clear();
  popup()->hide();
}

} // namespace vh
