#pragma once

#include "core/order/orderlookups.h"

#include <QDateTime>
#include <QGroupBox>

class QDateEdit;
class QLabel;
class QTimeEdit;

namespace Ui {
class OrderEditor;
}

namespace vh {

// The order's terms: its start and agreed end, and the total time they give
// with the vehicle type's minimum and delivery times. A new loading day
// moves the end to the same day.
class TermsPart final : public QGroupBox {
  Q_OBJECT

public:
  explicit TermsPart(QWidget* parent = nullptr);

  void attach(const Ui::OrderEditor& ui);

  QDateTime start() const;
  void setStart(const QDateTime& start);
  QDateTime end() const;
  void setEnd(const QDateTime& end);
  // The total time as stored or as computed last; shown as the time it is.
  int totalMinutes() const { return m_totalMinutes; }
  void setTotalMinutes(int minutes);
  // A new order's total, not computed yet.
  void showTotalUndetermined();
  // The vehicle type's times, shown; the total is computed with them from
  // the next change on.
  void setVehicleTypeTimes(const VehicleTypeTimes& times);
  // The total time computed afresh.
  void recalculate();

private:
  void startDateChanged();

  QDateEdit* m_startDate = nullptr;
  QTimeEdit* m_startTime = nullptr;
  QDateEdit* m_endDate = nullptr;
  QTimeEdit* m_endTime = nullptr;
  QLabel* m_total = nullptr;
  QLabel* m_minimum = nullptr;
  QLabel* m_delivery = nullptr;
  int m_totalMinutes = 0;
  VehicleTypeTimes m_times;
};

} // namespace vh
