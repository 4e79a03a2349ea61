/*
 * Tests the register window's order commands: where each command sits (menu, toolbar, grid pop-up,
 * shortcut), how missing rights hide them, and what create, edit, payment, duplicate, delete and
 * properties do to the database and to the grid. Each test builds a Register, which inserts three
 * orders through OrderRepository and then loads a RegisterWindow over them. A test arms whenModal
 * before it triggers a command, because the command blocks inside the dialog's own event loop
 * until the dialog closes. Many checks compare the grid after a command with the grid after a full
 * refresh, and count model resets to show that nothing was read again.
 */
#include "core/journal/journalwriter.h"
#include "core/order/orderrepository.h"
#include "core/register/orderfilter.h"
#include "gui/common/comboutil.h"
#include "gui/order/ordereditor.h"
#include "gui/register/ordercommands.h"
#include "gui/register/registermodel.h"
#include "gui/register/registerview.h"
#include "gui/register/registerwindow.h"
#include "support/fakes.h"
#include "support/orderfixture.h"
#include "support/testdatabase.h"
#include "support/testmain.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolBar>

#include <functional>

using namespace vh;

namespace {

using Fixture = test::OrderFixture;

// Runs fn on the modal window once its event loop runs, then closes it if fn
// did not.
void whenModal(std::function<void(QDialog*)> fn) {
  // A zero-delay timer fires only once an event loop runs, and here that is the modal dialog's
  // loop. So whenModal must be called before the trigger that opens the dialog; if it is called
  // afterwards, the timer fires when no dialog is open.
  QTimer::singleShot(0, [fn] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) {
      // QFAIL only returns from this lambda, so the slot that triggered the command carries on,
      // and its own later checks report what is missing.
      QFAIL("no modal window");
      return;
    }
    fn(dialog);
    // Rejecting a dialog that fn left open ends its event loop, so the blocked trigger() returns
    // and the test cannot hang.
    if (dialog->isVisible())
      dialog->reject();
  });
}

struct Register {
  // The session member must stay declared before fixture, because fixture is built from
  // session.data() and members are initialised in the order they are declared.
  explicit Register(const QList<PermissionRow>& rights = {}) : session(false, rights), fixture(session.data()) {
    JournalWriter journal(session.db(), QStringLiteral("Administrator"));
    for (int i = 0; i < 3; ++i) {
      OrderInput order = fixture.order();
      // The routes run "Маршрут 1" to "Маршрут 3", so ids[i] holds route i+1. The "маршрут" filter
      // and the duplicate count later depend on these texts.
      order.route = QStringLiteral("Маршрут %1").arg(i + 1);
      // Orders are stored in insertion order, so a later SELECT Max(ID) can only return an order
      // added after this loop.
      ids.append(*OrderRepository(session.db()).insert(order, session.data().adminId(), journal));
    }
    // The window is created after the inserts, so its first load already lists all three orders.
    main = std::make_unique<RegisterWindow>(session.context(), ViewSettings());
    main->reloadRegister(false);
  }

  QAction* command(const char* name) const { return main->findChild<QAction*>(QLatin1String(name)); }
  // Everything the grid shows, row by row in its order: texts, colours and
  // the status panels.
  QStringList shown() const {
    QStringList out;
    const QAbstractItemModel* view = main->grid()->model();
    for (int row = 0; row < view->rowCount(); ++row) {
      QStringList cells;
      for (int column = 0; column < view->columnCount(); ++column) {
        const QModelIndex cell = view->index(row, column);
        cells << cell.data().toString() << cell.data(Qt::BackgroundRole).value<QBrush>().color().name()
              << cell.data(Qt::ForegroundRole).value<QBrush>().color().name();
      }
      out << cells.join(u'|');
    }
    for (int panel = 1; panel <= 4; ++panel)
      out << main->statusText(panel);
    return out;
  }
  // Selects the order's row, as a click on it does.
  void select(qint64 id) const { main->selectOrder(id); }

  test::TestSession session;
  Fixture fixture;
  test::RecordingMessages messages;
  QList<qint64> ids;
  // main is declared last, so it is destroyed first and never outlives the session it reads from.
  std::unique_ptr<RegisterWindow> main;
};

} // namespace

class TestOrderCommands : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void commandsTakeTheirPlaces() {
    Register r;
    QStringList menu;
    const auto orderMenu = r.main->findChild<QMenu*>(QStringLiteral("OrderSubBtn"));
    // Separators become "|" and the '&' accelerator marks are removed, so the list can be compared
    // with the plain captions.
    for (const QAction* action : orderMenu->actions())
      menu.append(action->isSeparator() ? QStringLiteral("|") : action->text().remove(u'&'));
    QCOMPARE(menu, (QStringList{"Создать...", "Редактировать", "Оплата", "Дублировать...", "Удалить", "Свойства", "|",
                                "Выход"}));
    QCOMPARE(r.command("OrderCreateBtn")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    QCOMPARE(r.command("OrderEditBtn")->shortcut(), QKeySequence(Qt::Key_F2));
    QCOMPARE(r.command("PaymentBtn")->shortcut(), QKeySequence(Qt::Key_F3));
    QCOMPARE(r.command("OrderDeleteBtn")->shortcut(), QKeySequence(Qt::Key_Delete));
    QCOMPARE(r.command("PropertiesBtn")->shortcut(), QKeySequence(Qt::Key_F4));
    QCOMPARE(r.command("OrderCreateBtn")->toolTip(), QStringLiteral("Создать"));
    QCOMPARE(r.command("DublicateBtn")->toolTip(), QStringLiteral("Дублировать"));
    const auto toolbar = r.main->findChild<QToolBar*>(QStringLiteral("ToolBar"))->actions();
    for (const char* name : {"OrderCreateBtn", "OrderEditBtn", "PaymentBtn", "DublicateBtn"})
      QVERIFY2(toolbar.contains(r.command(name)), name);
    const auto popup = r.main->findChild<QMenu*>(QStringLiteral("GridPopup"))->actions();
    for (const char* name : {"OrderEditBtn", "PaymentBtn", "DublicateBtn", "PropertiesBtn"})
      QVERIFY2(popup.contains(r.command(name)), name);
  }

  void rightsRemoveCommandsButDoubleClickStillEdits() {
    // With these three rights rows, create, edit, duplicate, delete and payment end up both hidden
    // and disabled, while Properties stays visible.
    Register r({{QStringLiteral("OrderEditor"), true, false},
                {QStringLiteral("OrderDelete"), true, false},
                {QStringLiteral("PaymentEditor"), true, false}});
    for (const char* name : {"OrderCreateBtn", "OrderEditBtn", "DublicateBtn", "OrderDeleteBtn", "PaymentBtn"}) {
      QVERIFY2(!r.command(name)->isVisible(), name);
      QVERIFY2(!r.command(name)->isEnabled(), name);
    }
    QVERIFY(!r.main->findChild<QToolBar*>(QStringLiteral("ToolBar"))->actions().contains(r.command("OrderEditBtn")));
    QVERIFY(r.command("PropertiesBtn")->isVisible());

    r.select(r.ids[1]);
    QString caption;
    qint64 opened = 0;
    whenModal([&](QDialog* dialog) {
      caption = dialog->windowTitle();
      opened = qobject_cast<OrderEditor*>(dialog)->orderId();
    });
    const QModelIndex cell = r.main->grid()->currentIndex();
    // Emitting doubleClicked directly runs the grid's double-click path with no action behind it.
    // This shows that editing still works through that path even though the edit command is gone.
    Q_EMIT r.main->grid()->doubleClicked(cell);
    QCOMPARE(caption, QStringLiteral("Заказ № %1").arg(r.ids[1]));
    QCOMPARE(opened, r.ids[1]);
  }

  void editAndPaymentOpenTheSelectedOrder_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("page");
    QTest::newRow("edit") << "OrderEditBtn"
                          << "OrderSheet";
    QTest::newRow("payment") << "PaymentBtn"
                             << "PaymentSheet";
  }
  void editAndPaymentOpenTheSelectedOrder() {
    QFETCH(QString, command);
    QFETCH(QString, page);
    Register r;
    r.select(r.ids[2]);
    QString caption, shownPage;
    qint64 opened = 0;
    whenModal([&](QDialog* dialog) {
      caption = dialog->windowTitle();
      // The tab page that is current when the dialog opens tells which command opened it:
      // OrderSheet for edit, PaymentSheet for payment.
      shownPage = dialog->findChild<QTabWidget*>(QStringLiteral("PageControl"))->currentWidget()->objectName();
      opened = qobject_cast<OrderEditor*>(dialog)->orderId();
      dialog->findChild<QLineEdit*>(QStringLiteral("Route"))->setText(QStringLiteral("Изменено"));
      dialog->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    });
    r.command(qPrintable(command))->trigger();
    QCOMPARE(caption, QStringLiteral("Заказ № %1").arg(r.ids[2]));
    QCOMPARE(shownPage, page);
    QCOMPARE(opened, r.ids[2]);
    QCOMPARE(r.session.data().scalar("SELECT Маршрут FROM Заявки WHERE ID=:id", {{"id", r.ids[2]}}).toString(),
             QStringLiteral("Изменено"));
    // The register shows the change and keeps the order selected.
    QCOMPARE(r.main->selectedOrder().value_or(0), r.ids[2]);
  }

  void createdOrderIsSelectedAfterTheReload() {
    Register r;
    r.select(r.ids[0]);
    whenModal([&](QDialog* dialog) {
      const auto choose = [dialog](const char* name, const QString& text) {
        // selectComboText reports whether the text was found. A missing fixture entry therefore
        // fails here and is not saved as an empty field.
        QVERIFY(selectComboText(dialog->findChild<QComboBox*>(QLatin1String(name)), text));
      };
      choose("ClientName", QString::fromUtf8(Fixture::kClient));
      choose("ClientFaceCombo", QString::fromUtf8(Fixture::kContactPerson));
      choose("AutoType", QString::fromUtf8(Fixture::kVehicleType));
      dialog->findChild<QLineEdit*>(QStringLiteral("Route"))->setText(QStringLiteral("Новый маршрут"));
      dialog->findChild<QLineEdit*>(QStringLiteral("FREIGHT"))->setText(QStringLiteral("Груз"));
      choose("WorkerName", QString::fromUtf8(Fixture::kCarrier));
      choose("AutoCombo", QString::fromUtf8(Fixture::kVehicle));
      choose("DriverCombo", QString::fromUtf8(Fixture::kDriver));
      choose("WorkerManagerCombo", QString::fromUtf8(Fixture::kManager));
      choose("OrderSourceCombo", QStringLiteral("Рекомендация"));
      choose("CurrencyType", QStringLiteral("Рубль"));
      choose("CashType", QStringLiteral("Наличный"));
      choose("Tarif", QString::fromUtf8(Fixture::kTariff));
      dialog->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    });
    r.command("OrderCreateBtn")->trigger();
    // All three fixture orders were inserted first, so Max(ID) is the order this editor saved.
    const qint64 created = r.session.data().scalar("SELECT Max(ID) FROM Заявки").toLongLong();
    QVERIFY(!r.ids.contains(created));
    QCOMPARE(r.main->registerModel()->rowCount(), 4);
    QCOMPARE(r.main->selectedOrder().value_or(0), created);
  }

  // After a save the grid shows what a full reload would, having read only
  // the saved order.
  void savedOrderShowsAsAReloadWould_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("filtered");
    QTest::addColumn<QString>("route");
    QTest::addColumn<int>("rows");
    // Rows expected after the save. Under the "маршрут" filter, "Маршрут копии" still matches, so
    // the copy stays visible and the grid has 4 rows. "Изменено" no longer matches, so the edited
    // order leaves the grid: 3 − 1 = 2.
    QTest::newRow("edit") << "OrderEditBtn" << false << "Изменено" << 3;
    QTest::newRow("payment") << "PaymentBtn" << false << "Изменено" << 3;
    QTest::newRow("duplicate") << "DublicateBtn" << false << "Копия" << 4;
    QTest::newRow("duplicate under the filter") << "DublicateBtn" << true << "Маршрут копии" << 4;
    QTest::newRow("edit out of the filter") << "OrderEditBtn" << true << "Изменено" << 2;
  }
  void savedOrderShowsAsAReloadWould() {
    QFETCH(QString, command);
    QFETCH(bool, filtered);
    QFETCH(QString, route);
    QFETCH(int, rows);
    Register r;
    // Coloured by their author: the saved row's colour must follow.
    r.session.data().exec("UPDATE Пользователи SET Цвет='clRed'");
    OrderFilter filter;
    filter.routeKeyword = QStringLiteral("маршрут");
    r.main->setFilter(registerConditions(filter));
    r.main->setFilterOn(filtered);
    r.main->refresh();
    // Sorted by a click: a reload gives the statement's order back.
    Q_EMIT r.main->grid()->horizontalHeader()->sectionClicked(RegisterModel::ColRoute);
    r.select(r.ids[1]);
    QSignalSpy resets(r.main->registerModel(), &QAbstractItemModel::modelReset);
    whenModal([&](QDialog* dialog) {
      dialog->findChild<QLineEdit*>(QStringLiteral("Route"))->setText(route);
      dialog->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    });
    r.command(qPrintable(command))->trigger();
    // A count of zero means the saved order was merged into the model without a reset.
    QCOMPARE(resets.count(), 0);
    QCOMPARE(r.main->registerModel()->rowCount(), rows);
    const QStringList afterSave = r.shown();
    const std::optional<qint64> selected = r.main->selectedOrder();
    // This full read is the reference. The grid left after the save, including its sort order and
    // its selection, must match it exactly.
    r.main->refresh();
    QCOMPARE(afterSave, r.shown());
    QCOMPARE(r.main->selectedOrder(), selected);
  }

  // A cancelled editor leaves the grid as it was: nothing is read again, the
  // selection stays, a change made meanwhile elsewhere waits for "Обновить".
  void cancelReadsNothing_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("create") << "OrderCreateBtn";
    QTest::newRow("edit") << "OrderEditBtn";
    QTest::newRow("duplicate") << "DublicateBtn";
  }
  void cancelReadsNothing() {
    QFETCH(QString, command);
    Register r;
    r.select(r.ids[1]);
    const QStringList before = r.shown();
    // The change to ids[2] is made directly in the database, and the register is told nothing
    // about it. Because before is compared unchanged, any re-read of the register after the cancel
    // would make this test fail.
    r.session.data().exec("UPDATE Заявки SET Маршрут='Другой пользователь' WHERE ID=:id", {{"id", r.ids[2]}});
    QSignalSpy resets(r.main->registerModel(), &QAbstractItemModel::modelReset);
    whenModal([](QDialog* dialog) { dialog->findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click(); });
    r.command(qPrintable(command))->trigger();
    QCOMPARE(resets.count(), 0);
    QCOMPARE(r.shown(), before);
    QCOMPARE(r.main->selectedOrder().value_or(0), r.ids[1]);
  }

  void duplicateAddsANewOrder() {
    Register r;
    r.select(r.ids[0]);
    QString caption;
    whenModal([&](QDialog* dialog) {
      caption = dialog->windowTitle();
      dialog->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    });
    r.command("DublicateBtn")->trigger();
    QCOMPARE(caption, QStringLiteral("Дублирование заказа № %1").arg(r.ids[0]));
    // Two rows with 'Маршрут 1' means the original is still there and its copy was stored beside
    // it.
    QCOMPARE(r.session.data().count("Заявки", "Маршрут='Маршрут 1'"), 2);
    const qint64 copy = r.session.data().scalar("SELECT Max(ID) FROM Заявки").toLongLong();
    QCOMPARE(r.main->selectedOrder().value_or(0), copy);
  }

  void noSelectionOpensNothing() {
    Register r;
    r.main->grid()->setCurrentIndex({});
    r.command("OrderEditBtn")->trigger();
    // Only edit produces a message here. Delete and properties with nothing selected add no second
    // message, and all three orders remain.
    QCOMPARE(r.messages.texts(), QStringList{QStringLiteral("Выберите заказ в списке.")});
    r.command("OrderDeleteBtn")->trigger();
    r.command("PropertiesBtn")->trigger();
    QCOMPARE(r.messages.shown.size(), 1);
    QCOMPARE(r.session.data().count("Заявки"), 3);
  }

  void deleteAsksAndRemovesOrderWithChildren() {
    Register r;
    r.select(r.ids[1]);
    // Answers are used in queue order. This first No must leave both the database and the grid
    // unchanged.
    r.messages.answers.enqueue(QMessageBox::No);
    r.command("OrderDeleteBtn")->trigger();
    QCOMPARE(r.messages.last().text, QStringLiteral("Вы действительно хотите удалить Заказ?"));
    QCOMPARE(r.messages.last().caption, QStringLiteral("Подтверждение удаления"));
    QCOMPARE(r.session.data().count("Заявки"), 3);
    QCOMPARE(r.main->registerModel()->rowCount(), 3);

    r.messages.answers.enqueue(QMessageBox::Yes);
    r.command("OrderDeleteBtn")->trigger();
    QCOMPARE(r.session.data().count("Заявки", "ID=:id", {{"id", r.ids[1]}}), 0);
    // Deleting the order also removes its rows in Расходные, and the newest Протокол entry records
    // the deletion by order number.
    QCOMPARE(r.session.data().count("Расходные", "Заявка_ID=:id", {{"id", r.ids[1]}}), 0);
    QCOMPARE(r.main->registerModel()->rowCount(), 2);
    QCOMPARE(r.main->registerModel()->rowOfId(r.ids[1]), -1);
    QCOMPARE(r.session.data().scalar("SELECT Действие FROM Протокол ORDER BY ID DESC LIMIT 1").toString(),
             QStringLiteral("Удаление заказа № %1").arg(r.ids[1]));
  }

  // Archived meanwhile (by another user), while still listed here.
  void propertiesShowTheOrder() {
    Register r;
    r.select(r.ids[0]);
    // Done=True makes the dialog show the status "Архивный". The creation time is stored as an ISO
    // string and must appear as "01.03.2026 10:15:00".
    r.session.data().exec("UPDATE Заявки SET Создано='2026-03-01 10:15:00', Done=True WHERE ID=:id",
                          {{"id", r.ids[0]}});
    QMap<QString, QString> fields;
    QString focused;
    whenModal([&](QDialog* dialog) {
      QCOMPARE(dialog->windowTitle(), QStringLiteral("Свойства заказа"));
      for (const char* name : {"ID", "DateTimeEdit", "UserName", "Status"})
        fields.insert(QLatin1String(name), dialog->findChild<QLineEdit*>(QLatin1String(name))->text());
      focused = dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString();
      dialog->findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
    });
    r.command("PropertiesBtn")->trigger();
    QCOMPARE(fields.value("ID"), QString::number(r.ids[0]));
    QCOMPARE(fields.value("DateTimeEdit"), QStringLiteral("01.03.2026 10:15:00"));
    QCOMPARE(fields.value("UserName"), QStringLiteral("Administrator"));
    QCOMPARE(fields.value("Status"), QStringLiteral("Архивный"));
    // The dialog opens with the focus on CancelBtn, so pressing Enter straight away closes it
    // without any other action.
    QCOMPARE(focused, QStringLiteral("CancelBtn"));
  }
};

VH_TEST_MAIN(TestOrderCommands)
#include "tst_ordercommands.moc"
