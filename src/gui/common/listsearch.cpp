#include "gui/common/listsearch.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QComboBox>
#include <QCompleter>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>

namespace vh {

ListSearch::ListSearch(QComboBox* combo) :
    QObject(combo), m_combo(combo), m_completer(new QCompleter(this)), m_note(new QLabel(combo, Qt::ToolTip)) {
  m_note->setObjectName(QStringLiteral("ListSearchNote"));
  m_note->setForegroundRole(QPalette::ToolTipText);
  m_note->setBackgroundRole(QPalette::ToolTipBase);
  m_note->setAutoFillBackground(true);
  m_note->setFrameShape(QFrame::Box);
  m_note->setMargin(2);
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
    // Enter chooses the highlighted entry; with nothing matching it does
    // nothing. Never the window's default button while a search is typed.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !m_typed.isEmpty()) {
      const QModelIndex current = popup()->currentIndex();
      if (popup()->isVisible() && current.isValid())
        choose(current);
      return true;
    }
    if (watched == m_combo && key->key() == Qt::Key_Escape && !m_typed.isEmpty()) {
      forget();
      return true;
    }
    break;
  }
  case QEvent::FocusOut:
    // The list of matches opening takes the focus for a moment: that is no leaving.
    if (watched == m_combo && !popup()->isVisible() &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
      forget();
    break;
  case QEvent::Hide:
    if (watched == popup() && !m_hidingForNoMatch) {
      m_typed.clear();
      m_note->hide();
    } else if (watched == m_combo) {
      forget();
    }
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
    forget();
    return;
  }
  m_completer->setCompletionPrefix(m_typed);
  if (m_completer->completionCount() == 0) {
    // Nothing matches: the note says so; what is typed stays.
    hidePopup();
    showNote(false);
    return;
  }
  const QString typed = m_typed;
  m_completer->complete();
  m_typed = typed; // showing the list anew does not forget it
  // The first match is highlighted, so that Enter chooses it.
  popup()->setCurrentIndex(m_completer->completionModel()->index(0, 0));
  showNote(true);
}

void ListSearch::hidePopup() {
  m_hidingForNoMatch = true;
  popup()->hide();
  m_hidingForNoMatch = false;
}

void ListSearch::showNote(bool found) {
  m_note->setText(found ? QStringLiteral("Поиск: %1").arg(m_typed)
                        : QStringLiteral("Поиск: %1 — Не найдено").arg(m_typed));
  m_note->adjustSize();
  // Over the field: the list of matches opens under it.
  const QPoint corner = m_combo->mapToGlobal(QPoint(0, 0));
  m_note->move(corner.x(), qMax(0, corner.y() - m_note->height()));
  m_note->show();
  m_note->raise();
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
  m_note->hide();
}

} // namespace vh
