#pragma once

#include "core/common/money.h"
#include "core/common/result.h"
#include "core/order/payments.h"
#include "core/order/paymentterms.h"

namespace vh {

class Database;
class JournalWriter;

// A client's or carrier's payment terms as its directory entry keeps them;
// a client has a credit limit besides (in roubles; zero: none).
struct PartyTerms final {
  PaymentTerms terms;
  Money creditLimit;
  bool operator==(const PartyTerms&) const = default;
};

// The payment terms of the clients (PaymentSide::Client) and the carriers.
class PaymentTermsRepository final {
public:
  explicit PaymentTermsRepository(Database& db) : m_db(db) {}

  // The default terms for a row that no longer exists.
  Result<PartyTerms> read(PaymentSide side, qint64 partyId);
  // Writes the terms and records "Условия оплаты Клиента {name}: {terms}"
  // (or "… Исполнителя …") when they differ from the stored ones.
  Result<void> store(PaymentSide side, qint64 partyId, const QString& name, const PartyTerms& terms,
                     JournalWriter& journal);

private:
  Database& m_db;
};

} // namespace vh
