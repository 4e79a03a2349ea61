#include "core/common/clock.h"
#include "core/journal/journalwriter.h"
#include "core/order/orderrepository.h"
#include "gui/debts/debtgroupmodel.h"
#include "gui/debts/debtordermodel.h"
#include "gui/debts/debtpage.h"
#include "gui/debts/debtswindow.h"
#include "gui/register/ordercommands.h"
#include "gui/register/registerwindow.h"
#include "support/documentreader.h"
#include "support/fakes.h"
#include "support/orderfixture.h"
#include "support/scriptedrates.h"
#include "support/testdatabase.h"
#include "support/testmain.h"
#include "support/windowdriver.h"

#include <QAction>
#include <QCheckBox>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>

using namespace vh;
using namespace vh::test;

namespace {

const QDateTime kNow(QDate(2026, 3, 20), QTime(12, 0));
using Fixture = OrderFixture;

// Three orders ended on 4 March: Ромашка owes 1150 roubles on the first and
// 150 on the second (paid short), Вектор 1150 euros on the third; the
// forwarder owes its carrier 900 roubles on the first.
struct Debts {
  explicit Debts(const QList<PermissionRow>& rights = {}) : session(false, rights), fixture(session.data()) {
    Clock::setNow([] { return kNow; });
    JournalWriter journal(session.db(), QStringLiteral("Administrator"));
    const auto add = [&](const std::function<void(OrderInput&)>& change) {
      OrderInput order = fixture.order();
      change(order);
      ids.append(*OrderRepository(session.db()).insert(order, session.data().adminId(), journal));
    };
    add([](OrderInput&) {});
    add([](OrderInput& o) {
      o.route = QStringLiteral("Москва — Варшава");
      o.clientPaid = true;
      o.clientSum = 1000_money;
      o.carrierPaid = true;
    });
    add([this](OrderInput& o) {
      o.clientId = fixture.otherClientId;
      o.contactPersonId = session.data()
                              .scalar("SELECT ID FROM Заказчики WHERE Клиент_ID=:c", {{"c", fixture.otherClientId}})
                              .toLongLong();
      o.currencyId = session.data().scalar("SELECT ID FROM Валюты WHERE Код='EUR'").toLongLong();
      o.carrierPaid = true;
    });
    main = std::make_unique<RegisterWindow>(session.context(), ViewSettings());
    main->reloadRegister(false);
  }
  ~Debts() { Clock::reset(); }

  std::unique_ptr<DebtsWindow> open() {
    auto window = std::make_unique<DebtsWindow>(
        session.context(), [this](qint64 id) { main->orderCommands().openPayment(id); }, main.get());
    window->show();
    return window;
  }

  TestSession session;
  Fixture fixture;
  RecordingMessages messages;
  QList<qint64> ids;
  std::unique_ptr<RegisterWindow> main;
};

QStringList rowTexts(const QAbstractItemModel* model) {
  QStringList rows;
  const int count = model->columnCount();
  for (int r = 0; r < model->rowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < count; ++c)
      cells.append(model->index(r, c).data().toString());
    rows.append(cells.join(u'|'));
  }
  return rows;
}

void doubleClickRow(QTableView* view, int row) {
  const QRect cell = view->visualRect(view->model()->index(row, 0));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
}

} // namespace

class TestDebtsWindow : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void commandFollowsTheRight() {
    {
      Debts d;
      auto* command = d.main->findChild<QAction*>(QStringLiteral("DebtsBtn"));
      QVERIFY(command);
      QCOMPARE(command->text().remove(u'&'), QStringLiteral("Задолженность..."));
      QCOMPARE(command->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
      QVERIFY(d.main->findChild<QMenu*>(QStringLiteral("ReportSubBtn"))->actions().contains(command));
      QVERIFY(command->isVisible() && command->isEnabled());
      NextModal shown([](QDialog* dialog) { dialog->reject(); });
      command->trigger();
      QCOMPARE(shown.dialogName(), QStringLiteral("TDebtsForm"));
    }
    {
      Debts d({{QStringLiteral("DebtsBtn"), true, false}});
      auto* command = d.main->findChild<QAction*>(QStringLiteral("DebtsBtn"));
      QVERIFY(!command->isVisible());
      QVERIFY(!command->isEnabled());
    }
  }

  void pagesShowDebtsByPartyCurrencyAndAge() {
    Debts d;
    auto window = d.open();
    QCOMPARE(window->objectName(), QStringLiteral("TDebtsForm"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Задолженность"));
    auto* tabs = child<QTabWidget>(window.get(), "DebtPages");
    QCOMPARE(tabs->tabText(0), QStringLiteral("Клиенты"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Исполнители"));

    auto* clients = child<QTableView>(window.get(), "ClientDebts");
    QCOMPARE(rowTexts(clients->model()), (QStringList{"ООО «Ромашка»|Рубль|2|1\u00A0300,00||1\u00A0300,00|||",
                                                      "АО «Вектор»|Евро|1|1\u00A0150,00||1\u00A0150,00|||"}));
    QCOMPARE(clients->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("0–30 дн."));
    // The totals stay in sight under the rows, one per currency.
    QCOMPARE(
        rowTexts(child<QTableView>(window.get(), "ClientDebtTotals")->model()),
        (QStringList{"Итого|Евро|1|1\u00A0150,00||1\u00A0150,00|||", "Итого|Рубль|2|1\u00A0300,00||1\u00A0300,00|||"}));
    // The carriers' page is read once it is shown.
    auto* carriers = child<QTableView>(window.get(), "WorkerDebts");
    QCOMPARE(carriers->model()->rowCount(), 0);
    tabs->setCurrentIndex(1);
    QCOMPARE(carriers->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Исполнитель"));
    QCOMPARE(rowTexts(carriers->model()), QStringList{"ООО «Трансавто»|Рубль|1|900,00||900,00|||"});
    QCOMPARE(rowTexts(child<QTableView>(window.get(), "WorkerDebtTotals")->model()),
             QStringList{"Итого|Рубль|1|900,00||900,00|||"});

    // The orders of the selected row, with their due dates (the default
    // term: the end) and the days they are overdue.
    auto* orders = child<QTableView>(window.get(), "ClientDebtOrders");
    QCOMPARE(rowTexts(orders->model()),
             (QStringList{QStringLiteral("%1|04.03.2026|Москва — Берлин|1\u00A0150,00|04.03.2026|16").arg(d.ids[0]),
                          QStringLiteral("%1|04.03.2026|Москва — Варшава|150,00|04.03.2026|16").arg(d.ids[1])}));
    QCOMPARE(orders->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Срок оплаты"));
    QCOMPARE(orders->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Просрочено, дн."));
    clients->selectRow(1);
    QCOMPARE(rowTexts(orders->model()),
             QStringList{QStringLiteral("%1|04.03.2026|Москва — Берлин|1\u00A0150,00|04.03.2026|16").arg(d.ids[2])});
    QCOMPARE(child<QLabel>(window.get(), "ClientDebtOrdersCaption")->text(),
             QStringLiteral("Заказы: АО «Вектор», Евро"));

    // Roubles convert at once; a currency without a rate stays as it is, with a note.
    QCOMPARE(child<QLabel>(window.get(), "WorkerDebtsTotal")->text(),
             QStringLiteral("Итого по курсу на 20.03.2026: 900,00 руб."));
    QVERIFY(child<QLabel>(window.get(), "ClientDebtsTotal")
                ->text()
                .startsWith(QStringLiteral("Итого по курсу на 20.03.2026: 1\u00A0300,00 руб. + 1\u00A0150,00 Евро\n")));
  }

  // At login the panel "Документы и оплаты" shows what is due, by kind; a
  // line opens its order, and what was settled there leaves the panel.
  void remindersPanelAtLogin() {
    Debts d;
    auto* panel = d.main->findChild<QDockWidget*>(QStringLiteral("RemindersPanel"));
    QVERIFY(panel);
    QVERIFY(panel->isVisibleTo(d.main.get()));
    QCOMPARE(panel->windowTitle(), QStringLiteral("Документы и оплаты"));
    auto* list = child<QTreeWidget>(d.main.get(), "ReminderList");
    const auto groups = [list] {
      QStringList out;
      for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (!list->topLevelItem(i)->isHidden())
          out.append(list->topLevelItem(i)->text(0));
      }
      return out;
    };
    QCOMPARE(groups(), (QStringList{"Не получены оригиналы от исполнителей: 3", "Просрочена оплата клиентами: 3",
                                    "Оплатить исполнителям на этой неделе: 1"}));
    QTreeWidgetItem* originals = list->topLevelItem(0)->child(0);
    QCOMPARE(originals->text(0),
             QStringLiteral("Заказ № %1: оригиналы от ООО «Трансавто» не получены, выгрузка 04.03.2026 (16 дн. назад)")
                 .arg(d.ids[0]));
    QCOMPARE(list->topLevelItem(1)->child(0)->text(0),
             QStringLiteral("Заказ № %1: ООО «Ромашка», срок оплаты 04.03.2026, просрочено 16 дн., долг 1\u00A0150,00 "
                            "Рубль")
                 .arg(d.ids[0]));
    QCOMPARE(list->topLevelItem(2)->child(0)->text(0),
             QStringLiteral("Заказ № %1: ООО «Трансавто», срок оплаты 04.03.2026 (просрочено 16 дн.), к оплате 900,00 "
                            "Рубль")
                 .arg(d.ids[0]));

    qint64 opened = 0;
    NextModal editor([&](QDialog* dialog) {
      opened = qobject_cast<OrderEditor*>(dialog)->orderId();
      child<QCheckBox>(dialog, "OriginalsReceived")->click();
      click(dialog, "OKBtn");
    });
    Q_EMIT list->itemActivated(originals, 0);
    QCOMPARE(opened, d.ids[0]);
    QVERIFY(!editor.leftOpen());
    QCOMPARE(groups().first(), QStringLiteral("Не получены оригиналы от исполнителей: 2"));
    // A group's title opens nothing.
    Q_EMIT list->itemActivated(list->topLevelItem(0), 0);
  }

  // A double click opens the order on its payment page, as the payment
  // command does; the window shows the change once the editor closed.
  void doubleClickOpensThePayment() {
    Debts d;
    auto window = d.open();
    auto* orders = child<QTableView>(window.get(), "ClientDebtOrders");
    QString page;
    qint64 opened = 0;
    NextModal editor([&](QDialog* dialog) {
      page = dialog->findChild<QTabWidget*>(QStringLiteral("PageControl"))->currentWidget()->objectName();
      opened = qobject_cast<OrderEditor*>(dialog)->orderId();
      child<QCheckBox>(dialog, "ClientPayment")->click();
      click(dialog, "OKBtn");
    });
    doubleClickRow(orders, 0);
    QCOMPARE(editor.dialogName(), QStringLiteral("TTransOrderForm"));
    QCOMPARE(page, QStringLiteral("PaymentSheet"));
    QCOMPARE(opened, d.ids[0]);
    QVERIFY(!editor.leftOpen());
    QVERIFY(d.session.data().scalar("SELECT ОплатаКлиента FROM Заявки WHERE ID=:id", {{"id", d.ids[0]}}).toBool());
    // Paid in full now: Ромашка owes only what the second order fell short of.
    auto* clients = child<QTableView>(window.get(), "ClientDebts");
    QCOMPARE(clients->model()->index(1, 0).data().toString(), QStringLiteral("ООО «Ромашка»"));
    QCOMPARE(clients->model()->index(1, 3).data().toString(), QStringLiteral("150,00"));

    // Enter opens the current order too.
    orders->setFocus();
    orders->setCurrentIndex(orders->model()->index(0, 0));
    NextModal again([](QDialog* dialog) { dialog->reject(); });
    QTest::keyClick(orders, Qt::Key_Return);
    QCOMPARE(again.dialogName(), QStringLiteral("TTransOrderForm"));
  }

  void withoutThePaymentRightOrdersDoNotOpen() {
    Debts d({{QStringLiteral("PaymentEditor"), true, false}});
    auto window = d.open();
    NextModal editor([](QDialog* dialog) { dialog->reject(); });
    auto* orders = child<QTableView>(window.get(), "ClientDebtOrders");
    doubleClickRow(orders, 0);
    QTest::keyClick(orders, Qt::Key_Return);
    QTest::qWait(50);
    QVERIFY(editor.dialogName().isEmpty());
  }

  // Roubles count at once; the euros wait for their rate, asked in the
  // background and kept for the next time.
  void totalsInRoublesAtTodaysRates() {
    Debts d;
    auto rates = std::make_shared<ScriptedRates>();
    rates->answer = DailyRate{1005, 10, 100.5, QStringLiteral("Евро")};
    d.session.context().setRateSource(rates);
    auto window = d.open();
    auto* total = child<QLabel>(window.get(), "ClientDebtsTotal");
    QCOMPARE(total->text(), QStringLiteral("Итого по курсу на 20.03.2026: 1\u00A0300,00 руб. + 1\u00A0150,00 Евро\n"
                                           "Курс на 20.03.2026 запрашивается: Евро."));
    const QString converted = QStringLiteral("Итого по курсу на 20.03.2026: 116\u00A0875,00 руб.");
    QTRY_COMPARE(total->text(), converted);
    QCOMPARE(rates->asked, (QList<std::pair<QString, QDate>>{{QStringLiteral("EUR"), kNow.date()}}));
    QCOMPARE(d.session.data().scalar("SELECT Курс FROM Валюты WHERE Код='EUR'").toDouble(), 100.5);

    // The rate kept for today serves the next opening without asking.
    window.reset();
    auto again = d.open();
    QCOMPARE(child<QLabel>(again.get(), "ClientDebtsTotal")->text(), converted);
    QCOMPARE(rates->asked.size(), 1);
  }

  void aRateThatCannotBeHadIsNamed() {
    Debts d;
    d.session.context().setRateSource(std::make_shared<ScriptedRates>());
    auto window = d.open();
    QTRY_COMPARE(child<QLabel>(window.get(), "ClientDebtsTotal")->text(),
                 QStringLiteral("Итого по курсу на 20.03.2026: 1\u00A0300,00 руб. + 1\u00A0150,00 Евро\n"
                                "Курс на 20.03.2026 получить не удалось: Евро. Эти суммы оставлены в своей валюте."));
  }

  void exportWritesThePageAndOpensIt() {
    Debts d;
    RecordingDesktop desktop;
    auto window = d.open();
    child<QTabWidget>(window.get(), "DebtPages")->setCurrentIndex(1);
    click(window.get(), "ExportBtn");
    QCOMPARE(desktop.opened.size(), 1);
    const QString path = desktop.opened.first().toLocalFile();
    QVERIFY2(path.endsWith(QStringLiteral("/Отчеты/Задолженность_исполнителям_2026-03-20_12-00-00.xlsx")),
             qPrintable(path));
    const XlsxReader sheet(path);
    QCOMPARE(sheet.text("A1"), QStringLiteral("Задолженность перед исполнителями на 20.03.2026"));
    QCOMPARE(sheet.text("A4"), QString::fromUtf8(Fixture::kCarrier));
    QCOMPARE(sheet.number("D4"), 900.0);
    QCOMPARE(sheet.text("A5"), QStringLiteral("Итого"));
    QCOMPARE(sheet.text("A7"), QStringLiteral("Итого по курсу на 20.03.2026: 900,00 руб."));
    QCOMPARE(lastAction(d.session.data()), QStringLiteral("Выгрузка задолженности перед исполнителями"));
  }
};

VH_TEST_MAIN(TestDebtsWindow)
#include "tst_debtswindow.moc"
