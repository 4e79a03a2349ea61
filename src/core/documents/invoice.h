#pragma once

#include "core/common/money.h"
#include "core/common/result.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace vh {

class Database;

// What the invoice window proposes and remembers between invoices.
struct InvoiceSettings final {
  int number = 1;  // this invoice's number, 1 to 10000
  int vatRate = 0; // per cent, 0 to 100
  QString director;
  QString accountant;
};

struct InvoiceLine final {
  QString name;
  Money amount;
};

// Everything the invoice of one order prints.
struct InvoiceData final {
  qint64 orderId = 0;
  InvoiceSettings settings;
  QDate date;
  QString firm;
  QString bankDetails; // several lines
  QString client;
  QString clientContacts; // several lines
  QString cargo;
  QString route;
  QDateTime start;
  Money freightRate;
  QList<InvoiceLine> expenses; // by expense kind's name
  QString currency;
  QString language; // the currency's language file for the amount in words
};

// The invoice's sums: the lines, the total and the words agree to the kopeck.
struct InvoiceTotals final {
  Money total; // the freight rate and every expense
  Money vat;   // the VAT contained in the total: total × rate / (100 + rate)
};
InvoiceTotals invoiceTotals(const InvoiceData& invoice);

class InvoiceRepository final {
public:
  explicit InvoiceRepository(Database& db) : m_db(db) {}

  // The next number (the last one stored plus 1), the VAT rate and the
  // signatories as last stored; unreadable numbers read as 0.
  Result<InvoiceSettings> proposal();
  // Stores number, rate and signatories, all or none.
  Result<void> remember(const InvoiceSettings& settings);
  // The order's invoice from the chosen firm; nothing when the order no longer exists.
  Result<std::optional<InvoiceData>> load(qint64 orderId, const QString& firm);

private:
  Database& m_db;
};

// The total in words in the order currency's language file; an error that
// names the currency and the file when there is none or it cannot be read.
Result<QString> invoiceAmountInWords(const InvoiceData& invoice, const QString& programFolder);

// The invoice spreadsheet (.xlsx bytes).
Result<QByteArray> writeInvoice(const InvoiceData& invoice, const QString& amountInWords);

} // namespace vh
