#include "core/db/statement.h"
#include "core/register/changewatcher.h"
#include "gui/register/quicksearch.h"
#include "gui/register/registermodel.h"
#include "gui/register/registerview.h"
#include "gui/register/registerwindow.h"
#include "support/fakes.h"
#include "support/testdatabase.h"
#include "support/testmain.h"

#include <QHeaderView>

using namespace vh;

namespace {

// The orders below 1500.
RegisterConditions cheapOrders() {
  return {{QStringLiteral("Заявки.Сумма < :s")}, {{QStringLiteral("s"), 1500}}};
}

// An office of two workplaces: this program's register, and another
// workplace's connection that changes orders under it.
struct Office {
  test::TestSession session;
  test::TestDatabase& data = session.data();
  std::unique_ptr<Database> other = data.openAnother();
  test::RecordingMessages messages;
  qint64 painter = 0; // another user, with an order colour
  qint64 me = 0;
  std::unique_ptr<RegisterWindow> main;
  int resets = 0; // full reads of the register shown

  Office() {
    me = data.adminId();
    painter = data.exec(QStringLiteral("INSERT INTO Пользователи (ФИО, Логин, Status_ID, Цвет) "
                                       "VALUES ('Петрова А. С.', 'petrova', 1, 'clYellow')"));
    data.exec(QStringLiteral("INSERT INTO Клиенты (Организация) VALUES ('ООО «Ромашка»')"));
    data.exec(QStringLiteral("INSERT INTO Исполнители (Исполнитель) VALUES ('ООО «Трансавто»')"));
    for (const char* route : {"Москва — Рига", "Минск — Варшава", "Рига — Таллин", "Казань — Уфа"})
      order(QString::fromUtf8(route), 1000, 1000);
    order(QStringLiteral("Самара — Пенза"), 3000, 3000); // outside the filter

    main = std::make_unique<RegisterWindow>(session.context(), ViewSettings());
    main->reloadRegister(false);
    QObject::connect(main->registerModel(), &QAbstractItemModel::modelReset, [this] { ++resets; });
  }

  qint64 order(const QString& route, double sum, double clientSum) {
    return data.exec(QStringLiteral("INSERT INTO Заявки (Creator_ID, Изменил_ID, Клиент_ID, Исполнитель_ID, "
                                    "НачалоЗаказа, Маршрут, Сумма, СуммаКлиента) VALUES "
                                    "(:c, :c, 1, 1, :s, :r, :sum, :cs)"),
                     {{"c", painter},
                      {"s", QDateTime(QDate(2026, 12, 1), QTime(8, 30))},
                      {"r", route},
                      {"sum", sum},
                      {"cs", clientSum}});
  }
  // A statement of the other workplace, committed at once.
  qint64 elsewhere(const QString& sql, const QVariantMap& values = {}) {
    Statement q(*other, sql);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
      q.bind(it.key(), it.value());
    if (sql.startsWith(u"INSERT"))
      return q.insert();
    q.exec();
    return 0;
  }
  qint64 addElsewhere(const QString& route, qint64 by) {
    return elsewhere(QStringLiteral("INSERT INTO Заявки (Creator_ID, Изменил_ID, Клиент_ID, Исполнитель_ID, Маршрут, "
                                    "Сумма, СуммаКлиента) VALUES (:c, :by, 1, 1, :r, 10, 5)"),
                     {{"c", painter}, {"by", by}, {"r", route}});
  }
  void changeElsewhere(qint64 id, const QString& set, qint64 by) {
    elsewhere(QStringLiteral("UPDATE Заявки SET %1, Изменил_ID=:by WHERE ID=:id").arg(set), {{"id", id}, {"by", by}});
  }
  QList<qint64> ids() const {
    QList<qint64> out;
    const QAbstractItemModel* grid = main->grid()->model();
    for (int row = 0; row < grid->rowCount(); ++row)
      out.append(grid->index(row, RegisterModel::ColId).data().toLongLong());
    return out;
  }
};

// Everything a grid shows, row by row in its order: the texts, the red of
// an uncovered amount, and the row's colour (but for a row that marks
// shows as just changed, which a fresh read does not mark).
QStringList shown(const RegisterWindow& main, const RegisterModel* marks = nullptr) {
  if (!marks)
    marks = main.registerModel();
  QStringList out;
  const QAbstractItemModel* grid = main.grid()->model();
  for (int row = 0; row < grid->rowCount(); ++row) {
    QStringList cells;
    const qint64 id = grid->index(row, RegisterModel::ColId).data().toLongLong();
    for (int column = 0; column < grid->columnCount(); ++column)
      cells.append(grid->index(row, column).data().toString());
    cells.append(grid->index(row, RegisterModel::ColClientRub).data(Qt::ForegroundRole).value<QBrush>().color().name());
    if (!marks->isMarked(id))
      cells.append(grid->index(row, RegisterModel::ColRoute).data(Qt::BackgroundRole).value<QBrush>().color().name());
    out.append(cells.join(u'|'));
  }
  for (int panel = 1; panel <= 3; ++panel)
    out.append(main.statusText(panel));
  return out;
}

// The same register read afresh by a window of its own, with the same filter
// and the same sort.
QStringList readAfresh(Office& o, bool filtered, int sortColumn = -1) {
  RegisterWindow fresh(o.session.context(), ViewSettings());
  fresh.setFilter(cheapOrders());
  fresh.setFilterOn(filtered);
  fresh.reloadRegister(filtered);
  if (sortColumn >= 0)
    fresh.grid()->horizontalHeader()->sectionClicked(sortColumn);
  return shown(fresh, o.main->registerModel());
}

} // namespace

class TestLiveRegister : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // Inserts, changes and deletions of another workplace show after F5 as a
  // full read would show them, read in place.
  void reloadReadsOnlyWhatChanged_data() {
    QTest::addColumn<bool>("filtered");
    QTest::newRow("active orders") << false;
    QTest::newRow("filtered") << true;
  }
  void reloadReadsOnlyWhatChanged() {
    QFETCH(bool, filtered);
    Office o;
    if (filtered) {
      o.main->setFilter(cheapOrders());
      o.main->setFilterOn(true);
      o.main->reloadRegister(true);
    }
    const QList<qint64> before = o.ids();
    const int resets = o.resets;
    const qint64 added = o.addElsewhere(QStringLiteral("Рим — Париж"), o.painter);
    const qint64 dear = o.addElsewhere(QStringLiteral("Орёл — Тула"), o.painter);
    o.changeElsewhere(dear, QStringLiteral("Сумма=9000"), o.painter);
    // Samara enters the filter; Moscow leaves it and turns red; Minsk
    // changes its route; Tallinn is archived and Kazan deleted.
    o.changeElsewhere(5, QStringLiteral("Сумма=100, СуммаКлиента=100"), o.painter);
    o.changeElsewhere(1, QStringLiteral("Сумма=2000"), o.painter);
    o.changeElsewhere(2, QStringLiteral("Маршрут='Минск — Рига'"), o.painter);
    o.changeElsewhere(3, QStringLiteral("Done=True"), o.painter);
    o.elsewhere(QStringLiteral("DELETE FROM Заявки WHERE ID=4"));

    o.main->refresh();
    QCOMPARE(o.resets, resets);
    QCOMPARE(shown(*o.main), readAfresh(o, filtered));
    QVERIFY(o.ids().contains(added));
    QVERIFY(!o.ids().contains(4));
    QCOMPARE(o.ids().contains(1), !filtered);
    QVERIFY(o.ids().contains(5));
    QCOMPARE(before.contains(5), !filtered);
    QVERIFY(o.main->registerModel()->isMarked(added));
    // Nothing changed: nothing read.
    o.main->refresh();
    QCOMPARE(o.resets, resets);
    QCOMPARE(shown(*o.main), readAfresh(o, filtered));
  }

  // The sort, the selection and the quick search stay; only the changed
  // rows move, and only others' changes are marked.
  void reloadKeepsSortSelectionAndSearch() {
    Office o;
    QHeaderView* header = o.main->grid()->horizontalHeader();
    header->sectionClicked(RegisterModel::ColRoute);
    o.main->selectOrder(2);
    const int resets = o.resets;
    o.changeElsewhere(1, QStringLiteral("Маршрут='Якутск — Мирный'"), o.painter);
    o.changeElsewhere(3, QStringLiteral("Маршрут='Абакан — Тайшет'"), o.me);
    o.main->refresh();
    QCOMPARE(o.resets, resets);
    QVERIFY(header->isSortIndicatorShown());
    QCOMPARE(header->sortIndicatorSection(), int(RegisterModel::ColRoute));
    QCOMPARE(o.ids(), (QList<qint64>{3, 4, 2, 5, 1}));
    QCOMPARE(o.main->selectedOrder(), std::optional<qint64>(2));
    QCOMPARE(shown(*o.main), readAfresh(o, false, RegisterModel::ColRoute));
    QVERIFY(o.main->registerModel()->isMarked(1));
    QVERIFY(!o.main->registerModel()->isMarked(3));

    QTRY_VERIFY(o.main->quickSearch()->isReady());
    o.main->quickSearch()->setText(QStringLiteral("тайшет"));
    QCOMPARE(o.ids(), QList<qint64>{3});
    o.changeElsewhere(4, QStringLiteral("Маршрут='Тайшет — Братск'"), o.painter);
    o.main->refresh();
    QTRY_COMPARE(o.ids(), (QList<qint64>{3, 4}));
  }

  // A full read when the log of deletions no longer reaches back, or when
  // directory entries changed; the result is the same.
  void fullReadWhenChangesCannotBeApplied_data() {
    QTest::addColumn<QString>("cause");
    QTest::newRow("log ran out") << "log";
    QTest::newRow("directories changed") << "directories";
  }
  void fullReadWhenChangesCannotBeApplied() {
    QFETCH(QString, cause);
    Office o;
    const int resets = o.resets;
    if (cause == u"log") {
      o.elsewhere(QStringLiteral("UPDATE Изменения SET ДлинаЖурнала=1"));
      o.elsewhere(QStringLiteral("DELETE FROM Заявки WHERE ID=1"));
      o.changeElsewhere(2, QStringLiteral("Маршрут='X'"), o.painter);
      o.elsewhere(QStringLiteral("DELETE FROM Заявки WHERE ID=3"));
    } else {
      o.elsewhere(QStringLiteral("UPDATE Клиенты SET Организация='АО «Вектор»'"));
    }
    o.main->refresh();
    QCOMPARE(o.resets, resets + 1);
    QCOMPARE(shown(*o.main), readAfresh(o, false));
    if (cause == u"log")
      QCOMPARE(o.ids(), (QList<qint64>{2, 4, 5}));
  }

  // A reload that fails leaves the grid and its status bar as they were, in
  // agreement; the next one shows everything.
  void failedReloadKeepsGridAndCounts() {
    Office o;
    const QStringList before = shown(*o.main);
    o.elsewhere(QStringLiteral("UPDATE Заявки SET Маршрут='Y' WHERE ID=2"));
    o.main->setFilter(RegisterConditions{{QStringLiteral("НетТакогоСтолбца=1")}, {}});
    o.main->reloadRegister(true);
    QCOMPARE(o.messages.shown.size(), 1);
    QCOMPARE(shown(*o.main), before);
    QCOMPARE(o.main->statusText(3), QStringLiteral("Фильтр не задан"));
    o.main->reloadRegister(false);
    QCOMPARE(shown(*o.main), readAfresh(o, false));
  }

  // What another workplace saves shows by itself, on either engine.
  void showsOtherWorkplacesChangesByItself() {
    Office o;
    o.main->changeWatcher()->setActive(true);
    int announced = 0;
    connect(&o.session.context().orderEvents(), &OrderEvents::changedElsewhere, [&] { ++announced; });
    const qint64 added = o.addElsewhere(QStringLiteral("Псков — Рига"), o.painter);
    QTRY_VERIFY_WITH_TIMEOUT(o.ids().contains(added), 5000);
    QVERIFY(o.main->registerModel()->isMarked(added));
    QVERIFY(announced > 0);
    // The mark goes after a moment.
    QTRY_VERIFY_WITH_TIMEOUT(!o.main->registerModel()->isMarked(added), RegisterModel::kMarkMs + 3000);
    o.elsewhere(QStringLiteral("DELETE FROM Заявки WHERE ID=:id"), {{"id", added}});
    QTRY_VERIFY_WITH_TIMEOUT(!o.ids().contains(added), 5000);
    QVERIFY(o.messages.shown.isEmpty());
  }

  // A reload does not wait for the indexing of rows it replaces.
  void reloadAbandonsIndexing() {
    Office o;
    QuickSearch* search = o.main->quickSearch();
    QTRY_VERIFY(search->isReady());
    o.elsewhere(QStringLiteral("UPDATE Клиенты SET Организация='АО «Вектор»'"));
    o.main->refresh(); // a full read: indexing starts anew
    search->abandonIndexing();
    QVERIFY(!search->isIndexing());
    // A change applied afterwards indexes the rows shown now.
    o.changeElsewhere(2, QStringLiteral("Маршрут='Сочи — Адлер'"), o.painter);
    o.main->refresh();
    QTRY_VERIFY(!search->isIndexing());
    search->setText(QStringLiteral("вектор"));
    QCOMPARE(o.ids().size(), 5);
    search->setText(QStringLiteral("адлер"));
    QCOMPARE(o.ids(), QList<qint64>{2});
  }
};

VH_TEST_MAIN(TestLiveRegister)
#include "tst_liveregister.moc"
