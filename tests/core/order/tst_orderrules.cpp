#include "core/order/orderrules.h"
#include "support/testmain.h"

#include <functional>

using namespace vh;

namespace {

using Change = std::function<void(OrderInput&)>;

// An order every required field of which is filled.
OrderInput complete() {
  OrderInput o;
  o.clientId = o.contactPersonId = o.vehicleTypeId = 1;
  o.carrierId = o.vehicleId = o.driverId = o.managerId = 1;
  o.sourceId = o.currencyId = o.tariffId = 1;
  o.route = QStringLiteral("Москва — Берлин");
  o.cargo = QStringLiteral("Мебель");
  o.cashType = kCashless;
  o.shown.source = QStringLiteral("Постоянный клиент");
  return o;
}

} // namespace

Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(std::optional<OrderField>)

class TestOrderRules : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // The first field missing, in the order the editor asks for them; a field
  // whose owner is empty waits for the owner.
  void firstMissingField_data() {
    QTest::addColumn<Change>("change");
    QTest::addColumn<std::optional<OrderField>>("missing");
    const auto row = [](const char* name, Change change, std::optional<OrderField> missing) {
      QTest::newRow(name) << change << missing;
    };
    row(
        "complete", [](OrderInput&) {}, std::nullopt);
    row(
        "no client: his contact person is not asked for", [](OrderInput& o) { o.clientId = o.contactPersonId = 0; },
        OrderField::Client);
    row(
        "no contact person", [](OrderInput& o) { o.contactPersonId = 0; }, OrderField::ContactPerson);
    row(
        "a route of blanks", [](OrderInput& o) { o.route = QStringLiteral("  "); }, OrderField::Route);
    row(
        "no cargo", [](OrderInput& o) { o.cargo.clear(); }, OrderField::Cargo);
    row(
        "no vehicle: its driver is not asked for", [](OrderInput& o) { o.vehicleId = o.driverId = 0; },
        OrderField::Vehicle);
    row(
        "no driver", [](OrderInput& o) { o.driverId = 0; }, OrderField::Driver);
    row(
        "no carrier before no tariff", [](OrderInput& o) { o.carrierId = o.tariffId = 0; }, OrderField::Carrier);
    row(
        "advertising without its channel", [](OrderInput& o) { o.shown.source = QStringLiteral("Реклама"); },
        OrderField::SourceDetail);
    row(
        "advertising with its channel",
        [](OrderInput& o) {
          o.shown.source = QStringLiteral("Реклама");
          o.adId = 3;
        },
        std::nullopt);
    row(
        "a dispatcher's order with its dispatcher",
        [](OrderInput& o) {
          o.shown.source = QStringLiteral("Диспетчер");
          o.dispatcherId = 2;
        },
        std::nullopt);
    row(
        "no form of payment", [](OrderInput& o) { o.cashType = -1; }, OrderField::CashType);
    row(
        "no tariff", [](OrderInput& o) { o.tariffId = 0; }, OrderField::Tariff);
  }
  void firstMissingField() {
    QFETCH(Change, change);
    QFETCH(std::optional<OrderField>, missing);
    OrderInput order = complete();
    change(order);
    QCOMPARE(vh::firstMissingField(order, [](OrderField) { return true; }), missing);
  }

  // A field the user cannot fill is not asked of him; the next one is.
  void unfillableFieldsAreSkipped() {
    OrderInput order = complete();
    order.currencyId = 0;
    order.tariffId = 0;
    const auto withoutCurrency = [](OrderField field) { return field != OrderField::Currency; };
    QCOMPARE(vh::firstMissingField(order, withoutCurrency), std::optional(OrderField::Tariff));
    QCOMPARE(vh::firstMissingField(order, [](OrderField) { return false; }), std::nullopt);
  }

  void sourcesWithADetail() {
    QCOMPARE(sourceDetailOf(QStringLiteral("Реклама")), SourceDetail::Advert);
    QCOMPARE(sourceDetailOf(QStringLiteral("Диспетчер")), SourceDetail::Dispatcher);
    QCOMPARE(sourceDetailOf(QStringLiteral("Постоянный клиент")), SourceDetail::None);
    QCOMPARE(sourceDetailCaption(SourceDetail::Advert), QStringLiteral("Вид рекламы:"));
    QCOMPARE(sourceDetailCaption(SourceDetail::Dispatcher), QStringLiteral("ФИО диспетчера:"));
  }

  void startNoLaterThanEnd() {
    OrderRecord order;
    order.start = QDateTime(QDate(2026, 3, 2), QTime(9, 0));
    order.end = order.start;
    QVERIFY(startsBeforeEnd(order));
    order.end = order.start.addSecs(-60);
    QVERIFY(!startsBeforeEnd(order));
  }
};

VH_TEST_MAIN(TestOrderRules)
#include "tst_orderrules.moc"
