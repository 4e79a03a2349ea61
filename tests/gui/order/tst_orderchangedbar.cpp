#include "core/common/clock.h"
#include "core/db/statement.h"
#include "core/journal/journalwriter.h"
#include "core/order/orderrepository.h"
#include "gui/order/orderchangedbar.h"
#include "gui/order/ordereditor.h"
#include "support/fakes.h"
#include "support/orderfixture.h"
#include "support/scriptedrates.h"
#include "support/testdatabase.h"
#include "support/testmain.h"
#include "support/windowdriver.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace vh;

namespace {

// The editor open on a stored order while another workplace changes it.
struct Desk {
  test::TestSession session;
  test::OrderFixture fixture{session.data()};
  test::RecordingMessages messages;
  std::unique_ptr<Database> other = session.data().openAnother();
  std::unique_ptr<OrderEditor> form;
  qint64 colleague = 0;
  qint64 id = 0;

  Desk() {
    session.context().setRateSource(std::make_shared<test::ScriptedRates>());
    colleague = session.data().exec(
        QStringLiteral("INSERT INTO Пользователи (ФИО, Логин, Status_ID) VALUES ('Смирнов К. Л.', 'smirnov', 1)"));
    JournalWriter journal(session.db(), QStringLiteral("Administrator"));
    id = *OrderRepository(session.db()).insert(fixture.order(), session.data().adminId(), journal);
    form = std::make_unique<OrderEditor>(session.context());
    if (!form->loadOrder(id, OrderEditor::Opening::Edit))
      qFatal("the order does not load");
    form->show();
  }

  // Another workplace saves the order as user by; the register announces it.
  void savedElsewhere(const QString& route, qint64 by) {
    Statement q(*other, QStringLiteral("UPDATE Заявки SET Маршрут=:r, Изменил_ID=:by WHERE ID=:id"));
    q.bind(QStringLiteral("r"), route).bind(QStringLiteral("by"), by).bind(QStringLiteral("id"), id);
    q.exec();
    Q_EMIT session.context().orderEvents().changedElsewhere();
  }
  OrderChangedBar* bar() const { return form->changedBar(); }
  QLineEdit* route() const { return test::child<QLineEdit>(form.get(), "Route"); }
  QString stored() {
    return session.data().scalar(QStringLiteral("SELECT Маршрут FROM Заявки WHERE ID=:id"), {{"id", id}}).toString();
  }
};

} // namespace

class TestOrderChangedBar : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void cleanup() { Clock::reset(); }

  void tellsWhoChangedTheOrder() {
    Desk d;
    QVERIFY(!d.bar()->isVisible());
    d.savedElsewhere(QStringLiteral("Рига — Вильнюс"), d.colleague);
    QVERIFY(d.bar()->isVisible());
    const QString stamp =
        d.session.data().scalar(QStringLiteral("SELECT Изменено FROM Заявки WHERE ID=:id"), {{"id", d.id}}).toString();
    const QString moment =
        QDateTime::fromString(stamp, QStringLiteral("yyyy-MM-dd HH:mm:ss")).toString(QStringLiteral("HH:mm"));
    QVERIFY(!moment.isEmpty());
    QCOMPARE(d.bar()->text(), QStringLiteral("Заказ изменен пользователем Смирнов К. Л. в %1").arg(moment));
    QCOMPARE(test::child<QPushButton>(d.bar(), "ReloadOrderBtn")->text(), QStringLiteral("Обновить"));
    QCOMPARE(test::child<QPushButton>(d.bar(), "ContinueEditBtn")->text(), QStringLiteral("Продолжить"));
    // The same change is told once; another announcement without a change tells nothing.
    test::click(d.bar(), "ContinueEditBtn");
    QVERIFY(!d.bar()->isVisible());
    Q_EMIT d.session.context().orderEvents().changedElsewhere();
    QVERIFY(!d.bar()->isVisible());
    // Going on typing: the save is refused as before, and nothing is lost.
    d.route()->setText(QStringLiteral("Москва — Тверь"));
    test::click(d.form.get(), "OKBtn");
    QVERIFY(d.form->isVisible());
    QCOMPARE(d.stored(), QStringLiteral("Рига — Вильнюс"));
    QCOMPARE(d.route()->text(), QStringLiteral("Москва — Тверь"));
  }

  // "Обновить" loads the order as saved, after asking when something was typed.
  void reloadsAfterAsking_data() {
    QTest::addColumn<bool>("typed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("shown");
    QTest::newRow("nothing typed") << false << 0 << "Рига — Вильнюс";
    QTest::newRow("typed, yes") << true << int(QMessageBox::Yes) << "Рига — Вильнюс";
    QTest::newRow("typed, no") << true << int(QMessageBox::No) << "Москва — Тверь";
  }
  void reloadsAfterAsking() {
    QFETCH(bool, typed);
    QFETCH(int, answer);
    QFETCH(QString, shown);
    Desk d;
    if (typed)
      d.route()->setText(QStringLiteral("Москва — Тверь"));
    d.savedElsewhere(QStringLiteral("Рига — Вильнюс"), d.colleague);
    d.messages.answers = {QMessageBox::StandardButton(answer)};
    test::click(d.bar(), "ReloadOrderBtn");
    QCOMPARE(d.messages.shown.size(), typed ? 1 : 0);
    if (typed)
      QCOMPARE(d.messages.last().text,
               QStringLiteral("Загрузить заказ заново? Все, что вы изменили в нем, будет потеряно."));
    QCOMPARE(d.route()->text(), shown);
    QCOMPARE(d.bar()->isVisible(), typed && answer == QMessageBox::No);
    // Loaded anew, the order saves.
    if (shown == u"Рига — Вильнюс") {
      d.route()->setText(QStringLiteral("Рига — Каунас"));
      test::click(d.form.get(), "OKBtn");
      QCOMPARE(d.stored(), QStringLiteral("Рига — Каунас"));
    }
  }

  // The user's own change, made at another workplace, is not announced to him;
  // nor is any change to a new order being typed.
  void ownChangesAreNotAnnounced() {
    Desk d;
    d.savedElsewhere(QStringLiteral("Рига — Вильнюс"), d.session.data().adminId());
    QVERIFY(!d.bar()->isVisible());
    QVERIFY(d.form->prepareNewOrder());
    d.savedElsewhere(QStringLiteral("Рига — Тарту"), d.colleague);
    QVERIFY(!d.bar()->isVisible());
  }
};

VH_TEST_MAIN(TestOrderChangedBar)
#include "tst_orderchangedbar.moc"
