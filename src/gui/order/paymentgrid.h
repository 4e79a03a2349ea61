#pragma once

#include "core/order/payments.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class QLabel;
class QTableWidget;
class QTableWidgetItem;

namespace vh {

class AppContext;
class AsyncJob;
struct DailyRate;

// One side's payments in a small grid of the money page: date, amount in the
// side's currency, the rate of that date, the rouble amount and the payment
// document's number, each typed in place.
//
// Each payment is converted into roubles at the rate of its own date. A rate
// not stored yet is asked of the rate service in the background, one date
// after the other: the window stays usable, a line under the grid says which
// date is being asked for, and the answer fills every payment of that date
// that still wants it. A rouble amount typed by the user is kept, and marked
// as typed, until the payment's amount or date changes; a late answer never
// overwrites it. Closing the window abandons the questions.
class PaymentGrid final : public QObject {
  Q_OBJECT

public:
  enum Column { ColDate, ColAmount, ColRate, ColRoubles, ColDocument, ColumnCount };

  // status is the line under the grid that tells of a rate being asked for.
  PaymentGrid(AppContext& context, QTableWidget* table, QLabel* status, QWidget* window);

  // The currency the amounts are in; payments not typed in roubles are
  // converted afresh at its rates.
  void setCurrency(const QString& currency);
  // The payments as stored: shown as they are, nothing converted.
  void setPayments(const QList<Payment>& payments);
  const QList<Payment>& payments() const { return m_payments; }

  // A new payment by the current user, converted at the rate of its date.
  void add(const QDate& date, Money amount);
  // Removes the payment of the grid's current row; false when none is chosen.
  bool removeCurrent();
  void clear();
  // Moves the latest payment to another date, as the page's date field does.
  void setLatestDate(const QDate& date);
  // Converts every payment again, typed rouble amounts included.
  void reconvert();
  bool isAsking() const;
  // Shows or hides the rate and rouble columns, as the user's rights have it.
  void showRoubles(bool shown);
  // Abandons the questions still open.
  void cancel();

Q_SIGNALS:
  // The list or an amount in it changed.
  void changed();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // A date whose rate is to be asked of the service.
  struct Question final {
    QDate date;
    QString currency;
    QString code;
    qint64 currencyId = 0;
  };

  void show();
  void showRow(int row);
  void itemChanged(QTableWidgetItem* item);
  // Fills the payment's roubles from a stored rate, or asks for it.
  void convert(int row);
  void setRate(Payment& payment, double rate) const;
  // Whether a payment of that date still waits for the rate of that currency.
  bool wanted(const Question& question) const;
  void askNext();
  void answered(const Question& question, const std::optional<DailyRate>& fetched);
  // Tells once, when no question is left open, that some rate could not be had.
  void warnIfUnanswered();

  AppContext& m_context;
  QTableWidget* m_table;
  QLabel* m_status;
  QWidget* m_window;
  AsyncJob* m_job;
  QString m_currency;
  QList<Payment> m_payments;
  QList<Question> m_waiting;
  std::optional<Question> m_asking;
  bool m_updating = false;
  // A rate could not be had since the last warning.
  bool m_unanswered = false;
  // Several payments are being converted at once: one warning for all.
  int m_batch = 0;
};

} // namespace vh
