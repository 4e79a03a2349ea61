#include "gui/common/datefields.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace vh {

namespace {

bool isSeparator(const QString& text) {
  static const QString separators = QStringLiteral(".,/-: ");
  return text.size() == 1 && separators.contains(text.front());
}

} // namespace

bool TypedSections::keyPress(QDateTimeEdit* field, QKeyEvent* event) {
  if (isSeparator(event->text()) && !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
    if (m_advanced) {
      // The part before was complete and the field has moved on already.
      m_advanced = false;
      event->accept();
      return true;
    }
    // On to the next part; the last part stays.
    const int next = field->currentSectionIndex() + 1;
    if (next < field->sectionCount()) {
      field->setCurrentSectionIndex(next);
      field->setSelectedSection(field->sectionAt(next));
    }
    event->accept();
    return true;
  }
  return false;
}

void TypedSections::handled(QDateTimeEdit* field, int sectionBefore) {
  m_advanced = field->currentSectionIndex() != sectionBefore;
}

DateField::DateField(QWidget* parent) : QDateEdit(parent) {
  setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  setCalendarPopup(true);
}

void DateField::showCalendar() {
  // The calendar opens where a click on the field's button opens it.
  QStyleOptionComboBox option;
  option.initFrom(this);
  option.editable = true;
  option.subControls = QStyle::SC_All;
  const QRect arrow = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
  const QPointF at = arrow.center();
  QMouseEvent press(QEvent::MouseButtonPress, at, mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(this, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(this, &release);
}

void DateField::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F4 || (event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier)) {
    showCalendar();
    event->accept();
    return;
  }
  if (m_typing.keyPress(this, event))
    return;
  const int section = currentSectionIndex();
  QDateEdit::keyPressEvent(event);
  m_typing.handled(this, section);
}

void DateField::focusInEvent(QFocusEvent* event) {
  QDateEdit::focusInEvent(event);
  m_typing = {};
}

bool DateField::focusNextPrevChild(bool next) {
  // Tab leaves the field; its parts are filled by typing.
  return QWidget::focusNextPrevChild(next);
}

TimeField::TimeField(QWidget* parent) : QTimeEdit(parent) {
  setDisplayFormat(QStringLiteral("HH:mm"));
}

void TimeField::keyPressEvent(QKeyEvent* event) {
  if (m_typing.keyPress(this, event))
    return;
  const int section = currentSectionIndex();
  QTimeEdit::keyPressEvent(event);
  m_typing.handled(this, section);
}

void TimeField::focusInEvent(QFocusEvent* event) {
  QTimeEdit::focusInEvent(event);
  m_typing = {};
}

bool TimeField::focusNextPrevChild(bool next) {
  return QWidget::focusNextPrevChild(next);
}

} // namespace vh
