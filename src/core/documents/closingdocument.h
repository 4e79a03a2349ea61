#pragma once

#include "core/common/money.h"
#include "core/common/result.h"
#include "core/directories/firmrepository.h"
#include "core/directories/requisites.h"
#include "core/documents/invoice.h"

#include <QDate>
#include <QString>

#include <optional>

namespace vh {

class Database;

// What the closing documents of one order (the act, the VAT invoice, the
// УПД) print: the order's lines as the invoice has them, both parties'
// requisites, the vehicle and the VAT that applies.
struct ClosingData final {
  InvoiceData order; // lines, route, cargo, client and currency; settings unused
  Firm firm;
  Requisites seller;
  Requisites buyer;
  QString plate;
  QString currencyCode; // empty for the rouble
  bool international = false;
  std::optional<int> vatRate; // per cent; none for a seller without VAT ("Без НДС")
  QString number;             // the firm's prefix and the number
  QDate date;
};

// The general VAT rate on a date: 22 % from 2026, 20 % before.
int generalVatRate(QDate date);
// The rate a firm charges: none without VAT, its rate of international
// services for an international order, the general rate otherwise.
std::optional<int> chargedVatRate(const Firm& firm, bool international, QDate date);
// "22%", "0%" or "Без НДС", as the documents print the rate.
QString vatRateText(std::optional<int> rate);
// The carriage line: the service, the route and the vehicle's plate.
QString serviceLine(const ClosingData& data);
// The total and the VAT contained in it, to the kopeck (the prices include VAT).
InvoiceTotals closingTotals(const ClosingData& data);
// "Общество ..., ИНН 7700000000, КПП 770001001, адрес" as the parties' lines print them.
QString partyLine(const Requisites& requisites, const QString& shortName);
// The bank line: "р/с ... в ..., БИК ..., к/с ..."; empty without an account.
QString bankLine(const Requisites& requisites);

class ClosingDocumentRepository final {
public:
  explicit ClosingDocumentRepository(Database& db) : m_db(db) {}

  // The firm an order's documents are issued from: the firm of its latest
  // issued document, else the default firm; 0 when there is none.
  Result<qint64> firmOfOrder(qint64 orderId);
  Result<std::optional<Firm>> firm(qint64 firmId);
  // Everything the order's documents print, from firmId on date; nothing when
  // the order or the firm no longer exists.
  Result<std::optional<ClosingData>> load(qint64 orderId, qint64 firmId, QDate date);

private:
  Database& m_db;
};

// The act of services (.xlsx bytes), with the total in words.
Result<QByteArray> writeAct(const ClosingData& data, const QString& amountInWords);
// "Акт_{number}_заказ_{ID}.xlsx".
QString actFileName(const QString& number, qint64 orderId);

} // namespace vh
