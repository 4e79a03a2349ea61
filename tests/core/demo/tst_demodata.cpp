#include "core/app/databasesetup.h"
#include "core/db/database.h"
#include "core/db/statement.h"
#include "support/testmain.h"

#include <QTemporaryDir>

using namespace vh;

namespace {

// A demo database of the default size on a fixed day.
struct DemoFile {
  QTemporaryDir dir;
  std::unique_ptr<Database> db;

  DemoFile() {
    CreateDatabaseOptions options;
    options.adminPassword = QStringLiteral("admin");
    options.demo = true;
    options.demoData.today = QDate(2026, 12, 12);
    const QString path = dir.filePath(QStringLiteral("demo.db"));
    if (const auto created = createDatabaseFile(path, options); !created)
      qFatal("%s", qPrintable(created.error().text));
    auto opened = Database::openSqlite(path);
    if (!opened)
      qFatal("%s", qPrintable(opened.error().text));
    db = std::move(opened).value();
  }

  QVariant scalar(const QString& sql) {
    Statement q(*db, sql);
    return q.first() ? q.value(0) : QVariant();
  }
};

} // namespace

class TestDemoData : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // The orders are stored as the order editor stores them: every row they
  // name exists and belongs where it should, and each order has its journal
  // entry at its own moment under its author's login.
  void ordersAreWholeAndJournalled() {
    DemoFile demo;
    QCOMPARE(demo.scalar(QStringLiteral("SELECT count(*) FROM Заявки")).toInt(), 400);
    QCOMPARE(
        demo
            .scalar(QStringLiteral(
                "SELECT count(*) FROM Заявки z WHERE NOT EXISTS (SELECT 1 FROM Клиенты WHERE ID=z.Клиент_ID) "
                "OR NOT EXISTS (SELECT 1 FROM Заказчики WHERE ID=z.Заказчик_ID AND Клиент_ID=z.Клиент_ID) "
                "OR NOT EXISTS (SELECT 1 FROM Авто WHERE ID=z.Автомобиль_ID AND Исполнитель_ID=z.Исполнитель_ID) "
                "OR NOT EXISTS (SELECT 1 FROM Водители WHERE ID=z.Водитель_ID AND Авто_ID=z.Автомобиль_ID) "
                "OR NOT EXISTS (SELECT 1 FROM Менеджеры WHERE ID=z.Менеджер_ID AND Исполнитель_ID=z.Исполнитель_ID) "
                "OR NOT EXISTS (SELECT 1 FROM Валюты WHERE ID=z.Валюта_ID) "
                "OR NOT EXISTS (SELECT 1 FROM Тарифы WHERE ID=z.Тариф_ID)"))
            .toInt(),
        0);
    QCOMPARE(demo.scalar(QStringLiteral("SELECT count(*) FROM Заявки z JOIN Пользователи u ON u.ID=z.Creator_ID "
                                        "JOIN Протокол p ON p.Действие='Создание заказа № ' || z.ID "
                                        "AND p.ДатаВремя=z.Создано AND p.Логин=u.Логин"))
                 .toInt(),
             400);
    QVERIFY(demo.scalar(QStringLiteral("SELECT count(*) FROM Заявки WHERE Done")).toInt() > 0);
    QVERIFY(demo.scalar(QStringLiteral("SELECT count(*) FROM Заявки WHERE Реклама_ID<>0")).toInt() > 0);
    QVERIFY(demo.scalar(QStringLiteral("SELECT count(*) FROM Расходные")).toInt() > 0);
    // Round amounts the register must show in full.
    QCOMPARE(demo.scalar(QStringLiteral("SELECT Сумма FROM Заявки WHERE ID=388")).toDouble(), 100000.0);
    QCOMPARE(demo.scalar(QStringLiteral("SELECT Сумма FROM Заявки WHERE ID=393")).toDouble(), 200000.0);
  }

  void sameOptionsGiveTheSameData() {
    const QString digest = QStringLiteral(
        "SELECT group_concat(ID || '|' || Создано || '|' || Клиент_ID || '|' || Водитель_ID || '|' || Сумма, ';') "
        "FROM (SELECT * FROM Заявки ORDER BY ID)");
    DemoFile first;
    DemoFile second;
    QCOMPARE(first.scalar(digest).toString(), second.scalar(digest).toString());
  }

  // The demo's managers work with orders and directories but leave deleting
  // entries and the office-wide lists to others.
  void managerStatusIsRestricted_data() {
    QTest::addColumn<QString>("right");
    QTest::addColumn<bool>("allowed");
    for (const char* denied : {"ClientManagerDelete", "WorkerManagerDelete", "SourceManagerDelete", "TarifManagerBtn",
                               "CurrencyManagerBtn", "FirmManagerBtn", "OrderDelete", "UserManager"})
      QTest::newRow(denied) << QString::fromLatin1(denied) << false;
    for (const char* allowed : {"ClientManager", "WorkerManager", "OrderEditor", "PaymentEditor"})
      QTest::newRow(allowed) << QString::fromLatin1(allowed) << true;
  }
  void managerStatusIsRestricted() {
    QFETCH(QString, right);
    QFETCH(bool, allowed);
    DemoFile demo;
    Statement q(*demo.db, QStringLiteral("SELECT Изменение FROM Полномочия WHERE Поле=:right AND "
                                         "Status_ID=(SELECT ID FROM Статусы WHERE Название='Менеджер')"));
    q.bind(QStringLiteral("right"), right);
    // A right without a row is granted.
    const bool granted = !q.first() || q.boolean(QStringLiteral("Изменение"));
    QCOMPARE(granted, allowed);
  }
};

VH_TEST_MAIN(TestDemoData)
#include "tst_demodata.moc"
