#include "core/bank/bankexchange.h"
#include "core/bank/paymentmatching.h"
#include "core/bank/paymentorders.h"
#include "support/testmain.h"

#include <QStringEncoder>

using namespace vh;

namespace {

const QString kOurAccount = QStringLiteral("40702810900000012345");
const QString kRomashkaInn = QStringLiteral("7701234567");
const QString kVektorInn = QStringLiteral("7809876543");
const QString kCarrierInn = QStringLiteral("5003001122");

// A statement of our account as a bank writes it, one document per entry of
// lines; the header and the account's section come first.
QString statement(const QStringList& documents, const QString& encoding = QStringLiteral("Windows")) {
  QString text = QStringLiteral("1CClientBankExchange\r\nВерсияФормата=1.03\r\nКодировка=%1\r\nОтправитель=Банк\r\n"
                                "Получатель=\r\nДатаСоздания=16.03.2026\r\nДатаНачала=10.03.2026\r\n"
                                "ДатаКонца=16.03.2026\r\nРасчСчет=%2\r\nСекцияРасчСчет\r\nДатаНачала=10.03.2026\r\n"
                                "ДатаКонца=16.03.2026\r\nРасчСчет=%2\r\nНачальныйОстаток=1000.00\r\n"
                                "ВсегоПоступило=5000.50\r\nВсегоСписано=900.00\r\nКонечныйОстаток=5100.50\r\n"
                                "КонецРасчСчет\r\n")
                     .arg(encoding, kOurAccount);
  for (const QString& d : documents)
    text += QStringLiteral("СекцияДокумент=Платежное поручение\r\n") + d + QStringLiteral("КонецДокумента\r\n");
  return text + QStringLiteral("КонецФайла\r\n");
}

// An incoming payment of a client, or (payer = us) an outgoing one.
QString payment(const QString& number, const QString& amount, const QString& payerInn, const QString& purpose,
                bool outgoing = false) {
  const QString other = QStringLiteral("4070281000000000%1").arg(payerInn.right(4));
  return QStringLiteral("Номер=%1\r\nДата=12.03.2026\r\nСумма=%2\r\nПлательщикСчет=%3\r\nПлательщикИНН=%4\r\n"
                        "Плательщик1=Плательщик\r\nПолучательСчет=%5\r\nПолучательИНН=%6\r\nПолучатель1=Получатель\r\n"
                        "ДатаПоступило=12.03.2026\r\nДатаСписано=12.03.2026\r\nНазначениеПлатежа=%7\r\n")
      .arg(number, amount, outgoing ? kOurAccount : other, outgoing ? QStringLiteral("7700000001") : payerInn,
           outgoing ? other : kOurAccount, outgoing ? payerInn : QStringLiteral("7700000001"), purpose);
}

QByteArray encoded(const QString& text, const char* codec) {
  QStringEncoder encoder(codec);
  return encoder.encode(text);
}

// Ромашка owes on orders 101 (1000), 102 (500) and 103 (2500, invoice
// "С-77"); Вектор on 201 (750); we owe the carrier on 301 (900).
QList<OpenDebt> debts() {
  return {{101, PaymentSide::Client, 1, kRomashkaInn, 1000_money, {}},
          {102, PaymentSide::Client, 1, kRomashkaInn, 500_money, {}},
          {103, PaymentSide::Client, 1, kRomashkaInn, 2500_money, {QStringLiteral("С-77")}},
          {201, PaymentSide::Client, 2, kVektorInn, 750_money, {}},
          {301, PaymentSide::Carrier, 7, kCarrierInn, 900_money, {}}};
}

QString orders(const PaymentMatch& m) {
  QStringList out;
  for (const MatchedOrder& o : m.orders)
    out.append(QStringLiteral("%1:%2").arg(o.orderId).arg(o.amount.toPlainString()));
  return out.join(u' ');
}

} // namespace

class TestBankExchange : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // The same statement in either encoding: each payment's proposal.
  void statementIsMatched_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QString text = statement({
        payment("11", "1500.00", kRomashkaInn, "Оплата по заказам № 101, 102 за перевозку"),
        payment("12", "1000.00", kRomashkaInn, "Оплата по счету С-77 от 01.03.2026, в т.ч. НДС 166.67"),
        payment("13", "750.00", kVektorInn, "Оплата за транспортные услуги"),
        payment("14", "5000.50", QStringLiteral("7700009999"), "Возврат займа"),
        payment("15", "900.00", kCarrierInn, "Оплата по заявке 301", true),
        payment("16", "2000.00", QStringLiteral("7700009999"), "Оплата заказа № 103"),
    });
    QTest::newRow("Windows-1251") << encoded(text, "windows-1251");
    QTest::newRow("DOS") << encoded(
        QString(text).replace(QStringLiteral("Кодировка=Windows"), QStringLiteral("Кодировка=DOS")), "IBM866");
  }
  void statementIsMatched() {
    QFETCH(QByteArray, bytes);
    const Result<BankFile> file = readBankExchange(bytes);
    VH_VERIFY_OK(file);
    QCOMPARE(file->version, QStringLiteral("1.03"));
    QCOMPARE(file->accounts, QStringList{kOurAccount});
    QCOMPARE(file->sections.size(), 1);
    QCOMPARE(file->sections.first().incoming, 5000.50_money);
    QCOMPARE(file->sections.first().closing, 5100.50_money);
    QCOMPARE(file->documents.size(), 6);
    const BankDocument& first = file->documents.first();
    QCOMPARE(first.line, 19);
    QCOMPARE(first.kind, QStringLiteral("Платежное поручение"));
    QCOMPARE(first.number, QStringLiteral("11"));
    QCOMPARE(first.date, QDate(2026, 3, 12));
    QCOMPARE(first.amount, 1500_money);
    QCOMPARE(first.payerInn, kRomashkaInn);
    QCOMPARE(first.receiverAccount, kOurAccount);
    QCOMPARE(first.received, QDate(2026, 3, 12));
    QCOMPARE(first.purpose, QStringLiteral("Оплата по заказам № 101, 102 за перевозку"));

    PaymentMatcher matcher({kOurAccount}, debts(), {});
    const QList<PaymentMatch> matches = matcher.match(*file);
    QCOMPARE(matches.size(), 6);
    // Two orders named, the party by its ИНН, the amount their sum.
    QCOMPARE(matches[0].confidence, MatchConfidence::Exact);
    QCOMPARE(matches[0].partyId, 1);
    QCOMPARE(orders(matches[0]), QStringLiteral("101:1000,00 102:500,00"));
    // An invoice named, paid in part.
    QCOMPARE(matches[1].confidence, MatchConfidence::ByNumber);
    QCOMPARE(orders(matches[1]), QStringLiteral("103:1000,00"));
    QVERIFY(matches[1].unallocated.isZero());
    // No number: the party's debt of the same amount.
    QCOMPARE(matches[2].confidence, MatchConfidence::ByAmount);
    QCOMPARE(orders(matches[2]), QStringLiteral("201:750,00"));
    // Nobody known: nothing proposed.
    QCOMPARE(matches[3].confidence, MatchConfidence::None);
    QCOMPARE(matches[3].partyId, 0);
    QVERIFY(matches[3].orders.isEmpty());
    QCOMPARE(matches[3].unallocated, 5000.50_money);
    // Paid by us to the carrier.
    QCOMPARE(matches[4].direction, PaymentMatch::Direction::Outgoing);
    QCOMPARE(matches[4].side(), PaymentSide::Carrier);
    QCOMPARE(matches[4].confidence, MatchConfidence::Exact);
    QCOMPARE(orders(matches[4]), QStringLiteral("301:900,00"));
    // An unknown payer naming an order: by number, and the rest of the
    // order's debt after the earlier payment in the file; the excess stays.
    QCOMPARE(matches[5].confidence, MatchConfidence::ByNumber);
    QCOMPARE(matches[5].partyId, 1);
    QCOMPARE(orders(matches[5]), QStringLiteral("103:1500,00"));
    QCOMPARE(matches[5].unallocated, 500_money);

    // The same statement again, its payments stored meanwhile: nothing new.
    QList<KnownPayment> known;
    for (const PaymentMatch& m : matches)
      known.append(m.key);
    PaymentMatcher again({kOurAccount}, debts(), known);
    for (const PaymentMatch& m : again.match(*file)) {
      QVERIFY(m.duplicate);
      QVERIFY(m.orders.isEmpty());
    }
    // Within one file, a line repeated is a duplicate too.
    BankFile twice = *file;
    twice.documents.append(file->documents.first());
    PaymentMatcher once({kOurAccount}, debts(), {});
    QVERIFY(once.match(twice).last().duplicate);
  }

  // A file that is not a statement, or is broken, is refused naming the line.
  void brokenFileIsRefused_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    const QString good = statement({payment("11", "100.00", kRomashkaInn, "Оплата")});
    const auto win = [](const QString& text) { return encoded(text, "windows-1251"); };
    QTest::newRow("not a statement") << QByteArray("Date;Amount\r\n01.03.2026;100\r\n")
                                     << QStringLiteral("Файл не является выпиской банка: его первая строка "
                                                       "«Date;Amount», а не «1CClientBankExchange».");
    QTest::newRow("unknown encoding")
        << win(QString(good).replace(QStringLiteral("Кодировка=Windows"), QStringLiteral("Кодировка=KOI8")))
        << QStringLiteral("Строка 3: неизвестная кодировка «KOI8» (ожидается Windows или DOS).");
    QTest::newRow("unknown version")
        << win(QString(good).replace(QStringLiteral("ВерсияФормата=1.03"), QStringLiteral("ВерсияФормата=2.00")))
        << QStringLiteral("Строка 2: версия формата «2.00» не поддерживается (ожидается 1.02 или 1.03).");
    QTest::newRow("a line without =")
        << win(QString(good).replace(QStringLiteral("Номер=11\r\n"), QStringLiteral("Номер 11\r\n")))
        << QStringLiteral("Строка 20: «Номер 11» не является реквизитом вида «Имя=Значение».");
    QTest::newRow("an amount with a comma")
        << win(QString(good).replace(QStringLiteral("Сумма=100.00"), QStringLiteral("Сумма=100,00")))
        << QStringLiteral("Строка 22: сумма «100,00» в реквизите Сумма не является числом с десятичной точкой.");
    QTest::newRow("a date that is none")
        << win(QString(good).replace(QStringLiteral("Дата=12.03.2026"), QStringLiteral("Дата=31.02.2026")))
        << QStringLiteral("Строка 21: дата «31.02.2026» в реквизите Дата не в формате дд.мм.гггг.");
    QTest::newRow("a document left open")
        << win(QString(good).replace(QStringLiteral("КонецДокумента\r\n"), QString()))
        << QStringLiteral("Строка 32: файл кончается, а секция, начатая в строке 19, не закрыта.");
    QTest::newRow("cut short") << win(good.left(good.indexOf(QStringLiteral("КонецФайла"))))
                               << QStringLiteral("Файл оборван: после строки 33 нет строки «КонецФайла».");
  }
  void brokenFileIsRefused() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const Result<BankFile> file = readBankExchange(bytes);
    QVERIFY(!file);
    QCOMPARE(file.error().text, message);
  }

  void numbersInPurpose_data() {
    QTest::addColumn<QString>("purpose");
    QTest::addColumn<QStringList>("numbers");
    QTest::newRow("one order") << "Оплата заказа № 1201" << QStringList{"1201"};
    QTest::newRow("a list") << "По заказам №12, 13 и 15 за перевозку" << QStringList{"12", "13", "15"};
    QTest::newRow("an invoice with a date and an amount")
        << "Оплата по счету 45 от 01.03.2026 сумма 1200.00, НДС 200.00" << QStringList{"45"};
    QTest::newRow("a request and an invoice") << "Оплата по заявке N 7 и счету С-77" << QStringList{"7", "С-77"};
    QTest::newRow("no marker") << "Оплата 1500 за перевозку 2026 года" << QStringList{};
  }
  void numbersInPurpose() {
    QFETCH(QString, purpose);
    QFETCH(QStringList, numbers);
    QCOMPARE(vh::numbersInPurpose(purpose), numbers);
  }

  // Payment orders to carriers are read back by the same reader, field by
  // field as the format lays a payment order out.
  void paymentOrdersReadBack() {
    const BankRequisites firm{QStringLiteral("ООО «Верхолм»"), QStringLiteral("7700000001"),
                              QStringLiteral("770001001"),     kOurAccount,
                              QStringLiteral("ПАО «Банк»"),    QStringLiteral("г. Москва"),
                              QStringLiteral("044525000"),     QStringLiteral("30101810400000000225")};
    CarrierPayment p;
    p.carrier = {QStringLiteral("ООО «Трансавто»"),  kCarrierInn,
                 QStringLiteral("500301001"),        QStringLiteral("40702810100000000777"),
                 QStringLiteral("АО «Другой банк»"), QStringLiteral("г. Химки"),
                 QStringLiteral("044525999"),        QStringLiteral("30101810100000000999")};
    p.amount = 120000_money;
    p.orders = {301, 302};
    p.documents = {{QStringLiteral("УПД"), QStringLiteral("15"), QDate(2026, 3, 1), 120000_money, 20}};
    CarrierPayment untaxed = p;
    untaxed.amount = 900.5_money;
    untaxed.orders = {303};
    untaxed.documents = {{QStringLiteral("Акт"), QStringLiteral("9"), QDate(), 900.5_money, kNoVat}};

    const QByteArray bytes = writeBankExchange(paymentOrdersFile(firm, {p, untaxed}, 41, QDate(2026, 3, 16)));
    QVERIFY(bytes.contains(encoded(QStringLiteral("Кодировка=Windows"), "windows-1251")));
    const Result<BankFile> read = readBankExchange(bytes);
    VH_VERIFY_OK(read);
    QCOMPARE(read->accounts, QStringList{kOurAccount});
    QCOMPARE(read->documents.size(), 2);
    const BankDocument& d = read->documents.first();
    QCOMPARE(d.kind, QStringLiteral("Платежное поручение"));
    QCOMPARE(d.number, QStringLiteral("41"));
    QCOMPARE(d.date, QDate(2026, 3, 16));
    QCOMPARE(d.amount, 120000_money);
    const QList<QPair<QString, QString>> expected = {
        {"Номер", "41"},
        {"Дата", "16.03.2026"},
        {"Сумма", "120000.00"},
        {"ПлательщикСчет", kOurAccount},
        {"Плательщик", "ИНН 7700000001 ООО «Верхолм»"},
        {"ПлательщикИНН", "7700000001"},
        {"ПлательщикКПП", "770001001"},
        {"Плательщик1", "ООО «Верхолм»"},
        {"ПлательщикРасчСчет", kOurAccount},
        {"ПлательщикБанк1", "ПАО «Банк»"},
        {"ПлательщикБанк2", "г. Москва"},
        {"ПлательщикБИК", "044525000"},
        {"ПлательщикКорсчет", "30101810400000000225"},
        {"ПолучательСчет", "40702810100000000777"},
        {"Получатель", "ИНН 5003001122 ООО «Трансавто»"},
        {"ПолучательИНН", kCarrierInn},
        {"ПолучательКПП", "500301001"},
        {"Получатель1", "ООО «Трансавто»"},
        {"ПолучательРасчСчет", "40702810100000000777"},
        {"ПолучательБанк1", "АО «Другой банк»"},
        {"ПолучательБанк2", "г. Химки"},
        {"ПолучательБИК", "044525999"},
        {"ПолучательКорсчет", "30101810100000000999"},
        {"ВидПлатежа", ""},
        {"ВидОплаты", "01"},
        {"Очередность", "5"},
        {"НазначениеПлатежа", "Оплата по заказам № 301, 302 за транспортные услуги по УПД № 15 от 01.03.2026. "
                              "В т.ч. НДС 20% — 20000.00 руб."},
    };
    QCOMPARE(d.fields, expected);
    QCOMPARE(read->documents.last().purpose,
             QStringLiteral("Оплата по заказу № 303 за транспортные услуги по Акт № 9. НДС не облагается."));
    QCOMPARE(read->documents.last().amount, 900.5_money);

    // Read back as our statement, the payment finds its orders.
    PaymentMatcher matcher({kOurAccount}, debts(), {});
    const PaymentMatch m = matcher.match(read->documents.first(), 0);
    QCOMPARE(m.direction, PaymentMatch::Direction::Outgoing);
    QCOMPARE(m.confidence, MatchConfidence::ByNumber);
    QCOMPARE(orders(m), QStringLiteral("301:900,00"));
  }
};

VH_TEST_MAIN(TestBankExchange)
#include "tst_bankexchange.moc"
