#include "gui/order/termspart.h"

#include "core/order/ordercalc.h"
#include "gui/common/formstyle.h"

#include "ui_ordereditor.h"

#include <QSignalBlocker>

namespace vh {

namespace {

// Shows a moment without running the pickers' change handlers.
void showMoment(QDateEdit* date, QTimeEdit* time, const QDateTime& moment) {
  const QSignalBlocker dateBlocker(date);
  const QSignalBlocker timeBlocker(time);
  date->setDate(moment.date());
  time->setTime(moment.time());
}

} // namespace

TermsPart::TermsPart(QWidget* parent) : QGroupBox(parent) {}

void TermsPart::attach(const Ui::OrderEditor& ui) {
  m_startDate = ui.StartDate;
  m_startTime = ui.StartTime;
  m_endDate = ui.EndDate;
  m_endTime = ui.EndTime;
  m_total = ui.TotalTime;
  m_minimum = ui.MinTime;
  m_delivery = ui.ComingTime;
  setBold(m_total);
  connect(m_startDate, &QDateEdit::dateChanged, this, &TermsPart::startDateChanged);
  for (QDateTimeEdit* edit : std::initializer_list<QDateTimeEdit*>{m_startTime, m_endDate, m_endTime})
    connect(edit, &QDateTimeEdit::dateTimeChanged, this, &TermsPart::recalculate);
}

QDateTime TermsPart::start() const {
  return QDateTime(m_startDate->date(), m_startTime->time());
}

void TermsPart::setStart(const QDateTime& start) {
  showMoment(m_startDate, m_startTime, start);
}

QDateTime TermsPart::end() const {
  return QDateTime(m_endDate->date(), m_endTime->time());
}

void TermsPart::setEnd(const QDateTime& end) {
  showMoment(m_endDate, m_endTime, end);
}

void TermsPart::setTotalMinutes(int minutes) {
  m_totalMinutes = minutes;
  m_total->setText(formatDuration(minutes));
}

void TermsPart::showTotalUndetermined() {
  m_totalMinutes = 0;
  m_total->setText(QStringLiteral("Не определено"));
}

void TermsPart::setVehicleTypeTimes(const VehicleTypeTimes& times) {
  m_times = times;
  m_minimum->setText(formatDuration(times.minimum));
  m_delivery->setText(formatDuration(times.delivery));
}

void TermsPart::recalculate() {
  setTotalMinutes(totalOrderMinutes(start(), end(), m_times.minimum, m_times.delivery));
}

void TermsPart::startDateChanged() {
  recalculate();
  // A new loading day moves the agreed delivery to the same day.
  m_endDate->setDate(m_startDate->date());
}

} // namespace vh
