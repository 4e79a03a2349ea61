#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace vh {

// What a payment term counts its days from, stored as its number.
enum class TermEvent { Unloading = 0, Invoice = 1, Originals = 2 };

// The captions of the events, in the order of their numbers.
QStringList termEventCaptions();

// When a party pays or is paid: a number of days, calendar or banking
// (Monday to Friday), after an event of the order.
struct PaymentTerms final {
  int days = 0;
  bool bankingDays = false;
  TermEvent from = TermEvent::Unloading;

  // 0 days from the unloading: due when the order ends.
  bool isDefault() const { return days == 0 && from == TermEvent::Unloading; }
  bool operator==(const PaymentTerms&) const = default;
};

// The dates of an order's events for one side; an invalid date: not yet.
struct TermEventDates final {
  QDateTime unloading; // the order's end
  QDate invoice;
  QDate originals;
};

// "30 банковских дней от даты счета", "1 календарный день от выгрузки".
QString termsText(const PaymentTerms& terms);

// The day count banking days after day: the days in between that fall on a
// Saturday or Sunday are not counted; a count of 0 is the day itself.
QDate addBankingDays(const QDate& day, int count);

// When the payment falls due: the moment of the event (the start of its day
// for a date without a time) moved by the term's days. Invalid while the
// event has no date.
QDateTime dueMoment(const PaymentTerms& terms, const TermEventDates& dates);

} // namespace vh
