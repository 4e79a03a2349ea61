#pragma once

#include "core/bank/bankexchange.h"
#include "core/order/payments.h"

#include <QHash>
#include <QSet>

#include <vector>

namespace vh {

// An order owed on, as the matching sees it: by the client (to us) or to
// its carrier (by us).
struct OpenDebt final {
  qint64 orderId = 0;
  PaymentSide side = PaymentSide::Client;
  qint64 partyId = 0;
  QString partyInn;
  Money debt;
  QStringList invoiceNumbers; // our invoices to the client, the carrier's to us
};

// A payment already stored from a statement: known by the account it left or
// reached, its number, date and amount.
struct KnownPayment final {
  QString account;
  QString number;
  QDate date;
  Money amount;
  bool operator==(const KnownPayment&) const = default;
};
size_t qHash(const KnownPayment& p, size_t seed = 0);

// How sure the proposal is: the party by its ИНН, the orders named in the
// purpose and the amount all agree; orders named in the purpose; an open
// debt of the same amount; nothing found.
enum class MatchConfidence { Exact, ByNumber, ByAmount, None };
QString confidenceText(MatchConfidence confidence);

struct MatchedOrder final {
  qint64 orderId = 0;
  Money amount;
};

// What the matching proposes for one document of a statement.
struct PaymentMatch final {
  int document = 0; // index into the file's documents
  // Incoming: a client paid us; outgoing: we paid a carrier. A document on
  // neither of our accounts is no payment of ours.
  enum class Direction { Incoming, Outgoing, Foreign } direction = Direction::Foreign;
  MatchConfidence confidence = MatchConfidence::None;
  qint64 partyId = 0; // 0 when no party has the counterparty's ИНН
  QList<MatchedOrder> orders;
  Money unallocated;      // what the orders do not take (an overpayment)
  bool duplicate = false; // stored before, or earlier in the same file
  KnownPayment key;

  PaymentSide side() const { return direction == Direction::Outgoing ? PaymentSide::Carrier : PaymentSide::Client; }
};

// The order numbers and invoice numbers a purpose of payment names: numbers
// after "№", "N", "заказ…", "заявк…", "счет…", also a list of them
// ("по заказам № 12, 13 и 15"); dates and amounts are not numbers of orders.
QStringList numbersInPurpose(const QString& purpose);

// Matches the documents of statements against the open debts, in memory:
// each payment is looked up by its party's ИНН, the numbers in its purpose
// and its amount. Only the debts a statement can reach are indexed, in one
// pass over them: a statement of 500 payments against 100 000 orders need
// not index them all.
class PaymentMatcher final {
public:
  // ourAccounts: the firm's accounts, which tell incoming from outgoing.
  PaymentMatcher(const QStringList& ourAccounts, const QList<OpenDebt>& debts, const QList<KnownPayment>& known);

  // Every document of the file, in its order. A payment takes its orders'
  // debts as they stand after the payments before it in the file.
  QList<PaymentMatch> match(const BankFile& file);
  PaymentMatch match(const BankDocument& document, int index);

private:
  // The debts of a side the documents may reach: by the party's ИНН, by
  // invoice number or order, by amount (in minor units).
  struct Index final {
    QHash<QString, QList<int>> byInn;
    QHash<QString, QList<int>> byNumber;
    QHash<qint64, QList<int>> byAmount;
  };
  void prepare(const QList<const BankDocument*>& documents);
  PaymentMatch matchOne(const BankDocument& document, int index);

  QSet<QString> m_ourAccounts;
  QList<OpenDebt> m_debts; // as given; what is still owed is m_owed
  std::vector<Money> m_owed;
  QHash<QString, QStringList> m_numbers; // of each purpose, found once
  Index m_index[2];
  QSet<KnownPayment> m_known;
};

} // namespace vh
