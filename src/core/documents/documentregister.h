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

// The kinds of document issued for an order, as ВыданныеДокументы.Вид stores them.
enum class DocumentKind { Invoice = 0, Act = 1, VatInvoice = 2, Upd = 3 };

// "Счет", "Акт", "Счет-фактура", "УПД".
QString documentKindName(DocumentKind kind);
// The numbering series of a kind: a VAT invoice and a УПД share the seller's one.
int numberSeries(DocumentKind kind);

// One document as the register of issued documents keeps it.
struct IssuedDocument final {
  qint64 id = 0;
  DocumentKind kind = DocumentKind::Invoice;
  qint64 firmId = 0;
  QString firm; // the firm's name, empty when it was deleted
  int year = 0;
  int number = 0;
  QString numberText; // the firm's prefix and the number, as printed
  QDate date;
  qint64 orderId = 0;
  Money amount;
  Money vat;
  QString file; // the last file written, absolute
  qint64 authorId = 0;
  QString author;
  QDateTime time;      // when it was issued or last reprinted
  qint64 corrects = 0; // the document this one replaces, 0 for none
};

// What a new document is issued with.
struct DocumentIssue final {
  DocumentKind kind = DocumentKind::Invoice;
  qint64 firmId = 0;
  qint64 orderId = 0;
  QDate date;
  Money amount;
  Money vat;
  qint64 corrects = 0; // a corrected document names the one it replaces
};

// Numbers and records the documents issued for orders: invoices, acts, VAT
// invoices and УПД.
class DocumentRegister final {
public:
  explicit DocumentRegister(Database& db) : m_db(db) {}

  // The order's document of the kind: its latest one, a correction when there is one.
  Result<std::optional<IssuedDocument>> current(qint64 orderId, DocumentKind kind);
  // Every document of the order, the latest first.
  Result<QList<IssuedDocument>> ofOrder(qint64 orderId);

  // Issues a document in one transaction: takes the next number of the firm's
  // series in the year of its date, runs write with the document so numbered
  // (it writes the file and returns its path), records the document and
  // journals it. A failure anywhere, write's included, takes no number and
  // records nothing; a file written before it is removed.
  Result<IssuedDocument> issue(const DocumentIssue& issue, JournalWriter& journal,
                               const std::function<Result<QString>(const IssuedDocument&)>& write);
  // Records a document numbered elsewhere (an invoice, whose window takes its
  // own number), in the caller's transaction. Throws Failure.
  IssuedDocument record(const DocumentIssue& issue, int number, const QString& numberText, const QString& file);
  // Writes a document again under its number and date: write gets it as it
  // was recorded, and its file and time are updated.
  Result<IssuedDocument> reprint(const IssuedDocument& document, JournalWriter& journal,
                                 const std::function<Result<QString>(const IssuedDocument&)>& write);

private:
  // Raises the firm's counter of the series in the year and returns the new
  // number. The counter's row stays locked until the transaction ends.
  int takeNumber(qint64 firmId, int year, int series);
  QString prefixOf(qint64 firmId);
  qint64 insert(const IssuedDocument& document);

  Database& m_db;
};

} // namespace vh
