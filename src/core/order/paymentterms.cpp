#include "core/order/paymentterms.h"

#include "core/common/wordforms.h"

namespace vh {

QStringList termEventCaptions() {
  return {QStringLiteral("от выгрузки"), QStringLiteral("от даты счета"), QStringLiteral("от получения оригиналов")};
}

QString termsText(const PaymentTerms& terms) {
  const QString days = terms.bankingDays
                           ? counted(quint64(terms.days), "банковский день", "банковских дня", "банковских дней")
                           : counted(quint64(terms.days), "календарный день", "календарных дня", "календарных дней");
  return days + u' ' + termEventCaptions().value(int(terms.from));
}

QDate addBankingDays(const QDate& day, int count) {
  QDate d = day;
  while (count > 0) {
    d = d.addDays(1);
    if (d.dayOfWeek() <= 5)
      --count;
  }
  return d;
}

QDateTime dueMoment(const PaymentTerms& terms, const TermEventDates& dates) {
  QDateTime event;
  switch (terms.from) {
  case TermEvent::Unloading: event = dates.unloading; break;
  case TermEvent::Invoice: event = dates.invoice.isValid() ? dates.invoice.startOfDay() : QDateTime(); break;
  case TermEvent::Originals: event = dates.originals.isValid() ? dates.originals.startOfDay() : QDateTime(); break;
  }
  if (!event.isValid())
    return {};
  const QDate day = terms.bankingDays ? addBankingDays(event.date(), terms.days) : event.date().addDays(terms.days);
  return QDateTime(day, event.time());
}

} // namespace vh
