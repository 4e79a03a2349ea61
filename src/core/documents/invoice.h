#pragma once

#include "core/common/money.h"
#include "core/common/result.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace vh {

class Database;
class JournalWriter;

// What the invoice window proposes and remembers between invoices.
struct InvoiceSettings final {
  int number = 1;  // this invoice's number, 1 to 10000
  int vatRate = 0; // per cent, 0 to 100
  QString director;
  QString accountant;
  // The last number issued when the number was proposed: an invoice issued
  // since has taken the numbers up to the one stored now.
  int lastIssued = 0;
};

// An invoice issued under a number of its own.
struct IssuedInvoice final {
  int number = 0;
  QString path;            // the saved document
  bool renumbered = false; // the number asked for was taken meanwhile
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

  // The next number (the last one issued plus 1), the VAT rate and the
  // signatories as last stored; unreadable numbers read as 0.
  Result<InvoiceSettings> proposal();
  // Stores the rate and the signatories for the next invoice, both or none;
  // a number is stored only by issuing.
  Result<void> remember(const InvoiceSettings& settings);
  // The order's invoice from the chosen firm; nothing when the order no longer exists.
  Result<std::optional<InvoiceData>> load(qint64 orderId, const QString& firm);

  // Issues the order's invoice in one transaction: takes its number (see
  // takeNumber), runs save with it, which writes the document and returns
  // its path, and journals "Выгрузка Акта выполненных работ" with the number
  // and the order. A failure anywhere, save's included, takes no number and
  // leaves no document.
  Result<IssuedInvoice> issue(qint64 orderId, const InvoiceSettings& settings, JournalWriter& journal,
                              const std::function<Result<QString>(int number)>& save);
  // The same for the invoice as it is printed, recorded in the register of
  // issued documents under its firm, date and sums with the rest.
  Result<IssuedInvoice> issue(const InvoiceData& invoice, JournalWriter& journal,
                              const std::function<Result<QString>(int number)>& save);

private:
  // The number an invoice is issued under, stored as the last one issued:
  // the one asked for, unless an invoice issued since the proposal took it
  // (it is not above the last one issued now), then the next free one. The
  // counter stays locked until the transaction ends, so that two invoices
  // issued at once never get one number. Throws Failure.
  int takeNumber(const InvoiceSettings& settings);
  Result<IssuedInvoice> issue(qint64 orderId, const InvoiceSettings& settings, JournalWriter& journal,
                              const std::function<Result<QString>(int number)>& save, const InvoiceData* printed);

  Database& m_db;
};

// The total in words in the order currency's language file; an error that
// names the currency and the file when there is none or it cannot be read.
Result<QString> invoiceAmountInWords(const InvoiceData& invoice, const QString& programFolder);

// The invoice spreadsheet (.xlsx bytes).
Result<QByteArray> writeInvoice(const InvoiceData& invoice, const QString& amountInWords);

} // namespace vh
