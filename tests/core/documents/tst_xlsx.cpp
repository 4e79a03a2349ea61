/*
 * Tests the spreadsheet export of invoices and order summaries by writing each sheet to a
 * temporary file and checking it cell by cell with XlsxReader: text, numbers, formulas, fonts,
 * borders, merges and row heights. Orders seeds a test database with a firm and fixture orders.
 * InvoiceRepository and SummaryRepository load the data, and writeInvoice or writeSummary turn it
 * into bytes that Written saves for the reader. Further tests cover the invoice settings kept in
 * the Константы table, the handing out of invoice numbers when two connections issue invoices at
 * once, and the errors raised when the currency's language file is missing or unreadable.
 */
#include "core/db/database.h"
#include "core/documents/documentfile.h"
#include "core/documents/invoice.h"
#include "core/documents/summaryreport.h"
#include "core/journal/journalwriter.h"
#include "core/order/orderrepository.h"
#include "support/documentreader.h"
#include "support/orderfixture.h"
#include "support/testdatabase.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <optional>
#include <thread>

using namespace vh;
using test::XlsxReader;

namespace {

using Fixture = test::OrderFixture;

// Seller name and bank details. The details have three lines, and the invoice test expects them in
// rows 2 to 4, one line per row.
const QString kFirm = QStringLiteral("ООО «Верхольм»");
const QString kBankDetails =
    QStringLiteral("ИНН 7801234567, КПП 780101001\nр/с 40702810000000000001\nв ПАО «Банк», БИК 044030001");

// Reads a written spreadsheet through a file, as the user's program would.
struct Written {
  // Aborts the whole test run through qFatal if writing failed or the bytes could not all be
  // saved, so a reader is never built on a missing or partial file.
  explicit Written(const Result<QByteArray>& bytes) {
    if (!bytes)
      qFatal("the spreadsheet was not written: %s", qPrintable(bytes.error().text));
    path = dir.filePath(QStringLiteral("sheet.xlsx"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size())
      qFatal("cannot write %s", qPrintable(path));
  }
  // With QTemporaryDir's default auto-removal, the directory and the sheet in it are deleted when
  // this Written object is destroyed.
  QTemporaryDir dir;
  QString path;
};

// Test database holding one firm row, plus a helper that inserts fixture orders into it.
struct Orders {
  // The fixture is built from data, so data must be declared before fixture; members are
  // constructed in declaration order, whatever order the initializer list uses.
  Orders() : fixture(data) {
    data.exec("INSERT INTO Фирмы (Фирма, Телефон, Реквизиты) VALUES (:f, '', :r)", {{"f", kFirm}, {"r", kBankDetails}});
  }
  // The optional change edits the fixture's default order before the insert; an empty
  // std::function leaves the order as it is.
  qint64 add(const std::function<void(OrderInput&)>& change = {}) {
    JournalWriter journal(data.db(), QStringLiteral("Administrator"));
    OrderInput input = fixture.order();
    if (change)
      change(input);
    // Dereferences the insert result without checking it, so this helper assumes the insert
    // succeeds.
    return *OrderRepository(data.db()).insert(input, data.adminId(), journal);
  }

  test::TestDatabase data;
  Fixture fixture;
};

// Converts to a spreadsheet date serial: whole days since 1899-12-30 plus the time as a fraction
// of a day. For example, 07:30 adds 27,000,000 / 86,400,000 = 0.3125.
double excelSerial(const QDateTime& at) {
  return double(QDate(1899, 12, 30).daysTo(at.date())) + at.time().msecsSinceStartOfDay() / 86'400'000.0;
}

} // namespace

// Each slot builds its own database and files, so no state is shared between test cases.
class TestXlsx : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // The invoice's blocks, table, totals, words and signatures, with their looks.
  void invoiceLayout() {
    Orders orders;
    const qint64 id = orders.add();
    // A second expense, and one whose kind was deleted since: both are owed.
    orders.data.exec("INSERT INTO Расходные (Заявка_ID, Расход_ID, Расходные) VALUES (:o, :k, 50)",
                     {{"o", id}, {"k", orders.fixture.insuranceKind}});
    // Kind 9999 has no row of its own, yet the test expects this 25.5 on the invoice as
    // "Дополнительные расходы" in row 13.
    orders.data.exec("INSERT INTO Расходные (Заявка_ID, Расход_ID, Расходные) VALUES (:o, 9999, 25.5)", {{"o", id}});

    auto loaded = InvoiceRepository(orders.data.db()).load(id, kFirm);
    VH_VERIFY_OK(loaded);
    QVERIFY(loaded->has_value());
    // load yields a result holding an optional; the first dereference unwraps the result and the
    // second unwraps the optional, which the previous line checked.
    InvoiceData invoice = **loaded;
    // The fields set here are number 12, VAT rate 22 and the two signers, in that order; the test
    // checks them at B9, row 17, E25 and E27.
    invoice.settings = {12, 22, QStringLiteral("Петров П. П."), QStringLiteral("Сидорова С. С.")};
    invoice.date = QDate(2026, 3, 5);
    // The amount words are expected to come out without a language file from this folder. The sum
    // is carriage 1000 + customs 150 + insurance 50 + 25.5 = 1225.5, which is 1225 roubles and 50
    // kopecks.
    const auto words = invoiceAmountInWords(invoice, QStringLiteral("/nonexistent"));
    VH_VERIFY_OK(words);
    QCOMPARE(*words, QStringLiteral("Одна тысяча двести двадцать пять рублей, 50 копеек"));

    const Written file(writeInvoice(invoice, *words));
    const XlsxReader sheet(file.path);
    QCOMPARE(sheet.sheetName(), QStringLiteral("Счет по заказу № %1").arg(id));
    QCOMPARE(sheet.columnWidth(1), 50.0 + 0.7109375);

    // Seller and buyer, one line a row.
    const QStringList block{QStringLiteral("Продавец: ") + kFirm,
                            QStringLiteral("ИНН 7801234567, КПП 780101001"),
                            QStringLiteral("р/с 40702810000000000001"),
                            QStringLiteral("в ПАО «Банк», БИК 044030001"),
                            QString(),
                            QStringLiteral("Покупатель: ") + QString::fromUtf8(Fixture::kClient),
                            QStringLiteral("ИНН 7701000001"),
                            QString()};
    // Rows 1 to 8 each hold one line of the seller or buyer block, including the two empty spacer
    // rows, and each is merged across A:E.
    for (int k = 1; k <= block.size(); ++k) {
      QCOMPARE(sheet.text(QStringLiteral("A%1").arg(k)), block[k - 1]);
      QVERIFY(sheet.merges().contains(QStringLiteral("A%1:E%1").arg(k)));
    }
    QCOMPARE(sheet.cell(QStringLiteral("A1")).horizontal, QStringLiteral("center"));

    // Title row 9.
    QCOMPARE(sheet.text(QStringLiteral("A9")), QStringLiteral("Счет № "));
    QCOMPARE(sheet.text(QStringLiteral("B9")), QStringLiteral("12"));
    QCOMPARE(sheet.text(QStringLiteral("D9")), QStringLiteral("от "));
    QCOMPARE(sheet.text(QStringLiteral("E9")), QStringLiteral("05.03.2026"));
    QVERIFY(sheet.cell(QStringLiteral("A9")).bold && sheet.cell(QStringLiteral("E9")).fontSize == 16);
    QCOMPARE(sheet.cell(QStringLiteral("A9")).horizontal, QStringLiteral("right"));

    // The table, rows 10 to 15.
    const QStringList header{QStringLiteral("Наименование"), QStringLiteral("Ед. изм."), QStringLiteral("Кол-во"),
                             QStringLiteral("Цена"), QStringLiteral("Сумма")};
    for (int c = 0; c < 5; ++c) {
      QCOMPARE(sheet.text(QString(QChar(u'A' + c)) + QStringLiteral("10")), header[c]);
      QCOMPARE(sheet.text(QString(QChar(u'A' + c)) + QStringLiteral("11")), QString::number(c + 1));
    }
    QCOMPARE(sheet.rowHeight(10), 24.0);
    QCOMPARE(sheet.cell(QStringLiteral("C10")).vertical, QStringLiteral("center"));
    QCOMPARE(sheet.text(QStringLiteral("A12")),
             QStringLiteral("Организация перевозки груза (Мебель, 12 т), Москва — Берлин, загрузка 02.03.26"));
    QVERIFY(sheet.cell(QStringLiteral("A12")).wrap);
    const QStringList names{QStringLiteral("Дополнительные расходы"), QStringLiteral("Страхование"),
                            QStringLiteral("Таможенное оформление")};
    // Expected Цена and Сумма for rows 12 to 15, one unit each: the carriage, then the three
    // expenses in the row order asserted by names.
    const QList<double> amounts{1000, 25.5, 50, 150};
    for (int r = 12; r <= 15; ++r) {
      if (r > 12)
        QCOMPARE(sheet.text(QStringLiteral("A%1").arg(r)), names[r - 13]);
      QCOMPARE(sheet.text(QStringLiteral("B%1").arg(r)), QStringLiteral("усл."));
      QCOMPARE(sheet.text(QStringLiteral("C%1").arg(r)), QStringLiteral("1"));
      QCOMPARE(sheet.number(QStringLiteral("D%1").arg(r)), amounts[r - 12]);
      QCOMPARE(sheet.number(QStringLiteral("E%1").arg(r)), amounts[r - 12]);
      QCOMPARE(sheet.cell(QStringLiteral("E%1").arg(r)).numberFormat, QStringLiteral("#,##0.00"));
    }
    // Every cell of the table, from the header in row 10 down to the last service row 15, must
    // have all four borders.
    for (int r = 10; r <= 15; ++r) {
      for (const QChar c : QStringLiteral("ABCDE")) {
        const auto cell = sheet.cell(c + QString::number(r));
        QVERIFY2(cell.left && cell.right && cell.top && cell.bottom, qPrintable(c + QString::number(r)));
      }
    }
    // Row 16 holds the totals and lies outside the bordered table, so E16 has no top border of its
    // own.
    QVERIFY(!sheet.cell(QStringLiteral("E16")).top);

    // Totals, words and signatures.
    QCOMPARE(sheet.text(QStringLiteral("D16")), QStringLiteral("Итого:"));
    QCOMPARE(sheet.number(QStringLiteral("E16")), 1225.5);
    QCOMPARE(sheet.text(QStringLiteral("D17")), QStringLiteral("в том числе НДС 22%:"));
    // VAT is taken out of the total rather than added: 1225.5 × 22 / 122 = 220.99, and the amount
    // to pay stays 1225.5.
    QCOMPARE(sheet.number(QStringLiteral("E17")), 220.99);
    QCOMPARE(sheet.text(QStringLiteral("D18")), QStringLiteral("Всего к оплате:"));
    QVERIFY(sheet.cell(QStringLiteral("D18")).bold && sheet.cell(QStringLiteral("E18")).bold);
    QCOMPARE(sheet.number(QStringLiteral("E18")), 1225.5);
    QCOMPARE(sheet.cell(QStringLiteral("E18")).numberFormat, QStringLiteral("#,##0.00"));
    QCOMPARE(sheet.text(QStringLiteral("A19")), QStringLiteral("Сумма прописью:"));
    QVERIFY(sheet.cell(QStringLiteral("A19")).bold);
    QCOMPARE(sheet.text(QStringLiteral("A20")), *words);
    QVERIFY(sheet.merges().contains(QStringLiteral("A20:E20")));
    // Signature rows 25 and 27 put the role in A and the name in E. B to D carry only a bottom
    // border, which draws the line to sign on.
    for (const auto& [row, role, name] :
         {std::tuple{25, "Руководитель:", "Петров П. П."}, std::tuple{27, "Главный бухгалтер:", "Сидорова С. С."}}) {
      QCOMPARE(sheet.text(QStringLiteral("A%1").arg(row)), QString::fromUtf8(role));
      QCOMPARE(sheet.cell(QStringLiteral("A%1").arg(row)).horizontal, QStringLiteral("right"));
      for (const QChar c : QStringLiteral("BCD")) {
        const auto line = sheet.cell(c + QString::number(row));
        QVERIFY(line.bottom && !line.top && !line.left && !line.right);
      }
      QCOMPARE(sheet.text(QStringLiteral("E%1").arg(row)), QString::fromUtf8(name));
    }
  }

  // The VAT is the part of the total that the rate contains; 0 % is "Без НДС".
  void invoiceVat_data() {
    QTest::addColumn<int>("rate");
    QTest::addColumn<QString>("label");
    QTest::addColumn<double>("vat");
    // Total is 1150. At 22 %: 1150 × 22 / 122 = 207.377…, rounded to 207.38. At 20 %: 1150 × 20 /
    // 120 = 191.67. A negative vat marks the zero-rate row, where no VAT cell is expected.
    QTest::newRow("22 %") << 22 << QStringLiteral("в том числе НДС 22%:") << 207.38;
    QTest::newRow("20 %") << 20 << QStringLiteral("в том числе НДС 20%:") << 191.67;
    QTest::newRow("0 %") << 0 << QStringLiteral("Без НДС") << -1.0;
  }
  void invoiceVat() {
    QFETCH(int, rate);
    QFETCH(QString, label);
    QFETCH(double, vat);
    Orders orders;
    const qint64 id = orders.add();
    InvoiceData invoice = **InvoiceRepository(orders.data.db()).load(id, kFirm);
    invoice.settings.vatRate = rate;
    // The fixture order alone is carriage plus one customs expense, 1150 in total, so the totals
    // start at row 14 instead of row 16.
    QCOMPARE(invoiceTotals(invoice).total, 1150_money);
    const Written file(writeInvoice(invoice, QStringLiteral("слова")));
    const XlsxReader sheet(file.path);
    // The carriage and the customs expense fill rows 12 and 13; the totals follow.
    QCOMPARE(sheet.number(QStringLiteral("E14")), 1150.0);
    QCOMPARE(sheet.text(QStringLiteral("D15")), label);
    // At a zero rate only the "Без НДС" label is written; cell E15 must not exist at all, not even
    // as an empty cell.
    if (vat < 0)
      QVERIFY(!sheet.cell(QStringLiteral("E15")).exists);
    else
      QCOMPARE(sheet.number(QStringLiteral("E15")), vat);
  }

  void invoiceSettingsAreRemembered() {
    test::TestDatabase data;
    InvoiceRepository invoices(data.db());
    // Stored last number 41. The next proposal is that plus one, 42, and the 5 passed to remember
    // below does not lower it.
    data.exec("UPDATE Константы SET Значение='41' WHERE Ключ='Number'");
    VH_VERIFY_OK(invoices.remember({5, 20, QStringLiteral("Директор"), QStringLiteral("Бухгалтер")}));
    auto proposal = invoices.proposal();
    VH_VERIFY_OK(proposal);
    QCOMPARE(proposal->number, 42);
    QCOMPARE(proposal->lastIssued, 41);
    QCOMPARE(proposal->vatRate, 20);
    QCOMPARE(proposal->director, QStringLiteral("Директор"));
    QCOMPARE(proposal->accountant, QStringLiteral("Бухгалтер"));
    // The largest number is proposed again; a stored text that is no number counts as 0.
    data.exec("UPDATE Константы SET Значение='10000' WHERE Ключ='Number'");
    data.exec("UPDATE Константы SET Значение='двадцать' WHERE Ключ='NDS'");
    proposal = invoices.proposal();
    // With 10000 stored, the test expects 10000 itself to be proposed. A non-numeric VAT text such
    // as "двадцать" reads as rate 0.
    QCOMPARE(proposal->number, 10000);
    QCOMPARE(proposal->vatRate, 0);
    // A missing row is created rather than the value dropped.
    data.exec("DELETE FROM Константы WHERE Ключ='Director'");
    VH_VERIFY_OK(invoices.remember({1, 0, QStringLiteral("Новый"), QString()}));
    QCOMPARE(data.scalar("SELECT Значение FROM Константы WHERE Ключ='Director'").toString(), QStringLiteral("Новый"));
  }

  // Two workplaces issue invoices from the same proposal at once: the second
  // waits for the first's number and takes the next one; a failed invoice
  // takes none and leaves no file; a number typed below the last one stands
  // when nobody came between (numbering begun again).
  void invoicesIssuedAtOnceGetTwoNumbers() {
    test::TestDatabase data;
    // Last issued number is 7, so the proposal handed to both workplaces below is 8.
    data.exec("UPDATE Константы SET Значение='7' WHERE Ключ='Number'");
    InvoiceRepository here(data.db());
    JournalWriter journal(data.db(), QStringLiteral("petrova"));
    const auto proposal = here.proposal();
    VH_VERIFY_OK(proposal);
    QCOMPARE(proposal->number, 8);
    QTemporaryDir folder;
    // Builds, for a given order, the callback that issue calls with the number it took. The
    // callback saves a placeholder "xlsx" body under that invoice's file name in the temporary
    // folder.
    const auto saver = [&](qint64 order) {
      return [&folder, order](int number) {
        return saveDocument(folder.path(), invoiceFileName(number, order), QByteArrayLiteral("xlsx"));
      };
    };
    const auto number = [&] { return data.scalar("SELECT Значение FROM Константы WHERE Ключ='Number'").toString(); };

    // The journal cannot be written after the document was saved.
    data.refuse("INSERT", "Протокол", "Диск полон");
    const auto failed = here.issue(1, *proposal, journal, saver(1));
    data.stopRefusing("Протокол");
    QVERIFY(!failed);
    QCOMPARE(number(), QStringLiteral("7"));
    QVERIFY(QDir(folder.path()).isEmpty());

    // The other workplace asks while the first holds its number; a connection
    // serves the thread that made it.
    std::thread other;
    std::optional<Result<IssuedInvoice>> second;
    // The save callback runs while this connection holds number 8. It starts the second workplace
    // on its own thread with a connection of its own, because a connection serves only the thread
    // that opened it.
    const auto first = here.issue(1, *proposal, journal, [&](int taken) {
      other = std::thread([&] {
        auto db = Database::open(data.path());
        JournalWriter otherJournal(**db, QStringLiteral("smirnov"));
        // The second issue is for order 2 but uses the same proposal of 8. It must wait for the
        // first to finish, then take 9.
        second = InvoiceRepository(**db).issue(2, *proposal, otherJournal, saver(2));
      });
      // The pause gives the other thread time to reach its issue call while number 8 is still
      // held, so the two issues really overlap.
      QThread::msleep(300);
      return saver(1)(taken);
    });
    // Joins only after the first issue has returned, so the second waits on nothing that this
    // thread still holds.
    other.join();
    VH_VERIFY_OK(first);
    QVERIFY(second);
    VH_VERIFY_OK(*second);
    QCOMPARE(first->number, 8);
    QVERIFY(!first->renumbered);
    QCOMPARE((*second)->number, 9);
    // renumbered marks that the invoice got a number other than the one proposed; the file name
    // follows the number actually taken, 9.
    QVERIFY((*second)->renumbered);
    QCOMPARE(QFileInfo((*second)->path).fileName(), invoiceFileName(9, 2));
    QCOMPARE(number(), QStringLiteral("9"));
    QCOMPARE(
        data.texts("SELECT Детализация FROM Протокол WHERE Действие='Выгрузка Акта выполненных работ' ORDER BY ID"),
        (QStringList{QStringLiteral("Счет № 8 по заказу № 1"), QStringLiteral("Счет № 9 по заказу № 2")}));

    // Numbering begun again: 1 is below the last issued 9, but no one issued in between, so 1
    // stands and becomes the stored number.
    InvoiceSettings again = *here.proposal();
    again.number = 1;
    const auto restarted = here.issue(3, again, journal, saver(3));
    VH_VERIFY_OK(restarted);
    QCOMPARE(restarted->number, 1);
    QCOMPARE(number(), QStringLiteral("1"));
  }

  // Without a readable language file the invoice is refused with the currency and file named.
  void invoiceLanguageFileProblems() {
    InvoiceData invoice;
    invoice.currency = QStringLiteral("Юань");
    // No language is set, so the error can only name the currency.
    auto words = invoiceAmountInWords(invoice, QStringLiteral("/nonexistent"));
    QVERIFY(!words);
    QVERIFY(words.error().text.contains(QStringLiteral("«Юань»")));
    invoice.language = QStringLiteral("cny.lng");
    words = invoiceAmountInWords(invoice, QStringLiteral("/nonexistent"));
    QVERIFY(!words);
    QCOMPARE(words.error().text, QStringLiteral("Файл языка «cny.lng» валюты «Юань» не найден."));
    QTemporaryDir dir;
    QFile broken(dir.filePath(QStringLiteral("cny.lng")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    // A file whose content is only this line is rejected as not a language file, and the message
    // names both the file and the currency.
    broken.write("One=один\n");
    broken.close();
    words = invoiceAmountInWords(invoice, dir.path());
    QVERIFY(!words);
    QVERIFY(words.error().text.contains(QStringLiteral("«cny.lng» валюты «Юань»")));
    QVERIFY(words.error().text.contains(QStringLiteral("Это не файл поддержки языка!")));
  }

  // The summary lists the orders in the given order, also one whose driver
  // was deleted, and sums the rouble columns.
  void summary() {
    Orders orders;
    // The margin is what profit the order would make unclamped: negative for a loss.
    const auto money = [&](qint64 id, double client, double profit) {
      orders.data.exec("UPDATE Заявки SET СуммаКлиентаРуб=:c, Прибыль=:p, Маржа=:m WHERE ID=:id",
                       {{"c", client}, {"p", profit}, {"m", profit - 50}, {"id", id}});
    };
    const qint64 first = orders.add();
    const qint64 second = orders.add([&](OrderInput& o) {
      o.route = QStringLiteral("Санкт-Петербург — Хельсинки");
      o.vehicleId = orders.fixture.otherVehicleId;
      o.driverId = orders.fixture.otherDriverId;
    });
    const qint64 third = orders.add([](OrderInput& o) { o.start = QDateTime(QDate(2026, 4, 1), QTime(7, 30)); });
    // Column sums expected below: client 1150 + 2000.1 + 0.2 = 3150.3, profit 250.25 − 100 + 0.1 =
    // 150.35.
    money(first, 1150, 250.25);
    money(second, 2000.1, -100);
    money(third, 0.2, 0.1);
    // Deletes the second order's driver, so that row's Водитель cell H4 is expected to be empty
    // while the row itself stays.
    orders.data.exec("DELETE FROM Водители WHERE Водитель=:d", {{"d", QString::fromUtf8(Fixture::kOtherDriver)}});

    // Ids are passed in reverse order of creation, and the sheet must keep this given order: third
    // in row 3, second in row 4, first in row 5.
    const auto rows = SummaryRepository(orders.data.db()).rows({third, second, first});
    VH_VERIFY_OK(rows);
    const Written file(writeSummary(*rows));
    const XlsxReader sheet(file.path);
    QCOMPARE(sheet.sheetName(), QStringLiteral("Сводная таблица"));
    QCOMPARE(sheet.text(QStringLiteral("A1")), QStringLiteral("Сводная таблица заказов"));
    QVERIFY(sheet.merges().contains(QStringLiteral("A1:K1")));
    const auto title = sheet.cell(QStringLiteral("A1"));
    QVERIFY(!title.bold && title.fontName == u"Verdana" && title.fontSize == 18 && title.fontColor == u"FFD7D7D7");
    QCOMPARE(title.vertical, QStringLiteral("center"));
    QCOMPARE(sheet.rowHeight(1), 24.0);

    const QStringList heads{
        QStringLiteral("№ заказа"),      QStringLiteral("Начало заказа"), QStringLiteral("Клиент"),
        QStringLiteral("Заказчик"),      QStringLiteral("Источник"),      QStringLiteral("Описание маршрута"),
        QStringLiteral("Исполнитель"),   QStringLiteral("Водитель"),      QStringLiteral("Клиент, руб."),
        QStringLiteral("Прибыль, руб."), QStringLiteral("Маржа")};
    for (int c = 0; c < heads.size(); ++c) {
      const auto head = sheet.cell(QString(QChar(u'A' + c)) + u'2');
      QCOMPARE(head.text, heads[c]);
      QVERIFY(head.bold && head.fontName == u"Tahoma" && head.fontSize == 8 && head.fontColor == u"FF008000");
      QVERIFY(head.horizontal == u"center" && head.vertical == u"center");
    }
    QCOMPARE(sheet.rowHeight(2), 24.0);
    // The filter covers the header row 2 and the three data rows 3 to 5, but not the sums.
    QCOMPARE(sheet.autoFilter(), QStringLiteral("A2:K5"));

    QCOMPARE(sheet.text(QStringLiteral("A3")), QString::number(third));
    // The order number is written as text, not as a number.
    QVERIFY(!sheet.cell(QStringLiteral("A3")).isNumber);
    QCOMPARE(sheet.number(QStringLiteral("B3")), excelSerial(QDateTime(QDate(2026, 4, 1), QTime(7, 30))));
    QCOMPARE(sheet.cell(QStringLiteral("B3")).numberFormat, QStringLiteral("dd.mm.yyyy hh:mm"));
    QCOMPARE(sheet.text(QStringLiteral("C3")), QString::fromUtf8(Fixture::kClient));
    QCOMPARE(sheet.text(QStringLiteral("D3")), QString::fromUtf8(Fixture::kContactPerson));
    QCOMPARE(sheet.text(QStringLiteral("E3")), QStringLiteral("Постоянный клиент"));
    QCOMPARE(sheet.text(QStringLiteral("G3")), QString::fromUtf8(Fixture::kCarrier));
    QCOMPARE(sheet.text(QStringLiteral("H3")), QString::fromUtf8(Fixture::kDriver));
    QCOMPARE(sheet.text(QStringLiteral("A4")), QString::number(second));
    QCOMPARE(sheet.text(QStringLiteral("F4")), QStringLiteral("Санкт-Петербург — Хельсинки"));
    QCOMPARE(sheet.text(QStringLiteral("H4")), QString());
    QCOMPARE(sheet.number(QStringLiteral("I4")), 2000.1);
    QCOMPARE(sheet.number(QStringLiteral("J4")), -100.0);
    QCOMPARE(sheet.cell(QStringLiteral("J4")).numberFormat, QStringLiteral("#,##0.00"));
    QCOMPARE(sheet.number(QStringLiteral("K4")), -150.0);
    QCOMPARE(sheet.text(QStringLiteral("A5")), QString::number(first));

    // Row 6 is left out, giving one empty row between the last order and the sums in row 7.
    QCOMPARE(sheet.rows(), (QList<int>{1, 2, 3, 4, 5, 7}));
    const auto clientSum = sheet.cell(QStringLiteral("I7"));
    QCOMPARE(clientSum.formula, QStringLiteral("SUM(I3:I5)"));
    // Each sum cell holds both the SUM formula and its computed value, so a reader that does not
    // recalculate still sees 3150.3.
    QCOMPARE(clientSum.number, 3150.3);
    QVERIFY(clientSum.bold);
    QCOMPARE(sheet.number(QStringLiteral("J7")), 150.35);
    QVERIFY(sheet.cell(QStringLiteral("J7")).bold);
    QCOMPARE(sheet.cell(QStringLiteral("K7")).formula, QStringLiteral("SUM(K3:K5)"));
    QCOMPARE(sheet.number(QStringLiteral("K7")), 0.35);
  }

  // One order: its row 3, the sums in row 5, row 4 empty; an order deleted
  // meanwhile keeps its number.
  void summaryOfOneOrder() {
    Orders orders;
    const qint64 id = orders.add();
    auto rows = SummaryRepository(orders.data.db()).rows({id});
    const Written one(writeSummary(*rows));
    const XlsxReader sheet(one.path);
    // With one order, the sums move up to row 5 after the single empty row 4, and the range
    // shrinks to I3:I3.
    QCOMPARE(sheet.rows(), (QList<int>{1, 2, 3, 5}));
    QCOMPARE(sheet.cell(QStringLiteral("I5")).formula, QStringLiteral("SUM(I3:I3)"));

    // Deletes all orders after their ids were chosen. The row keeps the id in A3 while the other
    // fields are empty and the sums read 0.
    orders.data.exec("DELETE FROM Заявки");
    rows = SummaryRepository(orders.data.db()).rows({id});
    VH_VERIFY_OK(rows);
    const Written gone(writeSummary(*rows));
    const XlsxReader empty(gone.path);
    QCOMPARE(empty.text(QStringLiteral("A3")), QString::number(id));
    QCOMPARE(empty.text(QStringLiteral("C3")), QString());
    QCOMPARE(empty.number(QStringLiteral("I5")), 0.0);
  }
};

// Defines main through the project's test macro for this class; the generated .moc file included
// below provides the Qt meta-object code the slots need.
VH_TEST_MAIN(TestXlsx)
#include "tst_xlsx.moc"
