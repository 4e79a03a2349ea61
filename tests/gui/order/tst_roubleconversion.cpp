#include "core/common/clock.h"
#include "core/rates/cbrratesource.h"
#include "gui/common/comboutil.h"
#include "gui/order/ordereditor.h"
#include "support/fakes.h"
#include "support/httpserver.h"
#include "support/orderfixture.h"
#include "support/testdatabase.h"
#include "support/testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace vh;
using test::HttpServer;
using namespace std::chrono_literals;

// The rouble amounts of the payment page, converted at a rate asked of a
// loopback rate server that answers late or never: the window never waits.
namespace {

const QDateTime kNow(QDate(2026, 3, 2), QTime(9, 41, 27));
const QDate kEarlier(2026, 2, 27);

QString target(const QDate& date) {
  return QStringLiteral("/scripts/XML_daily.asp?date_req=") + date.toString(u"dd/MM/yyyy");
}

// A daily document quoting the tenge per 100 units.
HttpServer::Response tengeAt(const char* value, std::chrono::milliseconds delay) {
  HttpServer::Response response;
  response.body = QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ValCurs><Valute><CharCode>KZT</CharCode>"
                             "<Nominal>100</Nominal><Value>") +
                  value + "</Value></Valute></ValCurs>";
  response.headers = {{"Content-Type", "application/xml"}};
  response.delay = delay;
  return response;
}

struct Editor {
  explicit Editor(const HttpServer& server) : fixture(session.data()) {
    session.data().exec("INSERT INTO Валюты (Валюта, Код, Язык) VALUES ('Тенге', 'KZT', 'kzt.lng')");
    session.context().setRateSource(std::make_shared<CbrRateSource>(server.url(), CbrRateSource::kMaxTimeout));
    form = std::make_unique<OrderEditor>(session.context());
    if (!form->prepareNewOrder())
      qFatal("the editor is not prepared");
    selectComboText(form->findChild<QComboBox*>(QStringLiteral("CurrencyType")), QStringLiteral("Тенге"));
    money("WayPrice")->setValue(1000000);
  }

  QDoubleSpinBox* money(const char* name) const { return form->findChild<QDoubleSpinBox*>(QLatin1String(name)); }
  QDoubleSpinBox* roubles() const { return money("ClientRUBSumm"); }
  QLabel* status() const { return form->findChild<QLabel*>(QStringLiteral("ClientRateStatus")); }
  bool asking() const { return !status()->isHidden(); }
  void markPaid() const { form->findChild<QCheckBox*>(QStringLiteral("ClientPayment"))->setChecked(true); }
  void recalculate() const { form->findChild<QPushButton*>(QStringLiteral("CalcBtn1"))->click(); }
  void setPaymentDate(const QDate& date) const {
    form->findChild<QDateEdit*>(QStringLiteral("ClientPaymentDate"))->setDate(date);
  }
  // Types the rouble amount of the first payment, as the user does in its cell.
  void typeRoubles(const QString& text) const {
    form->findChild<QTableWidget*>(QStringLiteral("ClientPayments"))->item(0, 3)->setText(text);
  }
  // "rate date", or nothing while the rate has no date.
  QVariant storedRate() {
    const QVariant rate = session.data().scalar("SELECT Курс FROM Валюты WHERE Код='KZT'");
    const QVariant updated = session.data().scalar("SELECT Обновлено FROM Валюты WHERE Код='KZT'");
    if (rate.isNull() || updated.isNull())
      return {};
    return QStringLiteral("%1 %2").arg(rate.toDouble()).arg(updated.toString());
  }

  test::TestSession session;
  test::OrderFixture fixture;
  test::RecordingMessages messages;
  std::unique_ptr<OrderEditor> form;
};

} // namespace

class TestRoubleConversion : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void initTestCase() { qputenv("no_proxy", "127.0.0.1,localhost"); }
  void init() {
    Clock::setNow([] { return kNow; });
  }
  void cleanup() { Clock::reset(); }

  // The rate is asked while the window goes on: it shows that it asks, takes
  // what is typed, and fills the roubles, per unit and unrounded, when the
  // answer comes.
  void lateAnswerFillsTheRoubles() {
    HttpServer server;
    server.serve(target(kNow.date()), tengeAt("15,3210", 400ms));
    Editor e(server);
    e.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(e.form.get()));

    e.markPaid();
    QVERIFY(e.asking());
    QCOMPARE(e.status()->text(), QStringLiteral("Запрашивается курс на 02.03.2026…"));
    QCOMPARE(e.roubles()->value(), 0.0);
    QVERIFY(!e.form->grab().isNull());
    auto* route = e.form->findChild<QLineEdit*>(QStringLiteral("Route"));
    QTest::keyClicks(route, QStringLiteral("Moskva"));
    QCOMPARE(route->text(), QStringLiteral("Moskva"));

    QTRY_VERIFY(!e.asking());
    QCOMPARE(e.roubles()->value(), 153210.0);
    QCOMPARE(e.money("Profit")->value(), 153210.0);
    QCOMPARE(e.storedRate().toString(), QStringLiteral("0.15321 2026-03-02 00:00:00"));
    QVERIFY(e.messages.shown.isEmpty());

    // The same day again needs no server.
    e.roubles()->setValue(0);
    e.recalculate();
    QVERIFY(!e.asking());
    QCOMPARE(e.roubles()->value(), 153210.0);
    QCOMPARE(server.requests().size(), 1);
  }

  // What the user typed while the rate was asked stays; the rate itself is kept.
  void typedAmountIsKept() {
    HttpServer server;
    server.serve(target(kNow.date()), tengeAt("15,3210", 400ms));
    Editor e(server);
    e.markPaid();
    QVERIFY(e.asking());
    e.typeRoubles(QStringLiteral("150000"));
    QCOMPARE(e.roubles()->value(), 150000.0);
    QTRY_VERIFY(!e.asking());
    QCOMPARE(e.roubles()->value(), 150000.0);
    QCOMPARE(e.storedRate().toString(), QStringLiteral("0.15321 2026-03-02 00:00:00"));
    QVERIFY(e.messages.shown.isEmpty());
  }

  // Asking for another date supersedes the question still open: its late
  // answer is dropped, whatever it says.
  void newerQuestionSupersedesTheOlder() {
    HttpServer server;
    server.serve(target(kNow.date()), tengeAt("99,0000", 600ms));
    server.serve(target(kEarlier), tengeAt("15,3210", 0ms));
    Editor e(server);
    e.markPaid();
    QVERIFY(e.asking());
    e.setPaymentDate(kEarlier);
    e.recalculate();
    QTRY_VERIFY(!e.asking());
    QCOMPARE(e.roubles()->value(), 153210.0);
    QTest::qWait(900); // past the first answer
    QCOMPARE(e.roubles()->value(), 153210.0);
    QCOMPARE(e.storedRate().toString(), QStringLiteral("0.15321 2026-02-27 00:00:00"));
    QVERIFY(e.messages.shown.isEmpty());
    // The first question may have been stopped before it reached the server.
    QCOMPARE(server.requests().last().target, target(kEarlier));
  }

  // Closing the window or unticking the payment abandons the question: a late
  // answer writes nowhere, shows nothing and stores nothing.
  void abandonedQuestionLeavesNoTrace_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("window cancelled") << "cancel";
    QTest::newRow("window destroyed") << "destroy";
    QTest::newRow("payment unticked") << "untick";
  }
  void abandonedQuestionLeavesNoTrace() {
    QFETCH(QString, how);
    HttpServer server;
    server.serve(target(kNow.date()), tengeAt("15,3210", 300ms));
    Editor e(server);
    e.form->show();
    e.markPaid();
    QVERIFY(e.asking());
    QTRY_COMPARE(server.requests().size(), 1);
    if (how == u"cancel") {
      // The paid mark is a change: the window asks, and is told not to save it.
      e.messages.answers = {QMessageBox::No};
      e.form->findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
      QCOMPARE(e.messages.texts(), QStringList{QStringLiteral("Сохранить изменения в заказе?")});
      e.messages.clear();
    } else if (how == u"destroy")
      e.form.reset();
    else {
      // Unmarked, the payment goes, once the user agrees.
      e.form->findChild<QCheckBox*>(QStringLiteral("ClientPayment"))->setChecked(false);
      QCOMPARE(e.messages.texts(), QStringList{QStringLiteral("Удалить все платежи клиента по этому заказу?")});
      e.messages.clear();
    }
    if (e.form)
      QVERIFY(!e.asking());
    QTest::qWait(700);
    QVERIFY(e.messages.shown.isEmpty());
    if (e.form)
      QCOMPARE(e.roubles()->value(), 0.0);
    QCOMPARE(e.storedRate().toString(), QString());
  }

  // A server that takes the question and never answers: the window goes on
  // as if nothing were asked, and the user types the amount himself.
  void silentServerDoesNotHoldTheWindow() {
    HttpServer server;
    server.serveAll({200, {}, {}, true});
    Editor e(server);
    e.form->show();
    e.markPaid();
    QTRY_COMPARE(server.requests().size(), 1);
    QTest::qWait(300);
    QVERIFY(e.asking());
    QVERIFY(e.messages.shown.isEmpty());
    e.typeRoubles(QStringLiteral("150000"));
    QCOMPARE(e.roubles()->value(), 150000.0);
    QCOMPARE(e.money("Profit")->value(), 150000.0);
  }
};

VH_TEST_MAIN(TestRoubleConversion)
#include "tst_roubleconversion.moc"
