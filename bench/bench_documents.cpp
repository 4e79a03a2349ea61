// Measures the documents on generated data: the summary report of many
// selected orders (reading the rows, writing the spreadsheet), the client
// list of every client, and one order request and invoice.
//   bench_documents [orders=20000] [database path]
#include "benchdata.h"
#include "core/db/statement.h"
#include "core/documents/clientlist.h"
#include "core/documents/invoice.h"
#include "core/documents/orderrequest.h"
#include "core/documents/summaryreport.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

using vh::bench::peakMemoryMb;

namespace {

template <typename T> QList<T> column(vh::Database& db, const QString& sql, const QString& name) {
  QList<T> out;
  (void)vh::attempt([&] {
    vh::Statement q(db, sql);
    q.exec();
    while (q.next())
      out.append(q.value(name).value<T>());
  });
  return out;
}

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout);
  const int orders = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20000;
  QTemporaryDir dir;
  const QString path = argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.filePath(QStringLiteral("bench.db"));
  auto db = vh::bench::openGenerated(path, orders, out);
  if (!db)
    return 1;
  QElapsedTimer timer;
  vh::Database& data = *db;
  const QList<qint64> ids = column<qint64>(data, QStringLiteral("SELECT ID FROM Заявки ORDER BY ID"), "ID");

  timer.restart();
  const auto rows = vh::SummaryRepository(data).rows(ids);
  const qint64 readMs = timer.elapsed();
  timer.restart();
  const auto summary = vh::writeSummary(*rows);
  out << "summary of " << ids.size() << " orders: read " << readMs << " ms, write " << timer.elapsed() << " ms, "
      << summary->size() / 1024 << " KiB, peak memory " << peakMemoryMb() << " MiB" << Qt::endl;

  const QStringList names =
      column<QString>(data, QStringLiteral("SELECT Организация FROM Клиенты ORDER BY Организация"), "Организация");
  timer.restart();
  const auto clients = vh::ClientListRepository(data).load(names);
  const auto list = vh::writeClientList(QDate::currentDate(), *clients);
  out << "client list of " << names.size() << " clients: " << timer.elapsed() << " ms, " << list->size() / 1024
      << " KiB" << Qt::endl;

  const QString templatePath =
      QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin/БланкЗаявки.docx"));
  timer.restart();
  const auto request = vh::OrderRequestRepository(data).load(ids.last(), QString());
  const auto filled = vh::buildOrderRequest(templatePath, vh::requestPlaceholders(**request, {}));
  out << "order request: " << timer.elapsed() << " ms" << (filled ? "" : " (no template: ")
      << (filled ? QString() : filled.error().text + u')') << Qt::endl;

  timer.restart();
  vh::InvoiceData invoice = **vh::InvoiceRepository(data).load(ids.last(), QString());
  invoice.settings.vatRate = 20;
  const auto words = vh::invoiceAmountInWords(invoice, QString());
  const auto sheet = vh::writeInvoice(invoice, words ? *words : QString());
  out << "invoice: " << timer.elapsed() << " ms" << Qt::endl;
  out << "peak memory " << peakMemoryMb() << " MiB" << Qt::endl;
  return 0;
}
