/*
 * Tests how an OrderFilter narrows the order register. registerConditions turns the filter into
 * clauses with bound values, and RegisterRepository::load runs them. A single Fixture holding four
 * orders is built once in initTestCase and only read, and it serves a data-driven table in which
 * each row names the order ids it expects. Other cases check that typed text never enters clause
 * text, that the unfiltered register hides archived orders, that a refused read leaves the
 * connection usable, that a long register reads back every value, and that OrderFilterRepository
 * offers distinct names for the filter's lists.
 */
#include "core/register/orderfilter.h"
#include "core/register/registerrepository.h"
#include "support/testdatabase.h"
#include "support/testmain.h"

using namespace vh;

// Lets OrderFilter be a QTest data column read by QFETCH.
Q_DECLARE_METATYPE(vh::OrderFilter)

namespace {

using Ids = QList<qint64>;

// The year is fixed at 2026; seconds default to 0.
QDateTime at(int month, int day, int hour, int minute, int second = 0) {
  return QDateTime(QDate(2026, month, day), QTime(hour, minute, second));
}

// Four orders that differ in every criterion; order 3 is archived.
class Fixture final {
public:
  // The cases expect the four orders to get ids 1 to 4 in insertion order, which also holds for
  // the literal ids in the payment updates.
  Fixture() {
    petrov = data.exec("INSERT INTO Пользователи (ФИО, Логин, Status_ID) VALUES ('Петров П.', 'petrov', 1)");
    const qint64 regular = group("Постоянные");
    const qint64 oneOff = group("Разовые");
    const qint64 alpha = client("ООО «Альфа»", regular);
    const qint64 obrien = client("O'Brien Logistics", oneOff);
    // Group id 0 is none of the inserted groups, so this client's order matches no group
    // criterion.
    const qint64 beta = client("ЗАО Бета", 0);
    const qint64 ivanov = contact(alpha, "Иванов Иван");
    const qint64 smirnova = contact(obrien, "Смирнова Ольга");
    const qint64 petrovContact = contact(beta, "Петров Пётр");
    const qint64 transline = carrier("ТрансЛайн");
    const qint64 fast = carrier("Быстрые грузы");
    const qint64 volvo = vehicle(transline, "Volvo", "А123ВС77");
    const qint64 man = vehicle(fast, "MAN", "К777ОР99");
    const qint64 sidorov = driver(volvo, "Сидоров");
    const qint64 kuznetsov = driver(man, "Кузнецов");
    // Advert channels are rows of the Реклама table, which is the second list for that source.
    const qint64 paper = named("Реклама", "Газета");
    const qint64 web = named("Реклама", "Интернет");
    const qint64 orlov = data.exec("INSERT INTO Диспетчеры (ФИО) VALUES ('Орлов')");
    // These names are never inserted here, so they must already exist in the fresh database.
    const qint64 tent = idOf("ТС", "Тент 20 т");
    const qint64 fridge = idOf("ТС", "Рефрижератор");
    const qint64 advert = idOf("Источники", "Реклама");
    const qint64 dispatcher = idOf("Источники", "Диспетчер");
    const qint64 steady = idOf("Источники", "Постоянный клиент");
    const qint64 admin = data.adminId();

    // Fields follow Order: created, creator, client, contact, type, carrier, vehicle, driver,
    // route, start, sum, payment, done, source, advert, dispatcher.
    order({at(3, 1, 10, 0), admin, alpha, ivanov, tent, transline, volvo, sidorov, "Москва — Рига", at(3, 5, 8, 0),
           1000, 0, false, advert, paper, 0});
    // Registered at 23:59:30, close to the day's upper bound of 23:59:59.
    order({at(3, 2, 23, 59, 30), petrov, obrien, smirnova, fridge, fast, man, kuznetsov, "Санкт-Петербург — Хельсинки",
           at(3, 10, 0, 0), 2500.5, 1, false, advert, web, 0});
    // Registered exactly at midnight, archived, with the route in capitals and the source
    // Диспетчер naming Orlov.
    order({at(3, 3, 0, 0), admin, beta, petrovContact, tent, transline, volvo, sidorov, "РИГА — Вильнюс",
           at(4, 1, 9, 0), 500, 0, true, dispatcher, 0, orlov});
    // Starts at 00:00:30, inside a period ending at 00:00:59; the "50%" in the route tests literal
    // matching.
    order({at(3, 3, 12, 0), petrov, alpha, ivanov, fridge, fast, man, kuznetsov, "Казань, 50% груза",
           at(3, 10, 0, 0, 30), 3000, 1, false, steady, 0, 0});
    // Orders 1 and 2 are paid by the client; only order 2 is paid to the carrier.
    data.exec("UPDATE Заявки SET ОплатаКлиента=True WHERE ID IN (1, 2)");
    data.exec("UPDATE Заявки SET ОплатаИсполнителю=True WHERE ID=2");
  }

  // Any failed load aborts the whole run, since no ids could be compared.
  Ids ids(const OrderFilter& filter) {
    const RegisterConditions conditions = registerConditions(filter);
    const auto rows = RegisterRepository(data.db()).load(&conditions);
    if (!rows)
      qFatal("filtered register failed: %s", qPrintable(rows.error().text));
    Ids out;
    for (const RegisterRow& row : rows->rows)
      out.append(row.id);
    return out;
  }

  test::TestDatabase data;
  qint64 petrov = 0;

private:
  struct Order {
    QDateTime created;
    qint64 creator, client, contact, type, carrier, vehicle, driver;
    const char* route;
    QDateTime start;
    double sum;
    // 1 is cashless and 0 is cash: orders 2 and 4 hold 1.
    int payment;
    bool done;
    qint64 source, advert, dispatcher;
  };

  // :s is bound once and used for both НачалоЗаказа and ОкончаниеЗаказа, so each order ends when
  // it starts.
  void order(const Order& o) {
    data.exec(
        "INSERT INTO Заявки (Создано, Creator_ID, Клиент_ID, Заказчик_ID, ТипТС_ID, Исполнитель_ID, Автомобиль_ID, "
        "Водитель_ID, Маршрут, НачалоЗаказа, ОкончаниеЗаказа, Сумма, Расчет, Done, Источник_ID, Реклама_ID, "
        "Диспетчер_ID) VALUES (:c, :u, :k, :z, :t, :i, :a, :d, :r, :s, :s, :sum, :p, :done, :src, :adv, :disp)",
        {{"c", o.created},
         {"u", o.creator},
         {"k", o.client},
         {"z", o.contact},
         {"t", o.type},
         {"i", o.carrier},
         {"a", o.vehicle},
         {"d", o.driver},
         {"r", QString::fromUtf8(o.route)},
         {"s", o.start},
         {"sum", o.sum},
         {"p", o.payment},
         {"done", o.done},
         {"src", o.source},
         {"adv", o.advert},
         {"disp", o.dispatcher}});
  }
  qint64 group(const char* name) {
    return data.exec("INSERT INTO Группы (Наименование) VALUES (:n)", {{"n", QString::fromUtf8(name)}});
  }
  qint64 client(const char* name, qint64 groupId) {
    return data.exec("INSERT INTO Клиенты (Организация, Группа_ID) VALUES (:n, :g)",
                     {{"n", QString::fromUtf8(name)}, {"g", groupId}});
  }
  qint64 contact(qint64 clientId, const char* name) {
    return data.exec("INSERT INTO Заказчики (Клиент_ID, ФИО) VALUES (:c, :n)",
                     {{"c", clientId}, {"n", QString::fromUtf8(name)}});
  }
  qint64 carrier(const char* name) {
    return data.exec("INSERT INTO Исполнители (Исполнитель) VALUES (:n)", {{"n", QString::fromUtf8(name)}});
  }
  qint64 vehicle(qint64 carrierId, const char* make, const char* plate) {
    return data.exec("INSERT INTO Авто (Исполнитель_ID, Марка, Номер) VALUES (:c, :m, :p)",
                     {{"c", carrierId}, {"m", QString::fromUtf8(make)}, {"p", QString::fromUtf8(plate)}});
  }
  qint64 driver(qint64 vehicleId, const char* name) {
    return data.exec("INSERT INTO Водители (Авто_ID, Водитель) VALUES (:a, :n)",
                     {{"a", vehicleId}, {"n", QString::fromUtf8(name)}});
  }
  // A table cannot be a bound value, so its name is formatted into the text, while the row's name
  // is bound.
  qint64 named(const char* table, const char* name) {
    return data.exec(QStringLiteral("INSERT INTO %1 (Наименование) VALUES (:n)").arg(QString::fromUtf8(table)),
                     {{"n", QString::fromUtf8(name)}});
  }
  qint64 idOf(const char* table, const char* name) {
    return data
        .scalar(QStringLiteral("SELECT ID FROM %1 WHERE Наименование=:n").arg(QString::fromUtf8(table)),
                {{"n", QString::fromUtf8(name)}})
        .toLongLong();
  }
};

// An empty end leaves that side of the range open.
template <typename T> Bounds<T> between(std::optional<T> from, std::optional<T> to) {
  return Bounds<T>{from, to};
}

} // namespace

class TestOrderFilter : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // The criteria only read, so one fixture serves every case.
  void initTestCase() { m_fixture = std::make_unique<Fixture>(); }
  void cleanupTestCase() { m_fixture.reset(); }

  void narrowsTheRegister_data() {
    QTest::addColumn<OrderFilter>("filter");
    QTest::addColumn<Ids>("expected");
    using S = OrderFilter::Status;
    // Applies the setter to a default filter and returns the result.
    auto with = [](auto set) {
      OrderFilter f;
      set(f);
      return f;
    };
    // The empty filter lists order 3 as well, whereas load without conditions hides it.
    const Ids all{1, 2, 3, 4};

    QTest::newRow("no criterion: archived too") << OrderFilter{} << all;
    // Both bounds are inclusive.
    QTest::newRow("numbers") << with([](OrderFilter& f) { f.numbers = between<qint64>(2, 3); }) << Ids{2, 3};
    QTest::newRow("numbers, empty upper box")
        << with([](OrderFilter& f) { f.numbers = between<qint64>(3, {}); }) << Ids{3, 4};
    QTest::newRow("numbers, both boxes empty")
        << with([](OrderFilter& f) { f.numbers = between<qint64>({}, {}); }) << all;
    // Unlike empty boxes, zeros are a real range, and no order has id 0.
    QTest::newRow("numbers, both 0") << with([](OrderFilter& f) { f.numbers = between<qint64>(0, 0); }) << Ids{};
    QTest::newRow("registered on one day, last second included")
        << with([](OrderFilter& f) { f.registered = between<QDateTime>(at(3, 2, 0, 0), at(3, 2, 23, 59, 59)); })
        << Ids{2};
    QTest::newRow("registered from midnight")
        << with([](OrderFilter& f) { f.registered = between<QDateTime>(at(3, 3, 0, 0), at(3, 3, 23, 59, 59)); })
        << Ids{3, 4};
    // Order 1 starts on 3/5, order 2 at midnight on 3/10 and order 4 at 00:00:30; order 3 starts
    // in April.
    QTest::newRow("start period") << with([](OrderFilter& f) {
      f.started = between<QDateTime>(at(3, 5, 0, 0), at(3, 10, 0, 0, 59));
    }) << Ids{1, 2, 4};
    QTest::newRow("author") << with([](OrderFilter& f) { f.authorLogin = "petrov"; }) << Ids{2, 4};
    // An empty login matches no author, while an empty route keyword matches every order.
    QTest::newRow("author not chosen") << with([](OrderFilter& f) { f.authorLogin = ""; }) << Ids{};
    QTest::newRow("author with a quote") << with([](OrderFilter& f) { f.authorLogin = "o'hara"; }) << Ids{};
    QTest::newRow("status active") << with([](OrderFilter& f) { f.status = S::Active; }) << Ids{1, 2, 4};
    QTest::newRow("status archived") << with([](OrderFilter& f) { f.status = S::Archived; }) << Ids{3};
    QTest::newRow("status all") << with([](OrderFilter& f) { f.status = S::Any; }) << all;
    // Matches "Москва — Рига" and "РИГА — Вильнюс", so letter case is ignored for Cyrillic.
    QTest::newRow("route, Cyrillic letter case") << with([](OrderFilter& f) { f.routeKeyword = "рига"; }) << Ids{1, 3};
    QTest::newRow("route, percent is a letter") << with([](OrderFilter& f) { f.routeKeyword = "50%"; }) << Ids{4};
    // No route holds an underscore; as a wildcard it would have matched every route.
    QTest::newRow("route, underscore is a letter") << with([](OrderFilter& f) { f.routeKeyword = "_"; }) << Ids{};
    QTest::newRow("route, empty text") << with([](OrderFilter& f) { f.routeKeyword = ""; }) << all;
    QTest::newRow("advert channel") << with([](OrderFilter& f) {
      f.source = "Реклама";
      f.sourceDetail = "Газета";
    }) << Ids{1};
    QTest::newRow("advert without a channel") << with([](OrderFilter& f) { f.source = "Реклама"; }) << Ids{};
    QTest::newRow("dispatcher") << with([](OrderFilter& f) {
      f.source = "Диспетчер";
      f.sourceDetail = "Орлов";
    }) << Ids{3};
    // Постоянный клиент has no second list, so the detail is ignored; order 4 matches though its
    // advert is 0.
    QTest::newRow("plain source ignores a second choice") << with([](OrderFilter& f) {
      f.source = "Постоянный клиент";
      f.sourceDetail = "Газета";
    }) << Ids{4};
    // Постоянные holds only ООО «Альфа», which has orders 1 and 4.
    QTest::newRow("client group") << with([](OrderFilter& f) { f.group = "Постоянные"; }) << Ids{1, 4};
    QTest::newRow("vehicle type") << with([](OrderFilter& f) { f.vehicleType = "Тент 20 т"; }) << Ids{1, 3};
    QTest::newRow("client, quote and case") << with([](OrderFilter& f) { f.client = "o'BRIEN"; }) << Ids{2};
    QTest::newRow("client, part of the name") << with([](OrderFilter& f) { f.client = "альфа"; }) << Ids{1, 4};
    QTest::newRow("contact person") << with([](OrderFilter& f) { f.contact = "ИВАНОВ"; }) << Ids{1, 4};
    QTest::newRow("carrier") << with([](OrderFilter& f) { f.carrier = "транс"; }) << Ids{1, 3};
    QTest::newRow("registration number") << with([](OrderFilter& f) { f.plate = "к777"; }) << Ids{2, 4};
    QTest::newRow("make") << with([](OrderFilter& f) { f.make = "VOLVO"; }) << Ids{1, 3};
    QTest::newRow("driver") << with([](OrderFilter& f) { f.driver = "сидор"; }) << Ids{1, 3};
    // The sums are 1000, 2500.5, 500 and 3000; only 1000 falls within 1000..2500, because 2500.5
    // lies just above.
    QTest::newRow("amount") << with([](OrderFilter& f) { f.amount = between<Money>(1000_money, 2500_money); })
                            << Ids{1};
    QTest::newRow("amount, empty lower box")
        << with([](OrderFilter& f) { f.amount = between<Money>({}, 1000_money); }) << Ids{1, 3};
    QTest::newRow("cashless") << with([](OrderFilter& f) { f.payment = OrderFilter::Payment::Cashless; }) << Ids{2, 4};
    QTest::newRow("cash") << with([](OrderFilter& f) { f.payment = OrderFilter::Payment::Cash; }) << Ids{1, 3};
    QTest::newRow("paid by the client") << with([](OrderFilter& f) { f.clientPaid = true; }) << Ids{1, 2};
    QTest::newRow("not paid by the client") << with([](OrderFilter& f) { f.clientPaid = false; }) << Ids{3, 4};
    QTest::newRow("paid to the carrier") << with([](OrderFilter& f) { f.carrierPaid = true; }) << Ids{2};
    // Client-paid orders are 1 and 2; excluding carrier-paid order 2 leaves 1.
    QTest::newRow("paid by the client, not to the carrier") << with([](OrderFilter& f) {
      f.clientPaid = true;
      f.carrierPaid = false;
    }) << Ids{1};
    QTest::newRow("active Volvo orders") << with([](OrderFilter& f) {
      f.status = S::Active;
      f.make = "volvo";
    }) << Ids{1};
    // Альфа gives 1 and 4, at least 2000 keeps 4 (3000), which is cashless and registered in
    // March.
    QTest::newRow("client, amount and payment") << with([](OrderFilter& f) {
      f.client = "Альфа";
      f.amount = between<Money>(2000_money, {});
      f.payment = OrderFilter::Payment::Cashless;
      f.registered = between<QDateTime>(at(3, 1, 0, 0), at(3, 31, 23, 59, 59));
    }) << Ids{4};
  }
  void narrowsTheRegister() {
    QFETCH(OrderFilter, filter);
    QFETCH(Ids, expected);
    QCOMPARE(m_fixture->ids(filter), expected);
  }

  // Typed text never becomes statement text, whatever it holds.
  void bindsEveryValue() {
    const QString marker = QStringLiteral("Zq' OR 1=1 --");
    OrderFilter f;
    f.authorLogin = f.source = f.routeKeyword = f.vehicleType = f.plate = f.make = f.client = f.contact = f.carrier =
        f.driver = f.group = marker;
    f.sourceDetail = marker;
    const RegisterConditions conditions = registerConditions(f);
    // Eleven fields besides sourceDetail hold the marker, and eleven clauses are expected.
    QCOMPARE(conditions.clauses.size(), 11);
    for (const QString& clause : conditions.clauses)
      QVERIFY2(!clause.contains(QStringLiteral("Zq")), qPrintable(clause));
    // The filter still runs, and the marker matches nothing.
    QCOMPARE(m_fixture->ids(f), Ids{});
  }

  void unfilteredRegisterHidesTheArchive() {
    const auto rows = RegisterRepository(m_fixture->data.db()).load();
    VH_VERIFY_OK(rows);
    Ids ids;
    for (const RegisterRow& row : rows->rows)
      ids.append(row.id);
    QCOMPARE(ids, (Ids{1, 2, 4}));
  }

  // A read the engine refuses says why, and the connection serves the next
  // read as before.
  void failedReadLeavesTheConnectionReady() {
    RegisterRepository repository(m_fixture->data.db());
    // The clause names a column that does not exist, so the engine refuses the read.
    const RegisterConditions broken{{QStringLiteral("Заявки.НетТакогоПоля=:x")}, {{QStringLiteral("x"), 1}}};
    const auto failed = repository.load(&broken);
    QVERIFY(!failed);
    // The error detail carries the engine's message, which names the column.
    QVERIFY2(failed.error().detail.contains(QStringLiteral("НетТакогоПоля"), Qt::CaseInsensitive),
             qPrintable(failed.error().fullText()));
    const auto rows = repository.load();
    VH_VERIFY_OK(rows);
    // Three rows: the active orders 1, 2 and 4.
    QCOMPARE(int(rows->rows.size()), 3);
  }

  // Free texts and moments are shared while they repeat, free texts read
  // afresh once they stop repeating: a register long enough for all of that
  // reads every value as stored.
  void readsEveryValueOfALongRegister() {
    // Uses a database of its own, leaving the shared fixture untouched.
    test::TestDatabase data;
    const int count = 3000;
    // Starts at 500 distinct moments, 70 minutes apart; ends an hour after
    // the start, or not set.
    const auto startOf = [](qint64 id) {
      // id % 500 repeats the moments: ids 1 and 501 both start at 09:10 on March 1.
      return QDateTime(QDate(2026, 3, 1), QTime(8, 0)).addSecs((id % 500) * 70 * 60);
    };
    {
      // All 3000 inserts are committed at once.
      Transaction transaction(data.db());
      for (int i = 1; i <= count; ++i) {
        // Routes repeat over 7 values, every fifth receiver is null, freight alternates between a
        // unique text and the repeated "Мебель", and every third end is null.
        data.exec(QStringLiteral("INSERT INTO Заявки (Маршрут, Получатель, Груз, НачалоЗаказа, ОкончаниеЗаказа, Done) "
                                 "VALUES (:route, :receiver, :freight, :start, :end, False)"),
                  {{"route", QStringLiteral("Москва — Рига %1").arg(i % 7)},
                   {"receiver", i % 5 == 0 ? QString() : QStringLiteral("Получатель %1").arg(i)},
                   {"freight", i % 2 == 0 ? QStringLiteral("Груз %1").arg(i) : QStringLiteral("Мебель")},
                   {"start", startOf(i)},
                   {"end", i % 3 == 0 ? QVariant(QMetaType(QMetaType::QDateTime)) : startOf(i).addSecs(3600)}});
      }
      transaction.commit();
    }
    const auto rows = RegisterRepository(data.db()).load();
    VH_VERIFY_OK(rows);
    QCOMPARE(int(rows->rows.size()), count);
    for (const RegisterRow& row : rows->rows) {
      // Relies on the fresh database numbering the rows 1..3000 in the order the loop inserted
      // them.
      const qint64 i = row.id;
      QCOMPARE(rows->text(row, RegisterRow::Route), QStringLiteral("Москва — Рига %1").arg(i % 7));
      QCOMPARE(rows->text(row, RegisterRow::Receiver), i % 5 == 0 ? QString() : QStringLiteral("Получатель %1").arg(i));
      QCOMPARE(rows->text(row, RegisterRow::Cargo),
               i % 2 == 0 ? QStringLiteral("Груз %1").arg(i) : QStringLiteral("Мебель"));
      QCOMPARE(row.start, startOf(i));
      // A null end reads back as an invalid QDateTime.
      QCOMPARE(row.end, i % 3 == 0 ? QDateTime() : startOf(i).addSecs(3600));
    }
  }

  void offersDistinctNames() {
    // Uses its own fixture because it adds rows, and the shared one must stay as the other cases
    // expect.
    Fixture fixture;
    // A second Volvo with an empty plate: makes stay at two distinct names, and plates stay at
    // two, so the empty plate is not offered.
    fixture.data.exec("INSERT INTO Авто (Исполнитель_ID, Марка, Номер) VALUES (1, 'Volvo', '')");
    fixture.data.exec("INSERT INTO Диспетчеры (ФИО) VALUES ('Белов')");
    OrderFilterRepository repository(fixture.data.db());
    const auto lists = repository.lists();
    VH_VERIFY_OK(lists);
    QCOMPARE(QSet<QString>(lists->logins.begin(), lists->logins.end()), (QSet<QString>{"Administrator", "petrov"}));
    QCOMPARE(lists->makes.size(), 2);
    QVERIFY(lists->makes.contains("Volvo") && lists->makes.contains("MAN"));
    QCOMPARE(lists->plates.size(), 2);
    QVERIFY(lists->clients.contains("O'Brien Logistics"));
    QVERIFY(lists->groups.contains("Разовые"));
    QVERIFY(lists->sources.contains("Диспетчер"));
    QVERIFY(lists->vehicleTypes.contains("Рефрижератор"));
    QVERIFY(lists->contacts.contains("Петров Пётр"));
    QVERIFY(lists->carriers.contains("Быстрые грузы"));
    QVERIFY(lists->drivers.contains("Кузнецов"));

    // sourceDetailOf picks which second list belongs to a source name.
    const auto adverts = repository.sourceDetails(sourceDetailOf("Реклама"));
    VH_VERIFY_OK(adverts);
    QCOMPARE(QSet<QString>(adverts->begin(), adverts->end()), (QSet<QString>{"Газета", "Интернет"}));
    const auto dispatchers = repository.sourceDetails(sourceDetailOf("Диспетчер"));
    VH_VERIFY_OK(dispatchers);
    // Белов, added above, is listed beside Орлов.
    QCOMPARE(QSet<QString>(dispatchers->begin(), dispatchers->end()), (QSet<QString>{"Орлов", "Белов"}));
    // Only the exact names have a second list.
    QCOMPARE(sourceDetailOf("реклама"), SourceDetail::None);
    QCOMPARE(sourceDetailOf("Реклама "), SourceDetail::None);
  }

private:
  std::unique_ptr<Fixture> m_fixture;
};

VH_TEST_MAIN(TestOrderFilter)
#include "tst_orderfilter.moc"
