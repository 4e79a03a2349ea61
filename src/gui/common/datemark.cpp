#include "gui/common/datemark.h"

#include "core/common/clock.h"
#include "gui/common/datefields.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QSignalBlocker>

namespace vh {

DateMark::DateMark(const QString& name, const QString& caption, QWidget* parent) : QWidget(parent) {
  m_check = new QCheckBox(caption, this);
  m_check->setObjectName(name);
  m_date = new TypedField<QDateEdit>(this);
  m_date->setObjectName(name + QStringLiteral("Date"));
  m_date->setCalendarPopup(true);
  m_date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  m_date->setAccessibleName(caption);
  // Room is kept for the date, so that the marks stay in line.
  QSizePolicy keep = m_date->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  m_date->setSizePolicy(keep);
  m_date->hide();
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_check, 1);
  layout->addWidget(m_date);
  connect(m_check, &QCheckBox::toggled, this, &DateMark::ticked);
  connect(m_date, &QDateEdit::dateChanged, this, &DateMark::changed);
}

QDate DateMark::date() const {
  return m_check->isChecked() ? m_date->date() : QDate();
}

void DateMark::setDate(const QDate& date) {
  const QSignalBlocker blockCheck(m_check);
  const QSignalBlocker blockDate(m_date);
  m_check->setChecked(date.isValid());
  m_date->setDate(date.isValid() ? date : Clock::today());
  m_date->setVisible(date.isValid());
}

QDateEdit* DateMark::dateField() const {
  return m_date;
}

void DateMark::ticked(bool on) {
  if (on) {
    const QSignalBlocker blockDate(m_date);
    m_date->setDate(Clock::today());
  }
  m_date->setVisible(on);
  Q_EMIT changed();
}

} // namespace vh
