#include "core/debts/creditcheck.h"
#include "core/order/orderdata.h"
#include "core/order/paymentterms.h"
#include "support/testmain.h"

using namespace vh;

Q_DECLARE_METATYPE(TermEvent)
using Standing = QList<PartyStanding>;
Q_DECLARE_METATYPE(Standing)
using MaybeMoney = std::optional<Money>;
Q_DECLARE_METATYPE(MaybeMoney)

namespace {

// 13 December 2026 is a Sunday.
const QDate kFriday(2026, 12, 11);
const QDateTime kNow(QDate(2026, 12, 15), QTime(10, 0));

PartyStanding standing(const char* currency, double rate, Money debt, Money overdue = {}, int overdueOrders = 0,
                       QDateTime oldestDue = {}) {
  PartyStanding s;
  s.currency = QString::fromUtf8(currency);
  s.rate = rate;
  s.debt = debt;
  s.overdue = overdue;
  s.overdueOrders = overdueOrders;
  s.oldestDue = oldestDue;
  return s;
}

} // namespace

class TestPaymentTerms : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // When a payment falls due, by the kind of days, the event and its date.
  void dueMoment_data() {
    QTest::addColumn<int>("days");
    QTest::addColumn<bool>("banking");
    QTest::addColumn<TermEvent>("event");
    QTest::addColumn<QDateTime>("unloading");
    QTest::addColumn<QDate>("invoice");
    QTest::addColumn<QDate>("originals");
    QTest::addColumn<QDateTime>("due");
    const QDateTime unloading(kFriday, QTime(15, 30));
    const QDate wednesday = kFriday.addDays(-2);
    const QDate saturday = kFriday.addDays(1);
    const QDate sunday = kFriday.addDays(2);
    const QDate monday = kFriday.addDays(3);
    QTest::newRow("0 days from the unloading: the order's end")
        << 0 << false << TermEvent::Unloading << unloading << QDate() << QDate() << unloading;
    QTest::newRow("calendar days from the unloading keep its time")
        << 10 << false << TermEvent::Unloading << unloading << QDate() << QDate()
        << QDateTime(kFriday.addDays(10), QTime(15, 30));
    QTest::newRow("calendar days count the weekend")
        << 2 << false << TermEvent::Invoice << unloading << kFriday << QDate() << sunday.startOfDay();
    QTest::newRow("a banking day after a Friday is the Monday")
        << 1 << true << TermEvent::Invoice << unloading << kFriday << QDate() << monday.startOfDay();
    QTest::newRow("banking days from the unloading keep its time")
        << 1 << true << TermEvent::Unloading << unloading << QDate() << QDate() << QDateTime(monday, QTime(15, 30));
    QTest::newRow("five banking days are a week")
        << 5 << true << TermEvent::Invoice << unloading << wednesday << QDate() << wednesday.addDays(7).startOfDay();
    QTest::newRow("ten banking days over two weekends")
        << 10 << true << TermEvent::Originals << unloading << QDate() << monday << monday.addDays(14).startOfDay();
    QTest::newRow("a banking day after a Saturday")
        << 1 << true << TermEvent::Originals << unloading << QDate() << saturday << monday.startOfDay();
    QTest::newRow("no banking days from a Sunday: the day itself")
        << 0 << true << TermEvent::Originals << unloading << QDate() << sunday << sunday.startOfDay();
    QTest::newRow("banking days over the new year") << 3 << true << TermEvent::Invoice << unloading
                                                    << QDate(2026, 12, 31) << QDate() << QDate(2027, 1, 5).startOfDay();
    QTest::newRow("from the originals, not the invoice") << 5 << false << TermEvent::Originals << unloading << kFriday
                                                         << QDate(2026, 12, 20) << QDate(2026, 12, 25).startOfDay();
    QTest::newRow("no invoice yet") << 30 << false << TermEvent::Invoice << unloading << QDate() << kFriday
                                    << QDateTime();
    QTest::newRow("no originals yet") << 15 << true << TermEvent::Originals << unloading << kFriday << QDate()
                                      << QDateTime();
    QTest::newRow("no unloading date") << 0 << false << TermEvent::Unloading << QDateTime() << kFriday << kFriday
                                       << QDateTime();
  }
  void dueMoment() {
    QFETCH(int, days);
    QFETCH(bool, banking);
    QFETCH(TermEvent, event);
    QFETCH(QDateTime, unloading);
    QFETCH(QDate, invoice);
    QFETCH(QDate, originals);
    QFETCH(QDateTime, due);
    const PaymentTerms terms{days, banking, event};
    QCOMPARE(vh::dueMoment(terms, {unloading, invoice, originals}), due);

    // An order counts the client's from the originals delivered to him, the
    // carrier's from those received from him, each from its own invoice.
    OrderRecord order;
    order.end = unloading;
    setTerms(order, PaymentSide::Client, terms);
    setTerms(order, PaymentSide::Carrier, terms);
    QCOMPARE(termsOf(order, PaymentSide::Carrier), terms);
    order.clientInvoiceDate = invoice;
    order.originalsDelivered = originals;
    QCOMPARE(dueMomentOf(order, PaymentSide::Client), due);
    QCOMPARE(dueMomentOf(order, PaymentSide::Carrier), event == TermEvent::Unloading ? due : QDateTime());
    order.carrierInvoiceDate = invoice;
    order.originalsReceived = originals;
    QCOMPARE(dueMomentOf(order, PaymentSide::Carrier), due);
  }

  void termsText_data() {
    QTest::addColumn<int>("days");
    QTest::addColumn<bool>("banking");
    QTest::addColumn<TermEvent>("event");
    QTest::addColumn<QString>("text");
    QTest::newRow("default") << 0 << false << TermEvent::Unloading << "0 календарных дней от выгрузки";
    QTest::newRow("one") << 1 << true << TermEvent::Invoice << "1 банковский день от даты счета";
    QTest::newRow("few") << 3 << false << TermEvent::Originals << "3 календарных дня от получения оригиналов";
    QTest::newRow("eleven") << 11 << true << TermEvent::Originals << "11 банковских дней от получения оригиналов";
  }
  void termsText() {
    QFETCH(int, days);
    QFETCH(bool, banking);
    QFETCH(TermEvent, event);
    QFETCH(QString, text);
    QCOMPARE(vh::termsText({days, banking, event}), text);
  }

  // The warning before a new order of a client is saved.
  void creditWarning_data() {
    QTest::addColumn<Money>("limit");
    QTest::addColumn<Standing>("standing");
    QTest::addColumn<MaybeMoney>("newOrder");
    QTest::addColumn<QString>("text");
    const QString ask = QStringLiteral("\n\nВсе равно сохранить заказ?");
    QTest::newRow("no debts, no limit") << Money() << Standing{} << MaybeMoney(5000_money) << "";
    QTest::newRow("debts within the limit, none overdue")
        << 100000_money << Standing{standing("Рубль", 1, 40000_money), standing("Евро", 100, 500_money)}
        << MaybeMoney(10000_money) << "";
    QTest::newRow("exactly at the limit")
        << 50000_money << Standing{standing("Рубль", 1, 40000_money)} << MaybeMoney(10000_money) << "";
    QTest::newRow("the new order goes over the limit")
        << 50000_money << Standing{standing("Рубль", 1, 40000_money)} << MaybeMoney(10000.01_money)
        << "Клиент «ООО «Ромашка»»:\nдолг с этим заказом 50\u00A0000,01 руб. больше кредитного лимита 50\u00A0000,00 "
           "руб." +
               ask;
    QTest::newRow("a currency at its rate, one without")
        << 1000_money << Standing{standing("Евро", 100.5, 10_money), standing("Юань", 0, 7_money)} << MaybeMoney()
        << "Клиент «ООО «Ромашка»»:\nдолг с этим заказом 1\u00A0005,00 руб. больше кредитного лимита 1\u00A0000,00 "
           "руб. "
           "(без долга 7,00 Юань: курс неизвестен)" +
               ask;
    QTest::newRow("no limit, but overdue")
        << Money()
        << Standing{standing("Рубль", 1, 3000_money, 2000_money, 2, kNow.addDays(-12)),
                    standing("Евро", 100, 50_money, 50_money, 1, kNow.addDays(-3))}
        << MaybeMoney(10_money)
        << "Клиент «ООО «Ромашка»»:\nпросрочена оплата: 3 заказа на 2\u00A0000,00 Рубль, 50,00 Евро, до 12 дн." + ask;
    QTest::newRow("over the limit and overdue")
        << 1000_money << Standing{standing("Рубль", 1, 1500_money, 1500_money, 1, kNow.addDays(-1))}
        << MaybeMoney(0_money)
        << "Клиент «ООО «Ромашка»»:\nдолг с этим заказом 1\u00A0500,00 руб. больше кредитного лимита 1\u00A0000,00 "
           "руб.\n"
           "просрочена оплата: 1 заказ на 1\u00A0500,00 Рубль, до 1 дн." +
               ask;
  }
  void creditWarning() {
    QFETCH(Money, limit);
    QFETCH(Standing, standing);
    QFETCH(MaybeMoney, newOrder);
    QFETCH(QString, text);
    QCOMPARE(vh::creditWarning(QStringLiteral("ООО «Ромашка»"), limit, standing, newOrder, kNow), text);
  }
};

VH_TEST_MAIN(TestPaymentTerms)
#include "tst_paymentterms.moc"
