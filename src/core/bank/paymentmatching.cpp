#include "core/bank/paymentmatching.h"

#include <QRegularExpression>

namespace vh {

size_t qHash(const KnownPayment& p, size_t seed) {
  return qHashMulti(seed, p.account, p.number, p.date, p.amount.minor());
}

QString confidenceText(MatchConfidence confidence) {
  switch (confidence) {
  case MatchConfidence::Exact: return QStringLiteral("точно");
  case MatchConfidence::ByNumber: return QStringLiteral("по номеру");
  case MatchConfidence::ByAmount: return QStringLiteral("по сумме");
  case MatchConfidence::None: return QStringLiteral("не найдено");
  }
  return {};
}

QStringList numbersInPurpose(const QString& purpose) {
  // Dates and amounts first go: their digits are no numbers of orders.
  static const QRegularExpression noise(QStringLiteral(
      "\\d{1,2}[./]\\d{1,2}[./]\\d{2,4}|\\d+[.,]\\d{2}(?!\\d)|\\d{1,3}(?:[ \\x{00A0}]\\d{3})+[.,]\\d{2}"));
  QString text = purpose;
  text.replace(noise, QStringLiteral(" "));
  static const QRegularExpression marked(
      QStringLiteral("(?:№|N|#|заказ\\w*|заявк\\w*|сч[её]т\\w*|сч\\.|с/ф)\\s*(?:№|N)?\\s*"
                     "([\\w/-]*\\d[\\w/-]*(?:\\s*(?:,|;|и)\\s*(?:№\\s*)?[\\w/-]*\\d[\\w/-]*)*)"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
  static const QRegularExpression separator(QStringLiteral("\\s*(?:,|;|и)\\s*(?:№\\s*)?"));
  QStringList out;
  for (auto it = marked.globalMatch(text); it.hasNext();) {
    for (const QString& number : it.next().captured(1).split(separator, Qt::SkipEmptyParts)) {
      if (!out.contains(number))
        out.append(number);
    }
  }
  return out;
}

PaymentMatcher::PaymentMatcher(const QStringList& ourAccounts, const QList<OpenDebt>& debts,
                               const QList<KnownPayment>& known) :
    m_ourAccounts(ourAccounts.begin(), ourAccounts.end()),
    m_debts(debts), m_known(known.begin(), known.end()) {
  m_owed.reserve(size_t(m_debts.size()));
  for (const OpenDebt& d : m_debts)
    m_owed.push_back(d.debt);
}

void PaymentMatcher::prepare(const QList<const BankDocument*>& documents) {
  QSet<QString> inns, numbers;
  QSet<qint64> orders, amounts;
  for (const BankDocument* d : documents) {
    inns << d->payerInn << d->receiverInn;
    amounts.insert(d->amount.minor());
    auto found = m_numbers.find(d->purpose);
    if (found == m_numbers.end())
      found = m_numbers.insert(d->purpose, numbersInPurpose(d->purpose));
    for (const QString& number : *found) {
      numbers.insert(number);
      bool isId = false;
      const qint64 id = number.toLongLong(&isId);
      if (isId)
        orders.insert(id);
    }
  }
  for (Index& index : m_index)
    index = {};
  for (int n = 0; n < m_debts.size(); ++n) {
    const OpenDebt& d = m_debts.at(n);
    Index& index = m_index[int(d.side)];
    if (!d.partyInn.isEmpty() && inns.contains(d.partyInn))
      index.byInn[d.partyInn].append(n);
    if (orders.contains(d.orderId))
      index.byNumber[QString::number(d.orderId)].append(n);
    for (const QString& invoice : d.invoiceNumbers) {
      if (numbers.contains(invoice))
        index.byNumber[invoice].append(n);
    }
    if (amounts.contains(d.debt.minor()))
      index.byAmount[d.debt.minor()].append(n);
  }
}

QList<PaymentMatch> PaymentMatcher::match(const BankFile& file) {
  QList<const BankDocument*> documents;
  for (const BankDocument& d : file.documents)
    documents.append(&d);
  prepare(documents);
  QList<PaymentMatch> out;
  out.reserve(file.documents.size());
  for (int n = 0; n < file.documents.size(); ++n)
    out.append(matchOne(file.documents.at(n), n));
  return out;
}

PaymentMatch PaymentMatcher::match(const BankDocument& document, int index) {
  prepare({&document});
  return matchOne(document, index);
}

PaymentMatch PaymentMatcher::matchOne(const BankDocument& document, int index) {
  PaymentMatch m;
  m.document = index;
  const bool incoming = m_ourAccounts.contains(document.receiverAccount);
  const bool outgoing = m_ourAccounts.contains(document.payerAccount);
  if (incoming == outgoing)
    return m; // neither of our accounts, or a transfer between them
  m.direction = incoming ? PaymentMatch::Direction::Incoming : PaymentMatch::Direction::Outgoing;
  m.key = {incoming ? document.payerAccount : document.receiverAccount, document.number, document.date,
           document.amount};
  if (m_known.contains(m.key)) {
    m.duplicate = true;
    return m;
  }
  m_known.insert(m.key);
  m.unallocated = document.amount;
  const int side = int(m.side());
  const QString inn = incoming ? document.payerInn : document.receiverInn;
  const QList<int> ofParty = inn.isEmpty() ? QList<int>() : m_index[side].byInn.value(inn);
  if (!ofParty.isEmpty())
    m.partyId = m_debts.at(ofParty.first()).partyId;

  // The orders named: the party's when it is known, anybody's otherwise.
  QList<int> named;
  for (const QString& number : m_numbers.value(document.purpose)) {
    for (const int n : m_index[side].byNumber.value(number)) {
      if (named.contains(n) || (m.partyId != 0 && m_debts.at(n).partyId != m.partyId) || m_owed[size_t(n)].isZero())
        continue;
      named.append(n);
    }
  }
  const auto take = [&](const QList<int>& debts) {
    for (const int n : debts) {
      Money& owed = m_owed[size_t(n)];
      const Money share = std::min(owed, m.unallocated);
      if (share.isZero())
        break;
      m.orders.append({m_debts.at(n).orderId, share});
      owed -= share;
      m.unallocated -= share;
    }
  };
  if (!named.isEmpty()) {
    Money owed;
    for (const int n : named)
      owed += m_owed[size_t(n)];
    m.confidence = owed == document.amount && m.partyId != 0 ? MatchConfidence::Exact : MatchConfidence::ByNumber;
    if (m.partyId == 0)
      m.partyId = m_debts.at(named.first()).partyId;
    take(named);
    return m;
  }
  // No number: one open debt of the same amount, the party's first.
  QList<int> same;
  for (const int n : m_index[side].byAmount.value(document.amount.minor())) {
    if (m_owed[size_t(n)] == document.amount && (m.partyId == 0 || m_debts.at(n).partyId == m.partyId))
      same.append(n);
  }
  if (same.size() == 1 || (m.partyId != 0 && !same.isEmpty())) {
    m.confidence = MatchConfidence::ByAmount;
    m.partyId = m_debts.at(same.first()).partyId;
    take({same.first()});
  }
  return m;
}

} // namespace vh
