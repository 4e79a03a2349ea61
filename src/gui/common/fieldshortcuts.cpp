#include "gui/common/fieldshortcuts.h"

#include <QAbstractButton>
#include <QShortcut>
#include <QTabWidget>

namespace vh {

FieldShortcuts::FieldShortcuts(QWidget* form, QTabWidget* pages, QList<Field> fields) :
    QObject(form), m_form(form), m_pages(pages), m_fields(std::move(fields)) {
  const QKeySequence search(Qt::CTRL | Qt::Key_F);
  const QKeySequence add(Qt::CTRL | Qt::Key_Insert);
  for (const Field& field : m_fields) {
    for (QAbstractButton* button : {field.search, field.add}) {
      if (!button)
        continue;
      const QKeySequence& keys = button == field.search ? search : add;
      button->setToolTip(QStringLiteral("%1 (%2)").arg(button->toolTip(), keys.toString(QKeySequence::NativeText)));
    }
  }
  // The lists take Ctrl+Tab as typing: the form turns its pages itself.
  connect(new QShortcut(QKeySequence::NextChild, form), &QShortcut::activated, this, [this] { turnPage(1); });
  connect(new QShortcut(QKeySequence::PreviousChild, form), &QShortcut::activated, this, [this] { turnPage(-1); });
  connect(new QShortcut(search, form), &QShortcut::activated, this, [this] { pressFieldButton(true); });
  connect(new QShortcut(add, form), &QShortcut::activated, this, [this] { pressFieldButton(false); });
}

void FieldShortcuts::turnPage(int step) {
  const int count = m_pages->count();
  int index = m_pages->currentIndex();
  for (int tried = 0; tried < count; ++tried) {
    index = (index + step + count) % count;
    if (!m_pages->isTabVisible(index))
      continue;
    m_pages->setCurrentIndex(index);
    // The focus goes to the page's first field.
    QWidget* page = m_pages->widget(index);
    for (QWidget* next = page->nextInFocusChain(); next != page; next = next->nextInFocusChain()) {
      if (page->isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus) && next->isVisible() && next->isEnabled()) {
        next->setFocus(Qt::TabFocusReason);
        break;
      }
    }
    return;
  }
}

void FieldShortcuts::pressFieldButton(bool search) {
  const QWidget* focused = m_form->focusWidget();
  for (const Field& field : m_fields) {
    if (focused != field.field && !(focused && field.field->isAncestorOf(focused)))
      continue;
    QAbstractButton* button = search ? field.search : field.add;
    // A button the user's rights hide is not his to press.
    if (button && button->isVisibleTo(m_form) && button->isEnabled())
      button->click();
    return;
  }
}

} // namespace vh
