#include "core/directories/paymenttermsrepository.h"

#include "core/journal/journalled.h"

namespace vh {

namespace {

QString tableOf(PaymentSide side) {
  return side == PaymentSide::Client ? QStringLiteral("Клиенты") : QStringLiteral("Исполнители");
}

QString journalText(PaymentSide side, const QString& name, const PartyTerms& terms) {
  QString text = QStringLiteral("Условия оплаты %1 %2: %3")
                     .arg(side == PaymentSide::Client ? QStringLiteral("Клиента") : QStringLiteral("Исполнителя"), name,
                          termsText(terms.terms));
  if (side == PaymentSide::Client)
    text += terms.creditLimit.isZero() ? QStringLiteral(", без кредитного лимита")
                                       : QStringLiteral(", кредитный лимит %1 руб.").arg(terms.creditLimit.toString());
  return text;
}

} // namespace

Result<PartyTerms> PaymentTermsRepository::read(PaymentSide side, qint64 partyId) {
  return attempt([&] {
    const bool client = side == PaymentSide::Client;
    Statement q(m_db, QStringLiteral("SELECT ДнейОплаты, БанковскиеДни, СобытиеОплаты%1 FROM %2 WHERE ID=:ID")
                          .arg(client ? QStringLiteral(", КредитныйЛимит") : QString(), tableOf(side)));
    q.bind(QStringLiteral("ID"), partyId);
    PartyTerms out;
    if (!q.first())
      return out;
    out.terms.days = int(q.integer(QStringLiteral("ДнейОплаты")));
    out.terms.bankingDays = q.boolean(QStringLiteral("БанковскиеДни"));
    const qint64 event = q.integer(QStringLiteral("СобытиеОплаты"));
    out.terms.from = event >= 0 && event <= int(TermEvent::Originals) ? TermEvent(event) : TermEvent::Unloading;
    if (client)
      out.creditLimit = q.money(QStringLiteral("КредитныйЛимит"));
    return out;
  });
}

Result<void> PaymentTermsRepository::store(PaymentSide side, qint64 partyId, const QString& name,
                                           const PartyTerms& terms, JournalWriter& journal) {
  const Result<PartyTerms> stored = read(side, partyId);
  if (!stored)
    return stored.error();
  if (*stored == terms)
    return {};
  return journalled(m_db, journal, journalText(side, name, terms), [&] {
    const bool client = side == PaymentSide::Client;
    Statement q(m_db, QStringLiteral("UPDATE %1 SET ДнейОплаты=:ДнейОплаты, БанковскиеДни=:БанковскиеДни, "
                                     "СобытиеОплаты=:СобытиеОплаты%2 WHERE ID=:ID")
                          .arg(tableOf(side), client ? QStringLiteral(", КредитныйЛимит=:КредитныйЛимит") : QString()));
    q.bind(QStringLiteral("ДнейОплаты"), terms.terms.days)
        .bind(QStringLiteral("БанковскиеДни"), terms.terms.bankingDays)
        .bind(QStringLiteral("СобытиеОплаты"), int(terms.terms.from))
        .bind(QStringLiteral("ID"), partyId);
    if (client)
      q.bind(QStringLiteral("КредитныйЛимит"), terms.creditLimit);
    q.exec();
  });
}

} // namespace vh
