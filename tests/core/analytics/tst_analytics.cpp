#include "core/analytics/analyticsrepository.h"
#include "core/analytics/analyticssheet.h"
#include "core/common/clock.h"
#include "core/db/database.h"
#include "core/db/statement.h"
#include "core/documents/ziparchive.h"
#include "core/journal/journalwriter.h"
#include "core/order/ordercalc.h"
#include "core/rates/currencyrates.h"
#include "core/register/periodpreset.h"
#include "core/register/registerrepository.h"
#include "support/documentreader.h"
#include "support/testdatabase.h"
#include "support/testmain.h"

#include <QFile>
#include <QHash>
#include <QMap>
#include <QTemporaryDir>

using namespace vh;

Q_DECLARE_METATYPE(vh::Grouping)

namespace {

constexpr qint64 kRouble = 1, kDollar = 2; // the fixed rows of Валюты

// Adds an order of the administrator's, in roubles unless told, with its payments.
struct Orders {
  explicit Orders(bool demo = false) : data(demo) {}

  struct Paid {
    int side;
    QDate date;
    double amount;
    double roubles;
  };

  qint64 add(const QDateTime& start, double sum, double carrierRate, const QList<Paid>& payments = {},
             qint64 currency = kRouble, qint64 creator = 0, const QString& client = QStringLiteral("Клиент")) {
    const qint64 clientId = clientNamed(client);
    const qint64 id =
        data.exec("INSERT INTO Заявки (Creator_ID, Клиент_ID, Валюта_ID, НачалоЗаказа, ОкончаниеЗаказа, Маршрут, "
                  "Сумма, СтавкаИсполнителю, ВалютаИсполнителя_ID) VALUES (:u, :c, :v, :s, :s, :r, :sum, :rate, 0)",
                  {{"u", creator ? creator : data.adminId()},
                   {"c", clientId},
                   {"v", currency},
                   {"s", start},
                   {"r", QStringLiteral("Москва — Минск")},
                   {"sum", sum},
                   {"rate", carrierRate}});
    for (const Paid& p : payments)
      data.exec("INSERT INTO Платежи (Заявка_ID, Сторона, Дата, Сумма, СуммаРуб) VALUES (:o, :s, :d, :a, :r)",
                {{"o", id}, {"s", p.side}, {"d", p.date.startOfDay()}, {"a", p.amount}, {"r", p.roubles}});
    return id;
  }

  qint64 clientNamed(const QString& name) {
    const QVariant id = data.scalar("SELECT ID FROM Клиенты WHERE Организация=:n", {{"n", name}});
    if (id.isValid())
      return id.toLongLong();
    return data.exec("INSERT INTO Клиенты (Организация) VALUES (:n)", {{"n", name}});
  }

  QList<AnalyticsRow> rows(Grouping grouping, const Period& period) {
    auto rows = AnalyticsRepository(data.db()).rows(grouping, period);
    if (!rows)
      qFatal("%s", qPrintable(rows.error().fullText()));
    return *rows;
  }

  test::TestDatabase data;
};

// What one group holds, summed order by order as the money page reckons each.
struct Expected {
  int orders = 0;
  Money revenue;
  Money cost;
  int unpriced = 0;
};

// Every order's figures from plain statements over orders and payments, and
// the currencies' latest rates as the money page reads them.
QMap<QString, Expected> expectedGroups(test::TestDatabase& data, Grouping grouping, const Period& period) {
  Database& db = data.db();
  QHash<qint64, OrderPayments> payments;
  {
    Statement q(db, QStringLiteral("SELECT Заявка_ID, Сторона, Сумма, СуммаРуб FROM Платежи"));
    q.exec();
    while (q.next()) {
      Payment p;
      p.amount = q.money(QStringLiteral("Сумма"));
      p.roubles = q.money(QStringLiteral("СуммаРуб"));
      payments[q.integer(QStringLiteral("Заявка_ID"))].of(PaymentSide(q.integer(QStringLiteral("Сторона")))).append(p);
    }
  }
  CurrencyRates rates(db);
  const auto latest = [&](qint64 currency) {
    const auto rate = rates.latest(currency);
    return rate ? *rate : std::nullopt;
  };
  QMap<QString, Expected> groups;
  Statement q(db, QStringLiteral("SELECT ID, Creator_ID, Клиент_ID, Исполнитель_ID, ТипТС_ID, Маршрут, НачалоЗаказа, "
                                 "Сумма, СтавкаИсполнителю, Валюта_ID, ВалютаИсполнителя_ID FROM Заявки"));
  q.exec();
  while (q.next()) {
    if (q.isNull(QStringLiteral("НачалоЗаказа")))
      continue;
    const QDateTime start = q.dateTime(QStringLiteral("НачалоЗаказа"));
    if (start < period.from.startOfDay() || start >= period.to.addDays(1).startOfDay())
      continue;
    QString key;
    switch (grouping) {
    case Grouping::Month: key = start.toString(QStringLiteral("yyyy-MM")); break;
    case Grouping::Manager: key = q.text(QStringLiteral("Creator_ID")); break;
    case Grouping::Client: key = q.text(QStringLiteral("Клиент_ID")); break;
    case Grouping::Carrier: key = q.text(QStringLiteral("Исполнитель_ID")); break;
    case Grouping::Route: key = q.text(QStringLiteral("Маршрут")); break;
    case Grouping::VehicleType: key = q.text(QStringLiteral("ТипТС_ID")); break;
    }
    const qint64 id = q.integer(QStringLiteral("ID"));
    const qint64 currency = q.integer(QStringLiteral("Валюта_ID"));
    const qint64 carrierCurrency = q.integer(QStringLiteral("ВалютаИсполнителя_ID"));
    const auto client = sideRoubles(q.money(QStringLiteral("Сумма")), payments[id].client, latest(currency));
    const auto carrier = sideRoubles(q.money(QStringLiteral("СтавкаИсполнителю")), payments[id].carrier,
                                     latest(carrierCurrency ? carrierCurrency : currency));
    Expected& e = groups[key];
    ++e.orders;
    if (client && carrier) {
      e.revenue += *client;
      e.cost += *carrier;
    } else {
      ++e.unpriced;
    }
  }
  return groups;
}

const Period kMarch{QDate(2026, 3, 1), QDate(2026, 3, 31)};

AnalyticsRow group(const QString& key, const QString& name, int orders, Money revenue, Money cost) {
  AnalyticsRow r;
  r.key = key;
  r.group = name;
  r.orders = orders;
  r.revenue = revenue;
  r.cost = cost;
  return r;
}

// The parts of a written sheet, and the sheet as a spreadsheet program reads it.
struct Written {
  explicit Written(const AnalyticsSheet& content) {
    const Result<QByteArray> bytes = writeAnalyticsSheet(content);
    if (!bytes)
      qFatal("the sheet was not written: %s", qPrintable(bytes.error().text));
    const Result<ZipArchive> zip = ZipArchive::read(*bytes);
    if (!zip)
      qFatal("the sheet is no archive: %s", qPrintable(zip.error().text));
    for (const ZipArchive::Entry& e : zip->entries())
      parts.insert(e.name, QString::fromUtf8(e.data));
    QFile file(dir.filePath(QStringLiteral("a.xlsx")));
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size())
      qFatal("cannot write %s", qPrintable(file.fileName()));
    path = file.fileName();
  }
  QTemporaryDir dir;
  QString path;
  QMap<QString, QString> parts;
};

} // namespace

class TestAnalytics : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void cleanup() { Clock::reset(); }

  // Every grouping's figures equal the orders' own, summed one by one, on the
  // demo data with a losing order, an order in a currency whose rate was never
  // fetched and one partly paid in dollars at its own rate; each row lists
  // exactly its orders in the register.
  void groupsEqualPlainStatements_data() {
    QTest::addColumn<Grouping>("grouping");
    for (const Grouping g : kGroupings)
      QTest::newRow(qPrintable(groupingCaption(g))) << g;
  }
  void groupsEqualPlainStatements() {
    QFETCH(Grouping, grouping);
    Orders o(true);
    const QDate today = QDate::currentDate();
    const QDateTime start(today.addDays(-10), QTime(10, 0));
    o.add(start, 1000, 1500, {}, kRouble, 0, QStringLiteral("Убыточный клиент"));
    o.data.exec("INSERT INTO Валюты (Валюта, Код, Курс) VALUES ('Юань', 'CNY', 0)");
    const qint64 yuan = o.data.scalar("SELECT ID FROM Валюты WHERE Код='CNY'").toLongLong();
    o.add(start, 500, 400, {}, yuan);
    o.add(start, 100, 70, {{0, today.addDays(-3), 40, 3700}}, kDollar);
    const Period period{today.addMonths(-6), today.addMonths(1)};

    const QMap<QString, Expected> expected = expectedGroups(o.data, grouping, period);
    const QList<AnalyticsRow> rows = o.rows(grouping, period);
    QCOMPARE(rows.size(), expected.size());
    QVERIFY(rows.size() > 1);
    RegisterRepository registerRows(o.data.db());
    for (const AnalyticsRow& row : rows) {
      const QString key = row.key.toString();
      QVERIFY2(expected.contains(key), qPrintable(key));
      const Expected& e = expected[key];
      QCOMPARE(row.orders, e.orders);
      QCOMPARE(row.revenue, e.revenue);
      QCOMPARE(row.cost, e.cost);
      QCOMPARE(row.unpriced, e.unpriced);
      const RegisterConditions conditions = AnalyticsRepository::conditions(grouping, row.key, period);
      const auto listed = registerRows.load(&conditions);
      VH_VERIFY_OK(listed);
      QCOMPARE(int(listed->rows.size()), row.orders);
    }
    // Largest margin first, months in the calendar's order.
    for (qsizetype i = 1; i < rows.size(); ++i) {
      if (grouping == Grouping::Month)
        QVERIFY(rows[i - 1].key.toString() < rows[i].key.toString());
      else
        QVERIFY(rows[i - 1].margin() >= rows[i].margin());
    }
    const AnalyticsRow total = analyticsTotal(rows);
    QCOMPARE(total.unpriced, 1);
    QCOMPARE(total.orders,
             int(o.data.count("Заявки", "НачалоЗаказа>=:f AND НачалоЗаказа<:t",
                              {{"f", period.from.startOfDay()}, {"t", period.to.addDays(1).startOfDay()}})));
  }

  void losingOrderCountsNegative() {
    Orders o;
    o.add(QDateTime(QDate(2026, 3, 5), QTime(9, 0)), 1000, 1500, {}, kRouble, 0, QStringLiteral("А"));
    o.add(QDateTime(QDate(2026, 3, 6), QTime(9, 0)), 2000, 1200, {{0, QDate(2026, 3, 7), 2000, 2000}}, kRouble, 0,
          QStringLiteral("Б"));
    const QList<AnalyticsRow> rows = o.rows(Grouping::Client, kMarch);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].group, QStringLiteral("Б"));
    QCOMPARE(rows[0].margin(), 800_money);
    QCOMPARE(rows[1].group, QStringLiteral("А"));
    QCOMPARE(rows[1].margin(), -500_money);
    QCOMPARE(*rows[1].marginPercent(), -50.0);
    QCOMPARE(*rows[1].averageMargin(), -500_money);
    const AnalyticsRow total = analyticsTotal(rows);
    QCOMPARE(total.margin(), 300_money);
    QCOMPARE(total.revenue, 3000_money);
    QCOMPARE(total.orders, 2);
    const QList<AnalyticsRow> months = o.rows(Grouping::Month, kMarch);
    QCOMPARE(months.size(), 1);
    QCOMPARE(months[0].group, QStringLiteral("Март 2026"));
    QCOMPARE(months[0].margin(), 300_money);
  }

  // The presets reckon from the clock's today; an order counts in the period
  // from its first day's midnight to its last day's end.
  void periodEdges_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("preset");
    QTest::addColumn<int>("orders");
    // Orders start on 28.02 23:59:59, 01.03 00:00, 31.03 23:59:59, 01.04 00:00.
    QTest::newRow("this month, on its first morning")
        << QDateTime(QDate(2026, 3, 1), QTime(0, 0)) << int(PeriodPreset::ThisMonth) << 2;
    QTest::newRow("this month, on its last evening")
        << QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59)) << int(PeriodPreset::ThisMonth) << 2;
    QTest::newRow("last month, from April")
        << QDateTime(QDate(2026, 4, 1), QTime(0, 0, 1)) << int(PeriodPreset::LastMonth) << 2;
    QTest::newRow("this quarter, from March")
        << QDateTime(QDate(2026, 3, 15), QTime(12, 0)) << int(PeriodPreset::ThisQuarter) << 3;
    QTest::newRow("this year") << QDateTime(QDate(2026, 6, 1), QTime(12, 0)) << int(PeriodPreset::ThisYear) << 4;
    QTest::newRow("last 12 months, from February")
        << QDateTime(QDate(2026, 2, 28), QTime(12, 0)) << int(PeriodPreset::Last12Months) << 1;
  }
  void periodEdges() {
    QFETCH(QDateTime, now);
    QFETCH(int, preset);
    QFETCH(int, orders);
    Orders o;
    for (const QDateTime& start :
         {QDateTime(QDate(2026, 2, 28), QTime(23, 59, 59)), QDateTime(QDate(2026, 3, 1), QTime(0, 0)),
          QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59)), QDateTime(QDate(2026, 4, 1), QTime(0, 0))})
      o.add(start, 100, 50);
    Clock::setNow([now] { return now; });
    const auto [from, to] = presetPeriod(PeriodPreset(preset), Clock::today());
    const QList<AnalyticsRow> rows = o.rows(Grouping::Manager, Period{from, to});
    QCOMPARE(analyticsTotal(rows).orders, orders);
  }

  // A manager earns his rate of the margin of his orders whose clients
  // finished paying in full within the period.
  void bonusRule_data() {
    QTest::addColumn<QList<QDate>>("clientPayments"); // each half of the order sum
    QTest::addColumn<bool>("counted");
    const QDate before(2026, 2, 20), inside(2026, 3, 10), after(2026, 4, 2);
    QTest::newRow("paid in full inside") << QList<QDate>{inside, inside} << true;
    QTest::newRow("paid in full on the last day") << QList<QDate>{QDate(2026, 3, 31), QDate(2026, 3, 31)} << true;
    QTest::newRow("paid in full before") << QList<QDate>{before, before} << false;
    QTest::newRow("paid in full after") << QList<QDate>{after, after} << false;
    QTest::newRow("across, finished inside") << QList<QDate>{before, inside} << true;
    QTest::newRow("across, finished after") << QList<QDate>{inside, after} << false;
    QTest::newRow("half paid inside") << QList<QDate>{inside} << false;
    QTest::newRow("unpaid") << QList<QDate>{} << false;
  }
  void bonusRule() {
    QFETCH(QList<QDate>, clientPayments);
    QFETCH(bool, counted);
    Orders o;
    const qint64 manager =
        o.data.exec("INSERT INTO Пользователи (ФИО, Логин, ПроцентБонуса) VALUES ('Иванов', 'ivanov', 10)");
    QList<Orders::Paid> paid;
    for (const QDate& date : clientPayments)
      paid.append({0, date, 600, 600});
    o.add(QDateTime(QDate(2026, 2, 1), QTime(9, 0)), 1200, 700, paid, kRouble, manager);
    // Another manager's order, paid inside, is not his.
    o.add(QDateTime(QDate(2026, 3, 1), QTime(9, 0)), 1000, 100, {{0, QDate(2026, 3, 5), 1000, 1000}});

    const auto bonuses = AnalyticsRepository(o.data.db()).bonuses(kMarch);
    VH_VERIFY_OK(bonuses);
    const auto it =
        std::find_if(bonuses->begin(), bonuses->end(), [&](const BonusRow& r) { return r.userId == manager; });
    QVERIFY(it != bonuses->end());
    QCOMPARE(it->ratePercent, 10.0);
    QCOMPARE(it->orders, counted ? 1 : 0);
    QCOMPARE(it->margin, counted ? 500_money : Money());
    QCOMPARE(it->bonus, counted ? 50_money : Money());
  }

  void bonusAmount_data() {
    QTest::addColumn<Money>("margin");
    QTest::addColumn<double>("rate");
    QTest::addColumn<Money>("bonus");
    QTest::newRow("ten percent") << 12345.67_money << 10.0 << 1234.57_money;
    QTest::newRow("a fraction of a percent") << 1000_money << 2.5 << 25_money;
    QTest::newRow("no rate") << 1000_money << 0.0 << Money();
    QTest::newRow("a loss earns nothing") << -1000_money << 10.0 << Money();
  }
  void bonusAmount() {
    QFETCH(Money, margin);
    QFETCH(double, rate);
    QFETCH(Money, bonus);
    QCOMPARE(bonusFor(margin, rate), bonus);
  }

  // The months' chart holds revenue and margin as columns, a loss as a red
  // point, and the percent as a line of its own; the cells it reads are the
  // table's.
  void exportHoldsTheTableAndItsCharts() {
    AnalyticsSheet content;
    content.grouping = Grouping::Month;
    content.period = {QDate(2026, 1, 1), QDate(2026, 3, 31)};
    content.rows = {group("2026-01", "Январь 2026", 3, 3000_money, 2000_money),
                    group("2026-02", "Февраль 2026", 1, 1000_money, 1500_money),
                    group("2026-03", "Март 2026", 2, 4000_money, 3000_money)};
    content.notes = {QStringLiteral("Заметка")};
    const Written w(content);
    const test::XlsxReader sheet(w.path);
    QCOMPARE(sheet.text("A1"), QStringLiteral("Аналитика по месяцам с 01.01.2026 по 31.03.2026"));
    QCOMPARE(sheet.text("A3"), QStringLiteral("Группа"));
    QCOMPARE(sheet.text("G3"), QStringLiteral("Средняя маржа, руб."));
    QCOMPARE(sheet.text("A5"), QStringLiteral("Февраль 2026"));
    QCOMPARE(sheet.number("E5"), -500.0);
    QCOMPARE(sheet.number("F5"), -0.5);
    QCOMPARE(sheet.text("A7"), QStringLiteral("Итого"));
    QCOMPARE(sheet.number("B7"), 6.0);
    QCOMPARE(sheet.number("E7"), 1500.0);
    QCOMPARE(sheet.text("A9"), QStringLiteral("Заметка"));

    QVERIFY(w.parts.contains("xl/charts/chart1.xml"));
    QVERIFY(w.parts.contains("xl/charts/chart2.xml"));
    QVERIFY(w.parts.contains("xl/drawings/drawing1.xml"));
    QVERIFY(w.parts.value("[Content_Types].xml")
                .contains("application/vnd.openxmlformats-officedocument.drawingml.chart+xml"));
    const QString columns = w.parts.value("xl/charts/chart1.xml");
    QVERIFY(columns.contains("<c:barChart>"));
    QVERIFY(columns.contains("<c:barDir val=\"col\"/>"));
    QVERIFY(columns.contains("'Аналитика'!$C$4:$C$6"));
    QVERIFY(columns.contains("'Аналитика'!$E$4:$E$6"));
    QVERIFY(columns.contains("'Аналитика'!$A$4:$A$6"));
    // The loss, the second point of the margin, is red.
    QVERIFY(columns.contains("<c:dPt><c:idx val=\"1\"/>"));
    QVERIFY(columns.contains("C62828"));
    const QString line = w.parts.value("xl/charts/chart2.xml");
    QVERIFY(line.contains("<c:lineChart>"));
    QVERIFY(line.contains("'Аналитика'!$F$4:$F$6"));
  }

  // Other groupings chart the ten that earned most, written first.
  void exportChartsTheFirstTen() {
    AnalyticsSheet content;
    content.grouping = Grouping::Client;
    content.period = kMarch;
    for (int i = 0; i < 12; ++i)
      content.rows.append(group(QString::number(i), QStringLiteral("Клиент %1").arg(i), 1,
                                Money::fromUnits(1000 + i * 100), 1000_money));
    const Written w(content);
    const test::XlsxReader sheet(w.path);
    QCOMPARE(sheet.text("A4"), QStringLiteral("Клиент 11"));
    QCOMPARE(sheet.text("A13"), QStringLiteral("Клиент 2"));
    QCOMPARE(sheet.text("A14"), QStringLiteral("Клиент 0"));
    QCOMPARE(sheet.text("A15"), QStringLiteral("Клиент 1"));
    QCOMPARE(sheet.text("A16"), QStringLiteral("Итого"));
    QVERIFY(w.parts.contains("xl/charts/chart1.xml"));
    QVERIFY(!w.parts.contains("xl/charts/chart2.xml"));
    QVERIFY(w.parts.value("xl/charts/chart1.xml").contains("'Аналитика'!$E$4:$E$13"));
    QVERIFY(!w.parts.value("xl/charts/chart1.xml").contains("<c:dPt>"));
  }

  void bonusRateIsStoredAndJournalled() {
    Orders o;
    const qint64 manager = o.data.exec("INSERT INTO Пользователи (ФИО, Логин) VALUES ('Петров', 'petrov')");
    JournalWriter journal(o.data.db(), QStringLiteral("Administrator"));
    VH_VERIFY_OK(AnalyticsRepository(o.data.db()).setBonusRate(manager, 7.5, journal));
    QCOMPARE(o.data.scalar("SELECT ПроцентБонуса FROM Пользователи WHERE ID=:id", {{"id", manager}}).toDouble(), 7.5);
    QCOMPARE(
        o.data.count("Протокол", "Действие=:a", {{"a", QStringLiteral("Изменение процента бонуса: Петров, 7,50 %")}}),
        1);
    const Result<void> gone = AnalyticsRepository(o.data.db()).setBonusRate(manager + 100, 5, journal);
    QVERIFY(!gone);
  }
};

VH_TEST_MAIN(TestAnalytics)
#include "tst_analytics.moc"
