#pragma once

#include "core/common/money.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <optional>

class QComboBox;
class QDateEdit;
class QLabel;
class QWidget;

namespace vh {

class AppContext;
class AsyncJob;
class MoneyField;
struct DailyRate;

// Converts one side of the payment, the client's or the carrier's, into
// roubles at the rate of its payment date. A rate not stored yet is asked of
// the rate service in the background: the window stays usable, a line under
// the rouble field says that the rate is being asked for, and the answer fills
// the field when it comes.
//
// Asking again supersedes the earlier question; cancel() and closing the
// window abandon it. An answer that comes after the user typed the roubles
// himself, or chose another currency or date, leaves the field as it is.
class RoubleConversion final : public QObject {
  Q_OBJECT

public:
  struct Fields final {
    QComboBox* currency;
    MoneyField* sum;
    QDateEdit* date;
    MoneyField* roubles;
  };

  // The status line is added at the end of group's layout, under the rouble field.
  RoubleConversion(AppContext& context, const Fields& fields, QWidget* group, const QString& statusName,
                   QWidget* window);

  // Fills the rouble field from the sum at the rate of the payment date.
  void convert();
  // Abandons a question still open.
  void cancel();
  bool isAsking() const;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // What the open question was about, and the rouble amount shown when it was asked.
  struct Question final {
    QString currency;
    QDate date;
    qint64 currencyId = 0;
    Money roublesShown;
  };

  void answered(const std::optional<DailyRate>& fetched);
  void apply(double rate);
  void warnNoRate();

  AppContext& m_context;
  Fields m_fields;
  QWidget* m_window;
  QLabel* m_status;
  AsyncJob* m_job;
  Question m_question;
};

} // namespace vh
