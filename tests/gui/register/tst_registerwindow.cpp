/*
 * Checks the order register window against a seeded test database. Each test builds a
 * RegisterFixture, adds orders through its order helper, constructs a RegisterWindow from the
 * session context and a ViewSettings, and calls reloadRegister before reading the grid. The grid
 * is read through the view's proxy model with cell and column, so the results follow the current
 * sort order. The tests cover cell texts and colours, status bar texts, selection across reloads
 * and order events, header sorting and find. They also cover the column menu, autosizing, width
 * persistence, saving view settings on close, and closing when those settings cannot be written.
 */
#include "core/db/statement.h"
#include "gui/register/finddialog.h"
#include "gui/register/registermodel.h"
#include "gui/register/registerview.h"
#include "gui/register/registerwindow.h"
#include "support/fakes.h"
#include "support/testdatabase.h"
#include "support/testmain.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QRegularExpression>

using namespace vh;

namespace {

// A small register: three authors (one coloured), one client, one carrier with two drivers.
struct RegisterFixture {
  // Declared before data, so the session is constructed first and data can bind to the database it
  // owns.
  test::TestSession session;
  test::TestDatabase& data = session.data();
  // These hold the values exec returns for the inserts, which the tests use as row ids in orders
  // and deletes.
  qint64 painter = 0;
  qint64 driverA = 0;
  qint64 driverB = 0;

  RegisterFixture() {
    // The colour 'clRed' is what fillsTheRegister expects to come back as a red row background for
    // this author's orders.
    painter = data.exec(QStringLiteral("INSERT INTO Пользователи (ФИО, Логин, Status_ID, Цвет) "
                                       "VALUES ('Петрова А. С.', 'petrova', 1, 'clRed')"));
    // order() hard-codes 1 for the client, customer, vehicle type, carrier and car references, so
    // these rows are expected to be the first in their tables.
    data.exec(QStringLiteral("INSERT INTO Клиенты (Организация) VALUES ('ООО «Ромашка»')"));
    data.exec(QStringLiteral("INSERT INTO Заказчики (Клиент_ID, ФИО) VALUES (1, 'Иванов И. И.')"));
    data.exec(QStringLiteral("INSERT INTO Исполнители (Исполнитель) VALUES ('ООО «Трансавто»')"));
    data.exec(QStringLiteral("INSERT INTO Авто (Исполнитель_ID, Марка, Номер, ТипТС_ID) VALUES (1, 'Volvo FH', "
                             "'А123ВС 78', 1)"));
    // Two drivers on the same car let a test delete one (driverB) while orders on the other stay
    // intact.
    driverA = data.exec(QStringLiteral("INSERT INTO Водители (Авто_ID, Водитель) VALUES (1, 'Сидоров')"));
    driverB = data.exec(QStringLiteral("INSERT INTO Водители (Авто_ID, Водитель) VALUES (1, 'Кузнецов')"));
  }

  // Inserts one order and returns exec's result as its id. The order ends two days after start,
  // and the default start is the time fillsTheRegister reads back in ColStart. The profit is fixed
  // at 12.5, and СуммаКлиентаРуб gets the same value as clientSum. done=true marks an order the
  // register does not count as active.
  qint64 order(const QString& route, double sum, double clientSum, qint64 creator, qint64 driver, bool done = false,
               const QDateTime& start = QDateTime(QDate(2026, 12, 1), QTime(8, 30))) {
    return data.exec(QStringLiteral("INSERT INTO Заявки (Creator_ID, НачалоЗаказа, ОкончаниеЗаказа, Клиент_ID, "
                                    "Заказчик_ID, ТипТС_ID, Исполнитель_ID, Автомобиль_ID, Водитель_ID, Валюта_ID, "
                                    "Тариф_ID, Маршрут, Сумма, СуммаКлиента, СуммаКлиентаРуб, Прибыль, Done) VALUES "
                                    "(:c, :s, :e, 1, 1, 1, 1, 1, :d, 1, 1, :r, :sum, :cs, :cs, 12.5, :done)"),
                     {{"c", creator},
                      {"s", start},
                      {"e", start.addDays(2)},
                      {"d", driver},
                      {"r", route},
                      {"sum", sum},
                      {"cs", clientSum},
                      {"done", done}});
  }
};

// Scans the proxy rows linearly, matching the id against the text in column 0. It returns an
// invalid index when no row matches, whose data() is an empty QVariant.
QModelIndex cell(RegisterWindow& main, qint64 id, int column) {
  auto* proxy = main.grid()->model();
  for (int row = 0; row < proxy->rowCount(); ++row) {
    if (proxy->index(row, 0).data().toString() == QString::number(id))
      return proxy->index(row, column);
  }
  return {};
}

// Collects the displayed texts in the proxy's current row order, so comparisons also check sorting
// and removals.
QStringList column(RegisterWindow& main, int column) {
  QStringList out;
  auto* proxy = main.grid()->model();
  for (int row = 0; row < proxy->rowCount(); ++row)
    out.append(proxy->index(row, column).data().toString());
  return out;
}

} // namespace

class TestRegisterWindow : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // Four orders are created: red (client 1000 under sum 1200), covered (1200 equals 1200), orphan
  // (client 800 over sum 500, with a driver deleted below) and a done one.
  void fillsTheRegister() {
    RegisterFixture f;
    const qint64 admin = f.data.adminId();
    const qint64 red = f.order(QStringLiteral("Москва — Рига"), 1200, 1000, f.painter, f.driverA);
    const qint64 covered = f.order(QStringLiteral("Минск — Варшава"), 1200, 1200, admin, f.driverB);
    const qint64 orphan = f.order(QStringLiteral("Рига — Таллин"), 500, 800, admin, f.driverB);
    f.order(QStringLiteral("Архив"), 100, 100, admin, f.driverA, true);
    // A deleted driver must not hide the order.
    f.data.exec(QStringLiteral("DELETE FROM Водители WHERE ID=:id"), {{"id", f.driverB}});

    RegisterWindow main(f.session.context(), ViewSettings());
    main.reloadRegister(false);
    // Three rows: the done order is left out, and the orphan stays although its driver is gone.
    QCOMPARE(main.grid()->model()->rowCount(), 3);
    QCOMPARE(main.statusText(1), QStringLiteral("Всего активных заказов: 3"));
    // Twenty columns exist (see columnMenuShowsAndHidesColumns), and the margin column starts
    // hidden, leaving 19.
    QCOMPARE(main.statusText(2), QStringLiteral("Видимых полей: 19"));
    QCOMPARE(main.statusText(3), QStringLiteral("Фильтр не задан"));
    // The fifth status field shows the logged-in user, here the session's administrator.
    QCOMPARE(main.statusText(5), QStringLiteral("Administrator"));

    QCOMPARE(cell(main, red, RegisterModel::ColStart).data().toString(), QStringLiteral("01.12. — 08:30"));
    // 1200 shows without decimals, while the profit 12.5 shows with a comma as decimal separator.
    QCOMPARE(cell(main, red, RegisterModel::ColSum).data().toString(), QStringLiteral("1200"));
    QCOMPARE(cell(main, red, RegisterModel::ColProfit).data().toString(), QStringLiteral("12,5"));
    QCOMPARE(cell(main, red, RegisterModel::ColPlate).data().toString(), QStringLiteral("А123ВС 78"));
    // The deleted driver leaves the cell empty rather than removing the row.
    QCOMPARE(cell(main, orphan, RegisterModel::ColDriver).data().toString(), QString());
    QCOMPARE(cell(main, orphan, RegisterModel::ColRoute).data().toString(), QStringLiteral("Рига — Таллин"));

    // The author's colour paints the whole row; the uncovered amount is red.
    QCOMPARE(cell(main, red, RegisterModel::ColRoute).data(Qt::BackgroundRole).value<QBrush>().color(),
             QColor(Qt::red));
    // Orders by the administrator carry no colour, so no background is set at all.
    QVERIFY(!cell(main, covered, RegisterModel::ColRoute).data(Qt::BackgroundRole).isValid());
    // red's client amount 1000 is below its sum of 1200, so the rouble cell turns red.
    QCOMPARE(cell(main, red, RegisterModel::ColClientRub).data(Qt::ForegroundRole).value<QBrush>().color(),
             QColor(Qt::red));
    // Equal amounts (1200 and 1200) and a client amount above the sum (800 over 500) both leave
    // the foreground unset.
    QVERIFY(!cell(main, covered, RegisterModel::ColClientRub).data(Qt::ForegroundRole).isValid());
    QVERIFY(!cell(main, orphan, RegisterModel::ColClientRub).data(Qt::ForegroundRole).isValid());
  }

  // With no orders, nothing can be selected, so selectedOrder returns an empty optional.
  void emptyRegister() {
    RegisterFixture f;
    RegisterWindow main(f.session.context(), ViewSettings());
    main.reloadRegister(false);
    QCOMPARE(main.grid()->model()->rowCount(), 0);
    QCOMPARE(main.statusText(1), QStringLiteral("Всего активных заказов: 0"));
    QVERIFY(!main.selectedOrder());
  }

  // The selection follows the order id, not the row: deleting the first order moves third from row
  // 2 to row 1.
  void keepsTheSelectedOrderAcrossReloads() {
    RegisterFixture f;
    const qint64 first = f.order(QStringLiteral("A"), 1, 1, f.painter, f.driverA);
    f.order(QStringLiteral("B"), 1, 1, f.painter, f.driverA);
    const qint64 third = f.order(QStringLiteral("C"), 1, 1, f.painter, f.driverA);
    RegisterWindow main(f.session.context(), ViewSettings());
    main.reloadRegister(false);
    main.selectOrder(third);
    QCOMPARE(main.grid()->currentIndex().row(), 2);
    f.data.exec(QStringLiteral("DELETE FROM Заявки WHERE ID=:id"), {{"id", first}});
    main.refresh();
    QCOMPARE(main.selectedOrder(), std::optional<qint64>(third));
    QCOMPARE(main.grid()->currentIndex().row(), 1);
    QCOMPARE(main.selectedOrders(), QList<qint64>{third});
    // The fourth status field counts selected rows.
    QCOMPARE(main.statusText(4), QStringLiteral("Выделено: 1"));
  }

  // The register follows what the order events announce, whoever stored or
  // deleted the order: a new order selected, a changed one in place, a
  // deleted one gone, everything afresh when the directories changed.
  void followsTheOrderEvents() {
    RegisterFixture f;
    const qint64 first = f.order(QStringLiteral("A"), 1, 1, f.painter, f.driverA);
    const qint64 second = f.order(QStringLiteral("B"), 1, 1, f.painter, f.driverA);
    RegisterWindow main(f.session.context(), ViewSettings());
    main.reloadRegister(false);
    main.selectOrder(first);
    OrderEvents& events = f.session.context().orderEvents();

    // The row is inserted before the event, as a save would do; the true flag marks it as new.
    const qint64 added = f.order(QStringLiteral("C"), 1, 1, f.painter, f.driverA);
    // A new order is appended, becomes the selection and raises the active count to 3.
    Q_EMIT events.orderSaved(added, true);
    QCOMPARE(column(main, RegisterModel::ColRoute), (QStringList{"A", "B", "C"}));
    QCOMPARE(main.selectedOrder(), std::optional<qint64>(added));
    QCOMPARE(main.statusText(1), QStringLiteral("Всего активных заказов: 3"));

    f.data.exec(QStringLiteral("UPDATE Заявки SET Маршрут='B2' WHERE ID=:id"), {{"id", second}});
    // With false, the existing row is updated in place and the selection stays on the added order.
    Q_EMIT events.orderSaved(second, false);
    QCOMPARE(column(main, RegisterModel::ColRoute), (QStringList{"A", "B2", "C"}));
    QCOMPARE(main.selectedOrder(), std::optional<qint64>(added));

    main.selectOrder(second);
    f.data.exec(QStringLiteral("DELETE FROM Заявки WHERE ID=:id"), {{"id", second}});
    // The removed row was the selected one, so the selection count drops to 0.
    Q_EMIT events.orderRemoved(second);
    QCOMPARE(column(main, RegisterModel::ColRoute), (QStringList{"A", "C"}));
    QCOMPARE(main.statusText(4), QStringLiteral("Выделено: 0"));

    f.data.exec(QStringLiteral("UPDATE Водители SET Водитель='Смирнов' WHERE ID=:id"), {{"id", f.driverA}});
    // A directory change reloads every row, so the renamed driver appears in both remaining
    // orders.
    Q_EMIT events.directoriesChanged();
    QCOMPARE(column(main, RegisterModel::ColDriver), (QStringList{"Смирнов", "Смирнов"}));
  }

  // Clicking one header three times cycles through ascending, descending and unsorted. The third
  // click brings back insertion order Б, В, А.
  void sortsByHeaderClicksInThreeSteps() {
    RegisterFixture f;
    f.order(QStringLiteral("Б"), 30, 0, f.painter, f.driverA);
    f.order(QStringLiteral("В"), 200, 0, f.painter, f.driverA);
    f.order(QStringLiteral("А"), 1000, 0, f.painter, f.driverA);
    RegisterWindow main(f.session.context(), ViewSettings());
    main.reloadRegister(false);
    QHeaderView* header = main.grid()->horizontalHeader();
    // Clicks 5 pixels inside the section's left edge at mid-height, away from the resize handle on
    // its right edge.
    const auto clickHeader = [&](int logical) {
      QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                        QPoint(header->sectionViewportPosition(logical) + 5, header->height() / 2));
    };
    // Header positions come from the shown header's geometry, so the window is exposed before any
    // click.
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    clickHeader(RegisterModel::ColSum);
    // A text sort would give 1000, 200, 30, so this order shows the amounts compare as numbers.
    QCOMPARE(column(main, RegisterModel::ColSum), (QStringList{"30", "200", "1000"})); // numbers, not texts
    clickHeader(RegisterModel::ColSum);
    QCOMPARE(column(main, RegisterModel::ColSum), (QStringList{"1000", "200", "30"}));
    clickHeader(RegisterModel::ColSum);
    QCOMPARE(column(main, RegisterModel::ColRoute), (QStringList{"Б", "В", "А"}));
    clickHeader(RegisterModel::ColRoute);
    QCOMPARE(column(main, RegisterModel::ColRoute), (QStringList{"А", "Б", "В"}));
  }

  // The FindRequest fields are text, match case, whole cell and forward, as the exact request and
  // request.forward show. The search starts from the current selection.
  void findsCellsAndReportsTheEnd() {
    RegisterFixture f;
    const qint64 a = f.order(QStringLiteral("Москва — Рига"), 1, 1, f.painter, f.driverA);
    f.order(QStringLiteral("Минск — Варшава"), 1, 1, f.painter, f.driverA);
    const qint64 c = f.order(QStringLiteral("рига"), 1, 1, f.painter, f.driverA);
    // Collects the messages the window shows, read back through texts(), last() and shown.
    test::RecordingMessages messages;
    RegisterWindow main(f.session.context(), ViewSettings());
    main.reloadRegister(false);

    FindRequest request{QStringLiteral("Рига"), false, false, true};
    QVERIFY(main.findNext(request));
    QCOMPARE(main.selectedOrder(), std::optional<qint64>(a));
    QVERIFY(main.findNext(request)); // letter case ignored
    QCOMPARE(main.selectedOrder(), std::optional<qint64>(c));
    // With no further match, findNext returns false and shows one message without an icon, and the
    // selection stays on c.
    QVERIFY(!main.findNext(request));
    QCOMPARE(messages.texts(), QStringList{"Поиск завершен."});
    QCOMPARE(messages.last().caption, QStringLiteral("Verholm International"));
    QCOMPARE(messages.last().icon, QMessageBox::NoIcon);
    QCOMPARE(main.selectedOrder(), std::optional<qint64>(c)); // the selection does not move

    request.forward = false;
    // Searching backwards from c skips Минск — Варшава and lands on a.
    QVERIFY(main.findNext(request));
    QCOMPARE(main.selectedOrder(), std::optional<qint64>(a));

    // Match case and whole cells narrow the search.
    FindRequest exact{QStringLiteral("рига"), true, true, true};
    main.selectOrder(a);
    // Starting at a, only c's route equals "рига" exactly in both case and whole text.
    QVERIFY(main.findNext(exact));
    QCOMPARE(main.selectedOrder(), std::optional<qint64>(c));
    messages.clear();
    // "Варшава" is only part of the route "Минск — Варшава", so a whole-cell search finds nothing.
    // The messages were cleared above, so exactly one end message is expected.
    QVERIFY(!main.findNext({QStringLiteral("Варшава"), false, true, true}));
    QCOMPARE(messages.texts(), QStringList{"Поиск завершен."});
  }

  // Round amounts read in full, so that the find command finds them as typed.
  void roundAmountsShowAllTheirDigits() {
    RegisterFixture f;
    // Large round amounts and fractional ones check that the display text holds every digit and
    // uses a comma decimal separator.
    const qint64 id = f.order(QStringLiteral("Москва — Рига"), 100000, 200000, f.painter, f.driverA);
    f.order(QStringLiteral("Минск — Варшава"), 1500000.5, 0.1, f.painter, f.driverA);
    test::RecordingMessages messages;
    RegisterWindow main(f.session.context(), ViewSettings());
    main.reloadRegister(false);
    QCOMPARE(column(main, RegisterModel::ColSum), (QStringList{"100000", "1500000,5"}));
    QCOMPARE(column(main, RegisterModel::ColClientRub), (QStringList{"200000", "0,1"}));
    // A whole-cell search for the typed digits succeeds, and since no end message appears, the
    // match was found.
    QVERIFY(main.findNext({QStringLiteral("100000"), false, true, true}));
    QCOMPARE(main.selectedOrder(), std::optional<qint64>(id));
    QVERIFY(messages.shown.isEmpty());
  }

  void columnMenuShowsAndHidesColumns() {
    RegisterFixture f;
    f.order(QStringLiteral("A"), 1, 1, f.painter, f.driverA);
    RegisterWindow main(f.session.context(), ViewSettings());
    main.reloadRegister(false);
    // The margin starts hidden; every other column is unticked.
    QVERIFY(main.grid()->isColumnHidden(kMarginColumn));
    // Column actions are named Col plus the column number, and their tick shows visibility.
    QVERIFY(!main.findChild<QAction*>(QStringLiteral("Col%1").arg(kMarginColumn))->isChecked());
    QCOMPARE(main.findChild<QAction*>(QStringLiteral("Col%1").arg(kMarginColumn))->text().remove(u'&'),
             QStringLiteral("Маржа, руб."));
    // Triggering each action before the margin unticks those columns.
    for (int n = 0; n < kMarginColumn; ++n)
      main.findChild<QAction*>(QStringLiteral("Col%1").arg(n))->trigger();
    // The grid keeps its last column although its item is unticked.
    QCOMPARE(main.statusText(2), QStringLiteral("Видимых полей: 1"));
    // Column 18 stays on screen although its action is unticked, so the count reads 1 instead of
    // 0.
    QVERIFY(!main.grid()->isColumnHidden(18));
    QVERIFY(!main.findChild<QAction*>(QStringLiteral("Col18"))->isChecked());
    // Showing all columns also shows the margin, so all 20 are counted.
    main.findChild<QAction*>(QStringLiteral("ShowColsAllBtn"))->trigger();
    QCOMPARE(main.statusText(2), QStringLiteral("Видимых полей: 20"));

    main.findChild<QAction*>(QStringLiteral("Col4"))->trigger();
    // Column 4 stays hidden after a reload, and the count drops back to 19.
    main.refresh(); // reloads keep the layout
    QVERIFY(main.grid()->isColumnHidden(4));
    QCOMPARE(main.statusText(2), QStringLiteral("Видимых полей: 19"));

    // Bands start on, and one trigger turns them off in the grid and in the view settings alike.
    main.findChild<QAction*>(QStringLiteral("BandsShowBtn"))->trigger();
    QVERIFY(!main.grid()->alternatingRowColors());
    QVERIFY(!main.viewSettings().bands);
  }

  // The margin starts hidden, and columns 10 up to it are hidden here, leaving columns 0 to 9.
  void autosizeByWindowSharesTheWidth() {
    RegisterFixture f;
    RegisterWindow main(f.session.context(), ViewSettings());
    main.reloadRegister(false);
    // Ten columns stay: the margin is hidden from the start.
    for (int n = 10; n < kMarginColumn; ++n)
      main.findChild<QAction*>(QStringLiteral("Col%1").arg(n))->trigger();
    main.resize(1200, 700);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    // Each of the ten columns gets the viewport width divided by 10, with integer division. A 1180
    // pixel viewport, for example, gives 118 per column.
    main.findChild<QAction*>(QStringLiteral("AutosizeByWindow"))->trigger();
    const int expected = main.grid()->viewport()->width() / 10;
    for (int n = 0; n < 9; ++n) {
      QCOMPARE(main.grid()->columnWidth(n), expected);
      QCOMPARE(main.viewSettings().widths[n], expected);
    }
    // A hidden column keeps its stored width of 0, which marks a column that was never sized.
    QCOMPARE(main.viewSettings().widths[12], 0); // hidden columns keep theirs
  }

  // The widths the user leaves, by either fit or by dragging, come back after
  // a filter, a reload and a new login; columns he never sized fit their content.
  void columnWidthsSurviveFiltersReloadsAndLogins() {
    // Each width is checked after filterAndReload, which reloads through both the filtered and the
    // unfiltered path.
    RegisterFixture f;
    const qint64 admin = f.data.adminId();
    f.order(QStringLiteral("Санкт-Петербург — Хельсинки — Стокгольм — Осло"), 1, 1, admin, f.driverA);
    f.order(QStringLiteral("Минск — Варшава"), 1, 1, admin, f.driverB);
    RegisterWindow main(f.session.context(), ViewSettings());
    main.resize(1200, 700);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    main.reloadRegister(false);
    RegisterView* grid = main.grid();
    const auto widths = [](RegisterView* view) {
      QList<int> out;
      for (int n = 0; n < kRegisterColumnCount; ++n)
        out.append(view->columnWidth(n));
      return out;
    };
    // The condition ID > 0 matches every order, so the rows stay the same and only the reload
    // paths are exercised.
    const auto filterAndReload = [&main] {
      RegisterConditions conditions;
      conditions.clauses.append(QStringLiteral("Заявки.ID > :lowest"));
      conditions.values.insert(QStringLiteral("lowest"), 0);
      main.setFilter(conditions);
      main.setFilterOn(true);
      main.reloadRegister(true);
      main.setFilterOn(false);
      main.refresh();
    };

    main.findChild<QAction*>(QStringLiteral("AutosizeByWindow"))->trigger();
    const QList<int> byWindow = widths(grid);
    filterAndReload();
    QCOMPARE(widths(grid), byWindow);

    main.findChild<QAction*>(QStringLiteral("AutosizeByContent"))->trigger();
    const QList<int> byContent = widths(grid);
    QVERIFY(byContent != byWindow);
    // Fitting by content makes the long route column wider than the id column.
    QVERIFY(byContent[RegisterModel::ColRoute] > byContent[RegisterModel::ColId]);
    filterAndReload();
    QCOMPARE(widths(grid), byContent);

    // Dragging the edge of the route column.
    QHeaderView* header = grid->horizontalHeader();
    const int route = RegisterModel::ColRoute;
    const QPoint edge(header->sectionViewportPosition(route) + header->sectionSize(route) - 1, header->height() / 2);
    // The press and release at the section's right edge bracket a resize, which stands in for the
    // user dragging that edge. Only the route column changes.
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, edge);
    header->resizeSection(route, 333);
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, edge);
    QList<int> left = byContent;
    left[route] = 333;
    filterAndReload();
    QCOMPARE(widths(grid), left);

    // The next login.
    VH_VERIFY_OK(main.saveSettings());
    const auto loaded = ViewSettingsRepository(f.data.db()).load(admin);
    VH_VERIFY_OK(loaded);
    // A fresh window built from the loaded settings must reproduce exactly the widths left above.
    RegisterWindow next(f.session.context(), *loaded);
    next.resize(1200, 700);
    next.show();
    next.reloadRegister(false);
    QCOMPARE(widths(next.grid()), left);
  }

  void aDraggedColumnKeepsItsWidthBesideFittedOnes() {
    RegisterFixture f;
    f.order(QStringLiteral("Москва — Рига"), 1, 1, f.data.adminId(), f.driverA);
    ViewSettings view;
    // Every other width stays 0 and so is fitted to its content, which gives a positive width.
    view.widths[RegisterModel::ColRoute] = 280; // only this one was ever sized
    RegisterWindow main(f.session.context(), view);
    main.reloadRegister(false);
    QCOMPARE(main.grid()->columnWidth(RegisterModel::ColRoute), 280);
    QVERIFY(main.grid()->columnWidth(RegisterModel::ColClient) > 0);
  }

  // There are three starting states: no rows, 37 ColWidth rows whose numbers cycle through 0 to 18
  // (i % 19) and so repeat, and a full default set.
  void savesViewSettings_data() {
    QTest::addColumn<int>("existingRows");
    QTest::newRow("first time") << 0;
    QTest::newRow("older layout of 37 rows") << 37;
    QTest::newRow("full set updated in place") << 41;
  }
  void savesViewSettings() {
    QFETCH(int, existingRows);
    RegisterFixture f;
    const qint64 admin = f.data.adminId();
    if (existingRows == 41) {
      ViewSettings defaults;
      VH_VERIFY_OK(ViewSettingsRepository(f.data.db()).save(admin, defaults));
    } else {
      for (int i = 0; i < existingRows; ++i)
        f.data.exec(QStringLiteral("INSERT INTO Настройки (User_ID, Параметр, Значение) VALUES (:u, :p, 1)"),
                    {{"u", admin}, {"p", QStringLiteral("ColWidth%1").arg(i % 19)}});
    }
    // This is compared only in the full-set case: an unchanged lowest ID shows the rows were
    // updated in place rather than deleted and reinserted.
    const qint64 firstIdBefore = f.data.scalar("SELECT Min(ID) FROM Настройки").toLongLong();

    ViewSettings view;
    view.widths[1] = 140;
    RegisterWindow main(f.session.context(), view);
    main.reloadRegister(false);
    main.findChild<QAction*>(QStringLiteral("Col5"))->trigger();
    main.findChild<QAction*>(QStringLiteral("BandsShowBtn"))->trigger();
    main.show();
    // Closing the window writes the settings, which the checks below read back.
    QVERIFY(main.close());

    // Forty-one rows result in every case: a ColWidth and a ColShow row for each of the 20
    // columns, plus BandsShow.
    QCOMPARE(f.data.count("Настройки", "User_ID=:u", {{"u", admin}}), 41);
    QStringList order;
    // ORDER BY ID reads the rows back in write order, which is column by column: width, then
    // shown.
    VH_VERIFY_OK(attempt([&] {
      Statement q(f.data.db(), QStringLiteral("SELECT Параметр, Значение FROM Настройки WHERE User_ID=:u ORDER BY ID"));
      q.bind(QStringLiteral("u"), admin);
      q.exec();
      while (q.next())
        order.append(q.text(QStringLiteral("Параметр")) + u'=' + q.text(QStringLiteral("Значение")));
    }));
    // ColWidth0=0 because column 0 was never sized, while column 1 keeps the 140 given to the
    // window.
    QCOMPARE(order.mid(0, 4), (QStringList{"ColWidth0=0", "ColShow0=1", "ColWidth1=140", "ColShow1=1"}));
    QVERIFY(order.contains(QStringLiteral("ColShow5=0")));
    QCOMPARE(order.last(), QStringLiteral("BandsShow=0"));
    if (existingRows == 41)
      QCOMPARE(f.data.scalar("SELECT Min(ID) FROM Настройки").toLongLong(), firstIdBefore);

    // The next login brings the layout back.
    const auto loaded = ViewSettingsRepository(f.data.db()).load(admin);
    VH_VERIFY_OK(loaded);
    QVERIFY(!loaded->shown[5]);
    QCOMPARE(loaded->widths[1], 140);
    QVERIFY(!loaded->bands);
  }

  // Leaving never depends on the view settings: a row that cannot be written
  // (the server gone, the table locked) is logged, and the program closes.
  void failedSaveStillCloses() {
    RegisterFixture f;
    test::RecordingMessages messages;
    RegisterWindow main(f.session.context(), ViewSettings());
    main.show();
    // Dropping the table makes every settings write fail on close.
    f.data.exec(QStringLiteral("DROP TABLE Настройки"));
    // QTest fails the test if this warning never appears. DotMatchesEverythingOption lets the
    // matched error text span lines.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^view settings not stored on leaving:.*Настройки"),
                                            QRegularExpression::DotMatchesEverythingOption));
    // close succeeds and hides the window, and no message box is shown.
    QVERIFY(main.close());
    QVERIFY(!main.isVisible());
    QCOMPARE(messages.shown.size(), 0);
  }
};

VH_TEST_MAIN(TestRegisterWindow)
#include "tst_registerwindow.moc"
