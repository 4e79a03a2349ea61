#pragma once

#include <QDateEdit>
#include <QKeyEvent>
#include <QTimeEdit>

namespace vh {

// How a date or time field takes typing: the field is one Tab stop (Tab
// leaves it rather than walking its parts), digits fill the parts in turn
// ("15122026", "0930"), and a separator typed after a part that is already
// complete is not taken as a jump over the next part ("15.12.2026", "9:30").
template <typename Field> class TypedField : public Field {
public:
  using Field::Field;

protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (specialKey(event) || separator(event))
      return;
    const int section = this->currentSectionIndex();
    Field::keyPressEvent(event);
    // The field moved on by itself: the part before was complete.
    m_advanced = this->currentSectionIndex() != section;
  }
  void focusInEvent(QFocusEvent* event) override {
    Field::focusInEvent(event);
    m_advanced = false;
  }
  bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
  // A key of the field's own, dealt with before typing.
  virtual bool specialKey(QKeyEvent*) { return false; }

private:
  bool separator(QKeyEvent* event) {
    static const QString separators = QStringLiteral(".,/-: ");
    const QString text = event->text();
    if (text.size() != 1 || !separators.contains(text.front()) ||
        (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)))
      return false;
    event->accept();
    if (m_advanced) {
      m_advanced = false;
      return true;
    }
    // On to the next part; the last part stays.
    const int next = this->currentSectionIndex() + 1;
    if (next < this->sectionCount()) {
      this->setCurrentSectionIndex(next);
      this->setSelectedSection(this->sectionAt(next));
    }
    return true;
  }

  bool m_advanced = false;
};

// A date in the form dd.MM.yyyy with a calendar on its button and on F4
// (or Alt+Down).
class DateField final : public TypedField<QDateEdit> {
public:
  explicit DateField(QWidget* parent = nullptr);

  // Drops the calendar down under the field.
  void showCalendar();

protected:
  bool specialKey(QKeyEvent* event) override;
};

// A time of day in the form hh:mm.
class TimeField final : public TypedField<QTimeEdit> {
public:
  explicit TimeField(QWidget* parent = nullptr);
};

} // namespace vh
