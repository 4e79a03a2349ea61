#include "gui/common/datefields.h"

#include <QApplication>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace vh {

DateField::DateField(QWidget* parent) : TypedField<QDateEdit>(parent) {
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

bool DateField::specialKey(QKeyEvent* event) {
  if (event->key() != Qt::Key_F4 && !(event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier))
    return false;
  showCalendar();
  event->accept();
  return true;
}

TimeField::TimeField(QWidget* parent) : TypedField<QTimeEdit>(parent) {
  setDisplayFormat(QStringLiteral("HH:mm"));
}

} // namespace vh
