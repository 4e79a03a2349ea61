#include "core/db/database.h"
#include "core/documents/documentregister.h"
#include "core/journal/journalwriter.h"
#include "support/testdatabase.h"
#include "support/testmain.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

using namespace vh;

namespace {

constexpr int kRounds = 15;

qint64 addFirm(test::TestDatabase& data, const QString& name, const QString& prefix) {
  return data.exec(QStringLiteral("INSERT INTO Фирмы (Фирма, Префикс) VALUES (:n, :p)"),
                   {{QStringLiteral("n"), name}, {QStringLiteral("p"), prefix}});
}

DocumentIssue act(qint64 firm, qint64 order, QDate date) {
  return {DocumentKind::Act, firm, order, date, 1220_money, 220_money, 0};
}

// Writes a file named by the document's number into folder.
std::function<Result<QString>(const IssuedDocument&)> fileIn(const QString& folder) {
  return [folder](const IssuedDocument& d) -> Result<QString> {
    const QString path = folder + QStringLiteral("/%1 %2.xlsx").arg(documentKindName(d.kind), d.numberText);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
      return Error(QStringLiteral("не записан"));
    file.write(d.numberText.toUtf8());
    return path;
  };
}

// A workplace issuing acts of one firm as fast as it can on its own connection.
struct Workplace final {
  QString address;
  qint64 firm = 0;
  QString folder;
  QList<int> numbers;
  QStringList failures;

  void run() {
    auto opened = Database::open(address);
    if (!opened) {
      failures.append(opened.error().fullText());
      return;
    }
    JournalWriter journal(**opened, QStringLiteral("petrova"));
    DocumentRegister documents(**opened);
    for (int round = 0; round < kRounds; ++round) {
      const auto issued = documents.issue(act(firm, 100 + round, QDate(2026, 3, 1)), journal, fileIn(folder));
      if (issued)
        numbers.append(issued->number);
      else
        failures.append(issued.error().fullText());
    }
  }
};

} // namespace

class TestDocumentRegister : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // Each firm numbers each series from 1 every calendar year; a VAT invoice
  // and a УПД share the seller's series, an invoice and an act have their own.
  void numbersPerFirmAndYear() {
    test::TestDatabase data;
    QTemporaryDir folder;
    const qint64 first = addFirm(data, QStringLiteral("Первая"), QStringLiteral("П-"));
    const qint64 second = addFirm(data, QStringLiteral("Вторая"), QString());
    data.db().setUserId(data.adminId());
    JournalWriter journal(data.db(), QStringLiteral("Administrator"));
    DocumentRegister documents(data.db());
    const auto issue = [&](DocumentKind kind, qint64 firm, QDate date) {
      DocumentIssue what = act(firm, 7, date);
      what.kind = kind;
      const auto issued = documents.issue(what, journal, fileIn(folder.path()));
      if (!issued)
        qFatal("%s", qPrintable(issued.error().fullText()));
      return issued->numberText;
    };
    QCOMPARE(issue(DocumentKind::Act, first, QDate(2025, 12, 30)), QStringLiteral("П-1"));
    QCOMPARE(issue(DocumentKind::Act, first, QDate(2025, 12, 31)), QStringLiteral("П-2"));
    QCOMPARE(issue(DocumentKind::Act, first, QDate(2026, 1, 9)), QStringLiteral("П-1"));
    QCOMPARE(issue(DocumentKind::Act, second, QDate(2026, 1, 9)), QStringLiteral("1"));
    QCOMPARE(issue(DocumentKind::VatInvoice, first, QDate(2026, 1, 9)), QStringLiteral("П-1"));
    QCOMPARE(issue(DocumentKind::Upd, first, QDate(2026, 1, 10)), QStringLiteral("П-2"));
    QCOMPARE(issue(DocumentKind::VatInvoice, first, QDate(2026, 1, 11)), QStringLiteral("П-3"));
    QCOMPARE(issue(DocumentKind::Act, first, QDate(2026, 1, 12)), QStringLiteral("П-2"));

    const auto current = documents.current(7, DocumentKind::Act);
    QVERIFY(current && current->has_value());
    QCOMPARE((*current)->numberText, QStringLiteral("П-2"));
    QCOMPARE((*current)->firm, QStringLiteral("Первая"));
    QCOMPARE((*current)->amount, 1220_money);
    QCOMPARE((*current)->vat, 220_money);
    QCOMPARE((*current)->date, QDate(2026, 1, 12));
    QCOMPARE((*current)->author, QStringLiteral("Administrator"));
    QCOMPARE(documents.ofOrder(7)->size(), 8);
    QCOMPARE(data.scalar(QStringLiteral("SELECT Детализация FROM Протокол ORDER BY ID DESC")).toString(),
             QStringLiteral("Акт № П-2 от 12.01.2026 по заказу № 7"));
  }

  // A failed write takes no number and records nothing; a reprint keeps the
  // number, a correction takes the next one and names the document it replaces.
  void reprintAndCorrection() {
    test::TestDatabase data;
    QTemporaryDir folder;
    const qint64 firm = addFirm(data, QStringLiteral("Фирма"), QStringLiteral("Ф"));
    JournalWriter journal(data.db(), QStringLiteral("Administrator"));
    DocumentRegister documents(data.db());
    const auto refused =
        documents.issue(act(firm, 5, QDate(2026, 2, 2)), journal,
                        [](const IssuedDocument&) -> Result<QString> { return Error(QStringLiteral("диск")); });
    QVERIFY(!refused);
    QCOMPARE(data.count(QStringLiteral("ВыданныеДокументы")), 0);

    const auto issued = documents.issue(act(firm, 5, QDate(2026, 2, 2)), journal, fileIn(folder.path()));
    QVERIFY(issued);
    QCOMPARE(issued->numberText, QStringLiteral("Ф1"));
    QVERIFY(QFile::exists(issued->file));
    QFile::remove(issued->file);

    const auto reprinted = documents.reprint(*issued, journal, fileIn(folder.path()));
    QVERIFY(reprinted);
    QCOMPARE(reprinted->numberText, QStringLiteral("Ф1"));
    QCOMPARE(reprinted->date, QDate(2026, 2, 2));
    QVERIFY(QFile::exists(reprinted->file));
    QCOMPARE(data.count(QStringLiteral("ВыданныеДокументы")), 1);

    DocumentIssue correction = act(firm, 5, QDate(2026, 2, 3));
    correction.corrects = issued->id;
    const auto corrected = documents.issue(correction, journal, fileIn(folder.path()));
    QVERIFY(corrected);
    QCOMPARE(corrected->numberText, QStringLiteral("Ф2"));
    QCOMPARE((*documents.current(5, DocumentKind::Act))->id, corrected->id);
    QCOMPARE((*documents.current(5, DocumentKind::Act))->corrects, issued->id);
    QVERIFY(!documents.current(5, DocumentKind::VatInvoice)->has_value());
  }

  // Two workplaces issuing at the same moment never share a number and skip none.
  void twoConnectionsNeverShareANumber() {
    test::TestDatabase data;
    QTemporaryDir folder;
    const qint64 firm = addFirm(data, QStringLiteral("Фирма"), QString());
    Workplace first{data.path(), firm, folder.path(), {}, {}};
    Workplace second{data.path(), firm, folder.path(), {}, {}};
    std::unique_ptr<QThread> a(QThread::create([&] { first.run(); }));
    std::unique_ptr<QThread> b(QThread::create([&] { second.run(); }));
    a->start();
    b->start();
    QVERIFY(a->wait(QDeadlineTimer(240000)));
    QVERIFY(b->wait(QDeadlineTimer(240000)));
    QCOMPARE(first.failures, QStringList());
    QCOMPARE(second.failures, QStringList());
    QSet<int> all;
    for (const Workplace* place : {&first, &second})
      for (const int n : place->numbers)
        all.insert(n);
    QCOMPARE(all.size(), 2 * kRounds);
    for (int n = 1; n <= 2 * kRounds; ++n)
      QVERIFY2(all.contains(n), qPrintable(QString::number(n)));
    QCOMPARE(data.count(QStringLiteral("ВыданныеДокументы")), 2 * kRounds);
  }
};

VH_TEST_MAIN(TestDocumentRegister)
#include "tst_documentregister.moc"
