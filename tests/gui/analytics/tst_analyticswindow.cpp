#include "core/common/clock.h"
#include "core/journal/journalwriter.h"
#include "core/order/orderrepository.h"
#include "core/register/periodpreset.h"
#include "gui/analytics/analyticsmodel.h"
#include "gui/analytics/analyticswindow.h"
#include "gui/analytics/bonusmodel.h"
#include "gui/register/registermodel.h"
#include "gui/register/registerwindow.h"
#include "support/documentreader.h"
#include "support/fakes.h"
#include "support/orderfixture.h"
#include "support/testdatabase.h"
#include "support/testmain.h"
#include "support/windowdriver.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGraphicsWidget>

using namespace vh;
using namespace vh::test;

namespace {

const QDateTime kNow(QDate(2026, 3, 20), QTime(12, 0));

// March: two orders of Ромашка (one of them paid in full on 5 March), one
// of Вектор that loses 200 roubles; February: one of Ромашка.
struct Analytics {
  explicit Analytics(const QList<PermissionRow>& rights = {}) : session(false, rights), fixture(session.data()) {
    Clock::setNow([] { return kNow; });
    JournalWriter journal(session.db(), QStringLiteral("Administrator"));
    const auto add = [&](const std::function<void(OrderInput&)>& change) {
      OrderInput order = fixture.order();
      order.carrierRate = 900_money;
      change(order);
      ids.append(*OrderRepository(session.db()).insert(order, session.data().adminId(), journal));
    };
    add([](OrderInput& o) {
      o.clientPaid = true;
      o.clientSum = 1150_money;
      o.clientRoubles = 1150_money;
    });
    add([](OrderInput& o) { o.start = QDateTime(QDate(2026, 3, 10), QTime(9, 0)); });
    add([this](OrderInput& o) {
      o.clientId = fixture.otherClientId;
      o.contactPersonId = session.data()
                              .scalar("SELECT ID FROM Заказчики WHERE Клиент_ID=:c", {{"c", fixture.otherClientId}})
                              .toLongLong();
      o.carrierRate = 1350_money;
      o.route = QStringLiteral("Москва — Минск");
    });
    add([](OrderInput& o) {
      o.start = QDateTime(QDate(2026, 2, 10), QTime(9, 0));
      o.end = o.start.addDays(1);
    });
    main = std::make_unique<RegisterWindow>(session.context(), ViewSettings());
    main->reloadRegister(false);
  }
  ~Analytics() { Clock::reset(); }

  AnalyticsWindow* open() {
    main->findChild<QAction*>(QStringLiteral("AnalyticsBtn"))->trigger();
    return main->findChild<AnalyticsWindow*>();
  }

  TestSession session;
  OrderFixture fixture;
  RecordingMessages messages;
  QList<qint64> ids;
  std::unique_ptr<RegisterWindow> main;
};

QStringList rowTexts(const QAbstractItemModel* model) {
  QStringList rows;
  for (int r = 0; r < model->rowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < model->columnCount(); ++c)
      cells.append(model->index(r, c).data().toString());
    rows.append(cells.join(u'|'));
  }
  return rows;
}

// The title of the chart a chart view shows, read through its properties
// (the tests do not build against Qt Charts).
QString chartTitle(QGraphicsView* view) {
  for (QGraphicsItem* item : view->scene()->items()) {
    if (item->isWidget()) {
      auto* widget = static_cast<QGraphicsWidget*>(item);
      if (QLatin1String(widget->metaObject()->className()) == QLatin1String("QChart"))
        return widget->property("title").toString();
    }
  }
  return {};
}

void doubleClickRow(QTableView* view, int row) {
  const QRect cell = view->visualRect(view->model()->index(row, 0));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
}

void chooseData(QComboBox* box, int data) {
  box->setCurrentIndex(box->findData(data));
}

} // namespace

class TestAnalyticsWindow : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void commandFollowsTheRight() {
    {
      Analytics a;
      auto* command = a.main->findChild<QAction*>(QStringLiteral("AnalyticsBtn"));
      QVERIFY(command);
      QCOMPARE(command->text().remove(u'&'), QStringLiteral("Аналитика..."));
      QCOMPARE(command->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
      QVERIFY(a.main->findChild<QMenu*>(QStringLiteral("ReportSubBtn"))->actions().contains(command));
      QVERIFY(command->isVisible() && command->isEnabled());
      AnalyticsWindow* window = a.open();
      QVERIFY(window);
      QCOMPARE(window->objectName(), QStringLiteral("TAnalyticsForm"));
      QCOMPARE(window->windowTitle(), QStringLiteral("Аналитика"));
      // Beside the register, not over it.
      QVERIFY(window->isVisible());
      QVERIFY(!window->isModal());
      // A second use shows the same window again.
      window->close();
      QCOMPARE(a.open(), window);
      QVERIFY(window->isVisible());
    }
    {
      Analytics a({{QStringLiteral("AnalyticsBtn"), true, false}});
      auto* command = a.main->findChild<QAction*>(QStringLiteral("AnalyticsBtn"));
      QVERIFY(!command->isVisible());
      QVERIFY(!command->isEnabled());
    }
  }

  void tableFollowsPeriodAndGrouping() {
    Analytics a;
    AnalyticsWindow* window = a.open();
    auto* preset = child<QComboBox>(window, "PeriodPreset");
    QCOMPARE(preset->currentText(), QStringLiteral("Этот месяц"));
    QCOMPARE(child<QDateEdit>(window, "PeriodFrom")->date(), QDate(2026, 3, 1));
    QCOMPARE(child<QDateEdit>(window, "PeriodTo")->date(), QDate(2026, 3, 31));
    auto* grouping = child<QComboBox>(window, "Grouping");
    QCOMPARE(grouping->currentText(), QStringLiteral("По месяцам"));
    auto* table = child<QTableView>(window, "AnalyticsTable");
    QCOMPARE(table->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Затраты на перевозчиков, руб."));
    QCOMPARE(rowTexts(table->model()), (QStringList{"Март 2026|3|3\u00A0450,00|3\u00A0150,00|300,00|8,7|100,00",
                                                    "Итого|3|3\u00A0450,00|3\u00A0150,00|300,00|8,7|100,00"}));

    chooseData(grouping, int(Grouping::Client));
    QCOMPARE(rowTexts(table->model()), (QStringList{"ООО «Ромашка»|2|2\u00A0300,00|1\u00A0800,00|500,00|21,7|250,00",
                                                    "АО «Вектор»|1|1\u00A0150,00|1\u00A0350,00|-200,00|-17,4|-200,00",
                                                    "Итого|3|3\u00A0450,00|3\u00A0150,00|300,00|8,7|100,00"}));
    // The loss is red.
    QCOMPARE(table->model()->index(1, 4).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(0xC6, 0x28, 0x28));

    chooseData(preset, int(PeriodPreset::ThisQuarter));
    QCOMPARE(child<QDateEdit>(window, "PeriodFrom")->date(), QDate(2026, 1, 1));
    QCOMPARE(table->model()->index(0, 1).data().toString(), QStringLiteral("3"));

    // Typed dates make the period the user's own.
    child<QDateEdit>(window, "PeriodFrom")->setDate(QDate(2026, 4, 1));
    QCOMPARE(preset->currentText(), QStringLiteral("Свои даты"));
    window->refresh();
    QCOMPARE(table->model()->rowCount(), 0);
    QCOMPARE(child<QLabel>(window, "AnalyticsNote")->text(),
             QStringLiteral("Начало периода позже его окончания: укажите даты заново."));
    child<QDateEdit>(window, "PeriodTo")->setDate(QDate(2026, 4, 30));
    window->refresh();
    QCOMPARE(child<QLabel>(window, "AnalyticsNote")->text(),
             QStringLiteral("За период с 01.04.2026 по 30.04.2026 заказов нет."));
  }

  // An order saved while the window is open shows in it shortly after.
  void followsSavedOrders() {
    Analytics a;
    AnalyticsWindow* window = a.open();
    QCOMPARE(window->model().rows().first().orders, 3);
    JournalWriter journal(a.session.db(), QStringLiteral("Administrator"));
    OrderInput order = a.fixture.order();
    const qint64 id = *OrderRepository(a.session.db()).insert(order, a.session.data().adminId(), journal);
    Q_EMIT a.session.context().orderEvents().orderSaved(id, true);
    QTRY_COMPARE(window->model().rows().first().orders, 4);
  }

  void doubleClickListsTheGroupsOrders() {
    Analytics a;
    AnalyticsWindow* window = a.open();
    chooseData(child<QComboBox>(window, "Grouping"), int(Grouping::Route));
    auto* table = child<QTableView>(window, "AnalyticsTable");
    QCOMPARE(table->model()->index(0, 0).data().toString(), QStringLiteral("Москва — Берлин"));
    doubleClickRow(table, 0);
    QVERIFY(a.main->filterOn());
    QCOMPARE(a.main->registerModel()->rowCount(), 2);
    chooseData(child<QComboBox>(window, "Grouping"), int(Grouping::Client));
    doubleClickRow(table, 1);
    QCOMPARE(a.main->registerModel()->rowCount(), 1);
    // The total line lists nothing.
    doubleClickRow(table, 2);
    QCOMPARE(a.main->registerModel()->rowCount(), 1);
  }

  void bonusPageTakesTheRate() {
    Analytics a;
    AnalyticsWindow* window = a.open();
    auto* tabs = child<QTabWidget>(window, "AnalyticsPages");
    QCOMPARE(tabs->tabText(tabs->count() - 1), QStringLiteral("Бонусы менеджеров"));
    BonusModel& bonuses = window->bonusModel();
    QCOMPARE(bonuses.rowCount(), 2); // the administrator, then the total
    const QModelIndex rate = bonuses.index(0, BonusModel::ColRate);
    QVERIFY(bonuses.flags(rate) & Qt::ItemIsEditable);
    QVERIFY(bonuses.setData(rate, QStringLiteral("10"), Qt::EditRole));
    // Only the order paid in full in March counts: 1150 - 900.
    QTRY_COMPARE(rowTexts(&bonuses).first(), QStringLiteral("Administrator|10,00|1|250,00|25,00"));
    QCOMPARE(a.session.data().scalar("SELECT Действие FROM Протокол ORDER BY ID DESC").toString(),
             QStringLiteral("Изменение процента бонуса: Administrator, 10,00 %"));

    QVERIFY(bonuses.setData(bonuses.index(0, BonusModel::ColRate), QStringLiteral("сто"), Qt::EditRole));
    QTRY_COMPARE(a.messages.texts(),
                 QStringList{QStringLiteral("Процент бонуса — число от 0 до 100, например 5 или 7,5.")});
    QCOMPARE(bonuses.cellText(0, BonusModel::ColRate), QStringLiteral("10,00"));
  }

  void ratesNeedTheRightToManageUsers() {
    Analytics a({{QStringLiteral("UserManager"), true, false}});
    AnalyticsWindow* window = a.open();
    QVERIFY(!(window->bonusModel().flags(window->bonusModel().index(0, BonusModel::ColRate)) & Qt::ItemIsEditable));
  }

  void exportWritesTheTableWithItsChart() {
    Analytics a;
    RecordingDesktop desktop;
    AnalyticsWindow* window = a.open();
    chooseData(child<QComboBox>(window, "Grouping"), int(Grouping::Client));
    click(window, "ExportBtn");
    QCOMPARE(desktop.opened.size(), 1);
    const QString path = desktop.opened.first().toLocalFile();
    QVERIFY2(path.endsWith(QStringLiteral("/Отчеты/Аналитика_2026-03-20_12-00-00.xlsx")), qPrintable(path));
    const XlsxReader sheet(path);
    QCOMPARE(sheet.text("A1"), QStringLiteral("Аналитика по клиентам с 01.03.2026 по 31.03.2026"));
    QCOMPARE(sheet.text("A4"), QString::fromUtf8(OrderFixture::kClient));
    QCOMPARE(sheet.number("E5"), -200.0);
    QCOMPARE(sheet.text("A6"), QStringLiteral("Итого"));
    QCOMPARE(a.session.data().scalar("SELECT Действие FROM Протокол ORDER BY ID DESC").toString(),
             QStringLiteral("Выгрузка аналитики"));
  }

  void chartFollowsTheGrouping() {
    Analytics a;
    AnalyticsWindow* window = a.open();
    auto* tabs = child<QTabWidget>(window, "AnalyticsPages");
    if (!AnalyticsWindow::hasCharts()) {
      // Built without Qt Charts: no chart page at all.
      QCOMPARE(tabs->count(), 2);
      QVERIFY(!window->findChild<QWidget*>(QStringLiteral("AnalyticsChart")));
      return;
    }
    QCOMPARE(tabs->tabText(1), QStringLiteral("Диаграмма"));
    auto* view = child<QGraphicsView>(window, "AnalyticsChart");
    QCOMPARE(chartTitle(view), QStringLiteral("Выручка и маржа по месяцам"));
    chooseData(child<QComboBox>(window, "Grouping"), int(Grouping::Client));
    QCOMPARE(chartTitle(view), QStringLiteral("Маржа по клиентам: первые 2"));

    ScriptedFileDialogs dialogs;
    const QString png = a.session.data().folder() + QStringLiteral("/chart.png");
    dialogs.saveAnswers.enqueue(png);
    tabs->setCurrentIndex(1);
    click(window, "SaveChartBtn");
    QVERIFY(dialogs.proposedPaths.first().endsWith(QStringLiteral("Диаграмма_2026-03-20_12-00-00.png")));
    const QImage saved(png);
    QVERIFY(!saved.isNull());
    QVERIFY(saved.width() > 100);
  }
};

VH_TEST_MAIN(TestAnalyticsWindow)
#include "tst_analyticswindow.moc"
