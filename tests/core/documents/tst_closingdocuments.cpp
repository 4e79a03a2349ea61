#include "core/db/database.h"
#include "core/documents/closingdocument.h"
#include "support/documentreader.h"
#include "support/orderfixture.h"
#include "support/testdatabase.h"
#include "support/testmain.h"

#include <QFile>
#include <QTemporaryDir>

using namespace vh;
using test::XlsxReader;

namespace {

Requisites seller() {
  Requisites r;
  r.fullName = QStringLiteral("Общество с ограниченной ответственностью «Верхольм»");
  r.inn = QStringLiteral("7801234564");
  r.kpp = QStringLiteral("780101001");
  r.legalAddress = QStringLiteral("199034, г. Санкт-Петербург, Невская наб., д. 12");
  r.bankName = QStringLiteral("ПАО «Банк Санкт-Петербург»");
  r.bik = QStringLiteral("044030790");
  r.corrAccount = QStringLiteral("30101810900000000790");
  r.account = QStringLiteral("40702810300000012345");
  return r;
}

ClosingData sample(std::optional<int> rate) {
  ClosingData d;
  d.order.orderId = 42;
  d.order.client = QStringLiteral("ООО «Ромашка»");
  d.order.cargo = QStringLiteral("Оборудование");
  d.order.route = QStringLiteral("Москва — Минск");
  d.order.freightRate = 1000_money;
  d.order.expenses = {{QStringLiteral("Страхование"), 220_money}};
  d.order.currency = QStringLiteral("руб.");
  d.firm.name = QStringLiteral("ООО «Верхольм»");
  d.firm.director = QStringLiteral("Верхолин А. П.");
  d.seller = seller();
  d.buyer.fullName = QStringLiteral("Общество с ограниченной ответственностью «Ромашка»");
  d.buyer.inn = QStringLiteral("7707083893");
  d.buyer.kpp = QStringLiteral("773601001");
  d.plate = QStringLiteral("А123ВС 78");
  d.vatRate = rate;
  d.number = QStringLiteral("ВИ-7");
  d.date = QDate(2026, 3, 2);
  return d;
}

XlsxReader written(const QTemporaryDir& dir, const ClosingData& data) {
  const auto bytes = writeAct(data, QStringLiteral("Одна тысяча двести двадцать рублей 00 копеек"));
  if (!bytes)
    qFatal("%s", qPrintable(bytes.error().text));
  const QString path = dir.filePath(QStringLiteral("act.xlsx"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size())
    qFatal("cannot write %s", qPrintable(path));
  file.close();
  return XlsxReader(path);
}

} // namespace

class TestClosingDocuments : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void vatRate_data() {
    QTest::addColumn<bool>("payer");
    QTest::addColumn<bool>("international");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Money>("vat");
    QTest::newRow("domestic 2026") << true << false << QDate(2026, 1, 1) << "22%" << 220_money;
    QTest::newRow("domestic 2025") << true << false << QDate(2025, 12, 31) << "20%" << 203.33_money;
    QTest::newRow("international") << true << true << QDate(2026, 5, 5) << "0%" << 0_money;
    QTest::newRow("without VAT") << false << false << QDate(2026, 5, 5) << "Без НДС" << 0_money;
  }
  void vatRate() {
    QFETCH(bool, payer);
    QFETCH(bool, international);
    QFETCH(QDate, date);
    QFETCH(QString, text);
    QFETCH(Money, vat);
    Firm firm;
    firm.vatPayer = payer;
    firm.internationalVatRate = 0;
    ClosingData data = sample(chargedVatRate(firm, international, date));
    QCOMPARE(vatRateText(data.vatRate), text);
    QCOMPARE(closingTotals(data).total, 1220_money);
    QCOMPARE(closingTotals(data).vat, vat);
  }

  // The act read back cell by cell: both parties, the lines, the sums, the
  // VAT as the seller charges it, the words and the signatories.
  void actReadBack() {
    QTemporaryDir dir;
    XlsxReader act = written(dir, sample(22));
    QCOMPARE(act.text("A1"), QStringLiteral("Акт № ВИ-7 от 02.03.2026"));
    QVERIFY(act.cell("A1").bold);
    QCOMPARE(act.text("A4"), QStringLiteral("Исполнитель: Общество с ограниченной ответственностью «Верхольм», "
                                            "ИНН 7801234564, КПП 780101001, 199034, г. Санкт-Петербург, "
                                            "Невская наб., д. 12"));
    QCOMPARE(act.text("A5"), QStringLiteral("р/с 40702810300000012345 в ПАО «Банк Санкт-Петербург», БИК 044030790, "
                                            "к/с 30101810900000000790"));
    QCOMPARE(act.text("A6"), QStringLiteral("Заказчик: Общество с ограниченной ответственностью «Ромашка», "
                                            "ИНН 7707083893, КПП 773601001"));
    QCOMPARE(act.text("A7"), QStringLiteral("Основание: заказ № 42"));
    QCOMPARE(act.text("B9"), QStringLiteral("Наименование работ, услуг"));
    QCOMPARE(act.text("F9"), QStringLiteral("Сумма, руб."));
    QCOMPARE(act.text("A10"), QStringLiteral("1"));
    QCOMPARE(act.text("B10"), QStringLiteral("Транспортно-экспедиционные услуги по перевозке груза (Оборудование) по "
                                             "маршруту Москва — Минск, а/м А123ВС 78"));
    QCOMPARE(act.text("C10"), QStringLiteral("1"));
    QCOMPARE(act.text("D10"), QStringLiteral("усл."));
    QCOMPARE(act.number("E10"), 1000.0);
    QCOMPARE(act.number("F10"), 1000.0);
    QVERIFY(act.cell("F10").left && act.cell("F10").bottom);
    QCOMPARE(act.text("B11"), QStringLiteral("Страхование"));
    QCOMPARE(act.number("F11"), 220.0);
    QCOMPARE(act.text("E12"), QStringLiteral("Итого:"));
    QCOMPARE(act.number("F12"), 1220.0);
    QCOMPARE(act.text("E13"), QStringLiteral("В том числе НДС 22%:"));
    QCOMPARE(act.number("F13"), 220.0);
    QCOMPARE(act.text("E14"), QStringLiteral("Всего к оплате:"));
    QCOMPARE(act.number("F14"), 1220.0);
    QCOMPARE(act.text("A16"), QStringLiteral("Всего оказано услуг 2, на сумму 1\u00A0220,00 руб."));
    QCOMPARE(act.text("A17"), QStringLiteral("Одна тысяча двести двадцать рублей 00 копеек"));
    QCOMPARE(act.text("A21"), QStringLiteral("ИСПОЛНИТЕЛЬ"));
    QCOMPARE(act.text("D21"), QStringLiteral("ЗАКАЗЧИК"));
    QCOMPARE(act.text("A22"), QStringLiteral("Генеральный директор"));
    QCOMPARE(act.text("A24"), QStringLiteral("______________ / Верхолин А. П. /"));

    // 0 % is a rate, shown with its sum; a seller without VAT says so instead.
    XlsxReader zero = written(dir, sample(0));
    QCOMPARE(zero.text("E13"), QStringLiteral("В том числе НДС 0%:"));
    QCOMPARE(zero.number("F13"), 0.0);
    XlsxReader none = written(dir, sample(std::nullopt));
    QCOMPARE(none.text("E13"), QStringLiteral("Без НДС"));
    QVERIFY(!none.cell("F13").exists);
  }

  // An order's data from the database: the firm's and the client's
  // requisites, the vehicle's plate, and the rate of a foreign-currency order.
  void loadedFromTheOrder() {
    test::TestDatabase data;
    test::OrderFixture fixture(data);
    const qint64 firm = data.exec(QStringLiteral("INSERT INTO Фирмы (Фирма, ПлательщикНДС, СтавкаНДС, Умолчание, ИНН) "
                                                 "VALUES ('Верхольм', True, 0, True, '7801234564')"));
    data.exec(QStringLiteral("UPDATE Клиенты SET ИНН='7707083893' WHERE ID=:id"), {{"id", fixture.clientId}});
    const qint64 euro = data.exec(QStringLiteral("INSERT INTO Валюты (Валюта, Код, Курс) VALUES ('EUR', 'EUR', 91)"));
    const qint64 order = data.exec(
        QStringLiteral("INSERT INTO Заявки (Клиент_ID, Маршрут, Груз, Автомобиль_ID, Валюта_ID, ЦенаПеревозки) "
                       "VALUES (:c, 'Москва — Берлин', 'Станки', :v, :cur, 1500)"),
        {{"c", fixture.clientId}, {"v", fixture.vehicleId}, {"cur", euro}});
    ClosingDocumentRepository closing(data.db());
    QCOMPARE(*closing.firmOfOrder(order), firm);
    const auto loaded = closing.load(order, firm, QDate(2026, 4, 1));
    QVERIFY(loaded && loaded->has_value());
    const ClosingData& d = **loaded;
    QCOMPARE(d.seller.inn, QStringLiteral("7801234564"));
    QCOMPARE(d.buyer.inn, QStringLiteral("7707083893"));
    QCOMPARE(d.order.client, QString::fromUtf8(test::OrderFixture::kClient));
    QCOMPARE(d.plate, QStringLiteral("А123ВС 78"));
    QVERIFY(d.international);
    QCOMPARE(vatRateText(d.vatRate), QStringLiteral("0%"));
    QCOMPARE(d.order.freightRate, 1500_money);
    QVERIFY(!closing.load(order + 100, firm, QDate(2026, 4, 1))->has_value());
  }
};

VH_TEST_MAIN(TestClosingDocuments)
#include "tst_closingdocuments.moc"
