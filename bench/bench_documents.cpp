// Measures the documents on generated data: the summary report of many
// selected orders (reading the rows, writing the spreadsheet), the client
// list of every client, and one order request and invoice.
//   bench_documents [orders=20000] [database path]
#include "core/app/databasesetup.h"
#include "core/db/database.h"
#include "core/db/statement.h"
#include "core/documents/clientlist.h"
#include "core/documents/invoice.h"
#include "core/documents/orderrequest.h"
#include "core/documents/summaryreport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

namespace {

long peakMemoryMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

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
  QElapsedTimer timer;
  timer.start();
  if (!QFileInfo::exists(path)) {
    vh::CreateDatabaseOptions options;
    options.adminPassword = QStringLiteral("admin");
    options.demo = true;
    options.demoData.orders = orders;
    options.demoData.userPassword.clear();
    options.demoData.journal = false;
    if (const auto created = vh::createDatabaseFile(path, options); !created) {
      out << "cannot create the database: " << created.error().text << Qt::endl;
      return 1;
    }
    out << "generate " << orders << " orders: " << timer.elapsed() << " ms" << Qt::endl;
  }
  auto db = vh::Database::openSqlite(path);
  if (!db) {
    out << db.error().text << Qt::endl;
    return 1;
  }
  vh::Database& data = **db;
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
