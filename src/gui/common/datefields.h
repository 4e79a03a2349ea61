#pragma once

#include <QDateEdit>
#include <QTimeEdit>

class QKeyEvent;

namespace vh {

// How a date or time field takes typing: the field is one Tab stop (Tab
// leaves it rather than walking its parts), digits fill the parts in turn
// ("15122026", "0930"), and a separator typed after a part that is already
// complete is not taken as a jump over the next part ("15.12.2026", "9:30").
class TypedSections final {
public:
  // True when the key was dealt with here; otherwise the field's own handling runs.
  bool keyPress(QDateTimeEdit* field, QKeyEvent* event);
  // The field's own handling has run for a key: remembers whether it moved
  // on to the next part by itself.
  void handled(QDateTimeEdit* field, int sectionBefore);

private:
  bool m_advanced = false;
};

// A date in the form dd.MM.yyyy with a calendar on its button and on F4
// (or Alt+Down).
class DateField final : public QDateEdit {
public:
  explicit DateField(QWidget* parent = nullptr);

  // Drops the calendar down under the field.
  void showCalendar();

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  bool focusNextPrevChild(bool next) override;

private:
  TypedSections m_typing;
};

// A time of day in the form hh:mm.
class TimeField final : public QTimeEdit {
public:
  explicit TimeField(QWidget* parent = nullptr);

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  bool focusNextPrevChild(bool next) override;

private:
  TypedSections m_typing;
};

} // namespace vh
