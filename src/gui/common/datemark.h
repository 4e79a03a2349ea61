#pragma once

#include <QDate>
#include <QWidget>

class QCheckBox;
class QDateEdit;

namespace vh {

// A date that may not have come yet: a check box with its caption (named
// name) and the date beside it (name + "Date"), shown while ticked. Ticking
// it offers today.
class DateMark final : public QWidget {
  Q_OBJECT

public:
  DateMark(const QString& name, const QString& caption, QWidget* parent = nullptr);

  // Invalid while not ticked.
  QDate date() const;
  // Sets the mark without announcing a change.
  void setDate(const QDate& date);

  QCheckBox* check() const { return m_check; }
  QDateEdit* dateField() const;

Q_SIGNALS:
  void changed();

private:
  void ticked(bool on);

  QCheckBox* m_check = nullptr;
  QDateEdit* m_date = nullptr;
};

} // namespace vh
