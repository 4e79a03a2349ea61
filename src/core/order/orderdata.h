#pragma once

#include "core/common/money.h"
#include "core/order/payments.h"
#include "core/order/paymentterms.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vh {

// The forms of payment, saved as their index.
inline const QStringList kCashTypes = {QStringLiteral("Наличный"), QStringLiteral("Безналичный")};
inline constexpr int kCashless = 1;

// One line of the editor's list of attached files.
struct AttachmentEntry final {
  // What the list shows: a stored file's name, or a new file's full path.
  QString text;
  // The file on disk, for an entry added since the order was opened; empty
  // for a file already stored with the order.
  QString newPath;

  bool isNew() const { return !newPath.isEmpty(); }
  // The name the file is stored under: its name without the folder.
  QString fileName() const;
};

// One kind of additional expense as the order applies it.
struct ExpenseLine final {
  qint64 kindId = 0;
  // Nothing while the expense does not apply to the order.
  std::optional<Money> amount;
};

// The free texts of an order, alike as typed and as stored.
struct OrderTexts {
  QString route;
  QString load;
  QString unload;
  QString destinationCustoms;
  QString cargo;
  QString receiver;
  QString expedition;
  QString transportDescription;
};

// The directory rows an order points at; 0 where it names none (a field the
// user's rights keep him from filling, a source without a channel).
struct OrderLinks {
  qint64 clientId = 0;
  qint64 contactPersonId = 0;
  qint64 vehicleTypeId = 0;
  qint64 sourceId = 0;
  qint64 adId = 0;         // the advertising channel, when the source is "Реклама"
  qint64 dispatcherId = 0; // the dispatcher, when the source is "Диспетчер"
  qint64 carrierId = 0;
  qint64 vehicleId = 0;
  qint64 driverId = 0;
  qint64 managerId = 0;
  qint64 currencyId = 0;
  qint64 tariffId = 0;
  // The currency of the price agreed with the carrier; 0 in a row written
  // without one, which means the order's currency.
  qint64 carrierCurrencyId = 0;
};

// One order as Заявки keeps it: its texts, its rows, its times and its money.
struct OrderRecord : OrderTexts, OrderLinks {
  QDateTime start;
  QDateTime end;
  int totalMinutes = 0;
  QString comment;
  int cashType = 1; // index into kCashTypes
  Money freightRate;
  Money sum;
  bool clientPaid = false;
  Money clientSum;
  QDate clientPaymentDate; // stored only while paid; the editor's picker holds one always
  Money clientRoubles;
  bool carrierPaid = false;
  Money carrierSum;
  QDate carrierPaymentDate;
  Money carrierRoubles;
  // The price agreed with the carrier, in its own currency: what the request
  // to the carrier shows and what the forwarder owes him.
  Money carrierRate;
  Money profit;
  // What the order earns in roubles as it was saved, negative for a loss
  // (see orderMargin()).
  Money margin;
  bool done = false; // archived
  // The payment terms of both sides (see PaymentTerms), copied from the
  // parties when they are chosen; termsOf() gives them whole.
  int clientTermDays = 0;
  bool clientBankingDays = false;
  int clientTermEvent = 0;
  int carrierTermDays = 0;
  bool carrierBankingDays = false;
  int carrierTermEvent = 0;
  // The paper trail; an invalid date: not yet.
  QDate clientInvoiceDate;  // our invoice to the client
  QDate carrierInvoiceDate; // the carrier's invoice to us
  QDate scansReceived;      // the carrier's scans
  QDate originalsReceived;  // the carrier's originals
  QDate originalsSent;      // sent on to the client
  QDate originalsDelivered; // delivered to the client
};

PaymentTerms termsOf(const OrderRecord& order, PaymentSide side);
void setTerms(OrderRecord& order, PaymentSide side, const PaymentTerms& terms);
// When the side's payment falls due under the order's terms; invalid while
// the event it counts from has no date. The client's originals are those
// delivered to him, the carrier's those received from him.
QDateTime dueMomentOf(const OrderRecord& order, PaymentSide side);

// One of the carrier's own documents of an order, as the payment order to
// him names it.
struct CarrierDocument final {
  QString kind; // one of kCarrierDocumentKinds, or what the user typed
  QString number;
  QDate date;
  Money amount;
  int vatRate = -1; // percent; kNoVat: a document without VAT
  bool operator==(const CarrierDocument&) const = default;
};
inline constexpr int kNoVat = -1;
inline const QStringList kCarrierDocumentKinds = {QStringLiteral("Счет"), QStringLiteral("Акт"),
                                                  QStringLiteral("УПД"),  QStringLiteral("Счет-фактура"),
                                                  QStringLiteral("CMR"),  QStringLiteral("ТТН")};
// "УПД № 15 от 01.03.2026 на 90000,00 (НДС 20%)", "… (без НДС)".
QString carrierDocumentText(const CarrierDocument& document);

// What the choice lists of the editor showed: the journal's change lines and
// the refusal of an entry deleted meanwhile name an entry as the user saw it.
struct OrderChoiceTexts final {
  QString client;
  QString contactPerson;
  QString vehicleType;
  QString carrier;
  QString vehicle; // the vehicle label "{Марка} • {Номер}"
  QString driver;
  QString manager;
  QString source;
  QString sourceDetail; // the advertising channel or dispatcher
  QString currency;
  QString tariff;
  QString carrierCurrency;
};

// An order as the editor saves it: the record with its files and expenses.
struct OrderInput final : OrderRecord {
  QList<AttachmentEntry> attachments;
  QList<ExpenseLine> expenses;
  // The payments as the order has them now. A side marked paid without any
  // (an order written by a caller that knows only the marks) is stored with
  // one payment of its marked amount.
  OrderPayments payments;
  // Stored anew with every save.
  QList<CarrierDocument> carrierDocuments;
  OrderChoiceTexts shown;
};

// A stored order as the editor loads it.
struct StoredOrder final : OrderRecord {
  qint64 id = 0;
  // The names of its stored files in the order they were attached: a save
  // checks them as it checks the row, so a file another user attached or
  // removed meanwhile is never dropped or restored unseen.
  QStringList attachments;
};

// The order a duplicate starts from: the same trip, parties, vehicle, prices
// and expenses, but a new trip is not paid yet. (It is stored active whatever
// the source's archive mark: saving inserts it as a new order.)
StoredOrder unpaidCopy(StoredOrder order);

// The payments to store for an order: its list, and for a side marked paid
// with an amount but without payments, one payment of that amount, its
// rouble amount and its date.
OrderPayments paymentsToStore(const OrderInput& order);

// Who registered an order, when, and whether it is archived.
struct OrderProperties final {
  QDateTime created;
  QString creator; // empty when the user no longer exists
  bool done = false;
};

// The last change of a stored order: its change number, and who made it when.
struct OrderChange final {
  qint64 number = 0;
  qint64 userId = 0;
  QString userName; // empty when the user no longer exists
  QDateTime moment;
};

} // namespace vh
