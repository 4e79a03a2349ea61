/*
 * Exercises the register window's quick search field: how typed text narrows the grid, how the
 * status panel reports it, how focus and Escape behave, and how the search lives alongside a
 * stored filter and reloads. Register seeds five orders, opens a RegisterWindow and finds the
 * search edit. Each slot waits for the quick search to report ready before checking results, and
 * shown reads order ids from the grid's model, so checks see what is displayed.
 */
#include "gui/register/quicksearch.h"
#include "gui/register/registermodel.h"
#include "gui/register/registerview.h"
#include "gui/register/registerwindow.h"
#include "support/fakes.h"
#include "support/testdatabase.h"
#include "support/testmain.h"
#include "support/windowdriver.h"

#include <QAction>
#include <QLineEdit>

using namespace vh;
using namespace vh::test;

namespace {

// Four active orders and an archived one, with routes and drivers to find.
struct Register {
  // Orders carry driver 1 only while ids holds exactly one entry, so only the second route has the
  // seeded driver and the others use 0.
  Register() {
    data().exec("INSERT INTO Клиенты (Организация) VALUES ('ООО «Ромашка»')");
    data().exec("INSERT INTO Исполнители (Исполнитель) VALUES ('ООО «Трансавто»')");
    data().exec("INSERT INTO Водители (Авто_ID, Водитель) VALUES (0, 'Семёнов')");
    for (const char* route : {"Москва — Берлин", "Королёв — Минск", "Ёлкино — Казань", "Рига — Таллин"})
      ids.append(order(QString::fromUtf8(route), false));
    archived = order(QStringLiteral("Москва — Рим"), true);
    // The window is built after every insert, so its first reload sees all five orders.
    main = std::make_unique<RegisterWindow>(session.context(), ViewSettings());
    main->reloadRegister(false);
    search = child<QLineEdit>(main.get(), "QuickSearch");
  }

  TestDatabase& data() { return session.data(); }
  // Every order shares the seeded client, executor, currency and amount 1500, differing only in
  // route, done flag and driver; exec's result is kept as the order id.
  qint64 order(const QString& route, bool done) {
    return data().exec("INSERT INTO Заявки (Клиент_ID, Исполнитель_ID, Водитель_ID, Валюта_ID, Маршрут, Сумма, Done) "
                       "VALUES (1, 1, :d, 1, :r, 1500, :done)",
                       {{"d", ids.size() == 1 ? 1 : 0}, {"r", route}, {"done", done}});
  }
  // The orders the grid shows, in its order.
  QList<qint64> shown() const {
    QList<qint64> out;
    const QAbstractItemModel* grid = main->grid()->model();
    for (int row = 0; row < grid->rowCount(); ++row)
      out.append(grid->index(row, RegisterModel::ColId).data().toLongLong());
    return out;
  }
  // Panel 3 carries the filter and search summary.
  QString panel() const { return main->statusText(3); }

  TestSession session;
  RecordingMessages messages;
  QList<qint64> ids;
  qint64 archived = 0;
  std::unique_ptr<RegisterWindow> main;
  QLineEdit* search = nullptr;
};

} // namespace

class TestQuickSearch : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void narrowsByAnyShownColumn() {
    Register r;
    QCOMPARE(r.search->placeholderText(), QStringLiteral("Поиск по заказам"));
    QTRY_VERIFY(r.main->quickSearch()->isReady());
    // Matching ignores case and treats ё as е: королев finds Королёв, семенов finds the second
    // order's driver, ромашка and 1500 hit every order, and рим only the archived one, which is
    // not loaded.
    const struct {
      const char* typed;
      QList<int> found; // indexes into r.ids
    } cases[] = {
        {"МОСКВА", {0}}, {"королев", {1}},       {"ЁЛК", {2}}, {"семенов", {1}},   {"ромашка", {0, 1, 2, 3}},
        {"— Т", {3}},    {"1500", {0, 1, 2, 3}}, {"рим", {}},  {"", {0, 1, 2, 3}},
    };
    for (const auto& c : cases) {
      r.search->setText(QString::fromUtf8(c.typed));
      QList<qint64> expected;
      for (const int i : c.found)
        expected.append(r.ids[i]);
      QCOMPARE(r.shown(), expected);
      // A non-empty search reports found out of the four loaded orders; an empty one reports no
      // filter.
      QCOMPARE(r.panel(), c.typed[0] ? QStringLiteral("Найдено: %1 из 4").arg(expected.size())
                                     : QStringLiteral("Фильтр не задан"));
    }

    // A hidden column is not searched.
    r.search->setText(QStringLiteral("москва"));
    // Col6 toggles the route column; hiding it removes the only column holding москва, and showing
    // it restores the match without retyping.
    auto* routeItem = r.main->findChild<QAction*>(QStringLiteral("Col6"));
    routeItem->trigger();
    QVERIFY(r.shown().isEmpty());
    routeItem->trigger();
    QCOMPARE(r.shown(), QList<qint64>{r.ids[0]});
  }

  // Typed letter by letter, each keystroke narrows; Esc empties the search and
  // then goes back to the grid.
  void typingAndEsc() {
    Register r;
    QTRY_VERIFY(r.main->quickSearch()->isReady());
    r.main->show();
    QApplication::setActiveWindow(r.main.get());
    // Ctrl+E on the window moves focus to the search edit.
    QTest::keyClick(r.main.get(), Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), r.search);
    QList<int> counts;
    for (const QChar ch : QStringLiteral("Мин")) {
      // Each key carries its text, so the letter goes in as typed input.
      QTest::sendKeyEvent(QTest::Click, r.search, Qt::Key_unknown, QString(ch), {});
      counts.append(int(r.shown().size()));
    }
    QCOMPARE(r.search->text(), QStringLiteral("Мин"));
    // Every order's client has an "м"; only one route has "ми".
    QCOMPARE(counts, (QList<int>{4, 1, 1}));
    // The first Escape empties the text; the second hands focus back to the grid.
    QTest::keyClick(r.search, Qt::Key_Escape);
    QVERIFY(r.search->text().isEmpty());
    QCOMPARE(r.shown().size(), 4);
    QCOMPARE(r.panel(), QStringLiteral("Фильтр не задан"));
    QTest::keyClick(r.search, Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), r.main->grid());
  }

  // The stored filter stays as it is: the search narrows what it selected,
  // and emptying the search brings those orders back.
  void filterIsLeftAlone() {
    Register r;
    // The stored filter selects both orders whose route has Москва, the archived one included.
    r.main->setFilter({{QStringLiteral("Заявки.Маршрут LIKE '%Москва%'")}, {}});
    r.main->setFilterOn(true);
    r.main->reloadRegister(true);
    QCOMPARE(r.shown(), (QList<qint64>{r.ids[0], r.archived}));
    QTRY_VERIFY(r.main->quickSearch()->isReady());
    r.search->setText(QStringLiteral("рим"));
    QTRY_COMPARE(r.shown(), QList<qint64>{r.archived});
    // The count is taken against the two filtered orders, not the whole register.
    QCOMPARE(r.panel(), QStringLiteral("Найдено: 1 из 2"));
    r.search->clear();
    QCOMPARE(r.shown(), (QList<qint64>{r.ids[0], r.archived}));
    // Clearing the search brings back the filter's own summary.
    QCOMPARE(r.panel(), QStringLiteral("Отобрано заказов: 2"));
    QVERIFY(r.main->filterOn());
  }

  // A reload keeps the search; an order it hides that must be shown gives it up.
  void reloadKeepsTheSearch() {
    Register r;
    QTRY_VERIFY(r.main->quickSearch()->isReady());
    r.search->setText(QStringLiteral("минск"));
    QCOMPARE(r.shown(), QList<qint64>{r.ids[1]});
    // Added while the search is active; the refresh must match it against the kept text.
    const qint64 added = r.order(QStringLiteral("Минск — Брест"), false);
    r.main->refresh();
    QTRY_COMPARE(r.shown(), (QList<qint64>{r.ids[1], added}));
    QCOMPARE(r.panel(), QStringLiteral("Найдено: 2 из 5"));

    // Selecting an order the search hides clears the search, so the order is shown and selected.
    r.main->selectOrder(r.ids[0]);
    QVERIFY(r.search->text().isEmpty());
    QCOMPARE(r.shown().size(), 5);
    QCOMPARE(r.main->selectedOrder().value_or(0), r.ids[0]);
  }
};

VH_TEST_MAIN(TestQuickSearch)
#include "tst_quicksearch.moc"
