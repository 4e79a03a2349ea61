// Demo orders over the four months before today and the three weeks after
// it, registered by the demo users and stored as the order editor stores them.
#include "core/demo/demoparts.h"
#include "core/journal/journalwriter.h"
#include "core/order/ordercalc.h"
#include "core/order/orderrepository.h"

#include <map>

namespace vh::demo {

namespace {

struct City {
  const char* name;
  const char* customs;
};
const QList<City> kCities = {{"Москва", "Московская областная таможня"},
                             {"Санкт-Петербург", "Балтийская таможня"},
                             {"Минск", "Минская региональная таможня"},
                             {"Варшава", "Izba Celna w Warszawie"},
                             {"Берлин", "Hauptzollamt Berlin"},
                             {"Хельсинки", "Tulli Helsinki"},
                             {"Рига", "VID Muitas pārvalde Rīga"},
                             {"Алматы", "ДГД по г. Алматы"},
                             {"Екатеринбург", "Уральская оперативная таможня"},
                             {"Калининград", "Калининградская областная таможня"},
                             {"Милан", "Dogana di Milano"},
                             {"Стамбул", "İstanbul Gümrük Müdürlüğü"}};

const QStringList kCargoes = {
    "Мебель в упаковке, 33 паллеты, 12 т, 2,4 млн руб.",  "Металлопрокат, 20 т, 1,8 млн руб.",
    "Продукты питания (охлаждённые), 18 т, 3,1 млн руб.", "Бытовая техника, 86 мест, 9 т, 5,6 млн руб.",
    "Строительные материалы, 22 т, 0,9 млн руб.",         "Медицинское оборудование, 14 мест, 4 т, 12 млн руб.",
    "Текстиль, 120 коробов, 6 т, 1,2 млн руб.",           "Химическая продукция (не ДОГ), 20 т, 2,2 млн руб.",
    "Запасные части, 40 мест, 7 т, 3,4 млн руб.",         "Бумага в рулонах, 21 т, 1,5 млн руб."};

const QStringList kExpeditions = {"Таможенное оформление в месте назначения силами получателя.",
                                  "Оформление CMR, TIR. Пломба отправителя.",
                                  "Контроль температурного режима +2…+6 °C, распечатка термописца.",
                                  "Погрузка задняя, растентовка не требуется.",
                                  "Сопровождение груза до склада получателя.\nДокументы передать водителю.",
                                  ""};

const QStringList kComments = {
    "", "", "Оплата по факту выгрузки.", "Клиент просит звонить перед подачей.", "Возможна догрузка.", "Срочно!"};

// The amount at the rate of its currency.
Money atRate(Money amount, double rate) {
  return amount.times(rate).value_or(Money());
}

} // namespace

void addOrders(Database& db, Dice& dice, const DemoDataOptions& options, const Directories& d) {
  OrderRepository orders(db);
  // Each author's orders are journalled under his own login.
  std::map<qint64, JournalWriter> journals;
  for (const Author& author : d.authors)
    journals.try_emplace(author.id, db, author.login);
  const QDateTime now(options.today, QTime(9, 0));
  for (int n = 0; n < options.orders; ++n) {
    const int dayOffset = -120 + (n * 141) / std::max(1, options.orders) + dice.between(-2, 2);
    const QDateTime start = QDateTime(options.today.addDays(dayOffset), QTime(dice.between(6, 18), 0));
    const int hours = dice.between(10, 96);
    const QDateTime end = start.addSecs(qint64(hours) * 3600);
    const QDateTime created = std::min(start.addDays(-dice.between(1, 6)).addSecs(dice.between(0, 30000)), now);
    const Client& client = dice.pick(d.clients);
    const Carrier& carrier = dice.pick(d.carriers);
    const int v = dice.below(int(carrier.vehicles.size()));
    const City& from = dice.pick(kCities);
    City to = dice.pick(kCities);
    while (QLatin1String(to.name) == QLatin1String(from.name))
      to = dice.pick(kCities);
    const int currency = dice.chance(60) ? 0 : (dice.chance(60) ? 2 : 1);
    const double rate = d.prices.rates.value(currency, 1.0);
    const Money price = Money::fromUnits(currency == 0 ? dice.between(40, 250) * 1000 : dice.between(8, 45) * 100);

    OrderInput o;
    QList<std::optional<Money>> expenses;
    for (const qint64 kind : d.prices.expenseKinds) {
      if (dice.chance(20)) {
        const Money amount = wholeUnits(atRate(Money::fromUnits(dice.between(2, 12) * 1000), 1.0 / rate));
        o.expenses.append({kind, amount});
        expenses.append(amount);
      }
    }
    o.freightRate = price;
    o.sum = orderSum(price, expenses);
    o.carrierSum = o.sum.share(dice.between(78, 92), 100);
    const bool past = end < now;
    o.clientPaid = past && dice.chance(85);
    o.carrierPaid = past && dice.chance(80);
    o.clientSum = o.clientPaid ? (dice.chance(90) ? o.sum : o.sum.share(8, 10)) : Money();
    o.clientRoubles = o.clientPaid ? atRate(o.clientSum, rate) : Money();
    o.carrierRoubles = o.carrierPaid ? atRate(o.carrierSum, rate) : Money();
    o.profit = orderProfit(o.clientRoubles, o.carrierRoubles);
    // The carrier is agreed the amount paid him; what is unpaid counts at the same rate.
    o.carrierRate = o.carrierSum;
    o.margin = atRate(o.sum, rate) - atRate(o.carrierRate, rate);
    const int source = dice.below(int(d.sources.sources.size()));
    const Author& author = dice.pick(d.authors);

    o.start = start;
    o.end = end;
    o.totalMinutes = hours * 60;
    o.clientId = client.id;
    o.contactPersonId = client.contactPersons.isEmpty() ? 0 : dice.pick(client.contactPersons);
    o.vehicleTypeId = carrier.vehicleTypes[v];
    o.transportDescription = QStringLiteral("%1 т, %2 м³").arg(dice.between(5, 22)).arg(dice.between(40, 120));
    o.sourceId = d.sources.sources[source];
    o.adId = source == 0 ? dice.pick(d.sources.channels) : 0;
    o.dispatcherId = source == 1 ? dice.pick(d.sources.dispatchers) : 0;
    o.route = QString::fromUtf8(from.name) + QStringLiteral(" — ") + QString::fromUtf8(to.name);
    o.load = QString::fromUtf8(from.customs);
    o.unload = QStringLiteral("%1, склад получателя").arg(QString::fromUtf8(to.name));
    o.destinationCustoms = QString::fromUtf8(to.customs);
    o.cargo = dice.pick(kCargoes);
    o.receiver = QStringLiteral("%1, контактное лицо %2").arg(QString::fromUtf8(to.name), personName(dice));
    o.expedition = dice.pick(kExpeditions);
    o.carrierId = carrier.id;
    o.vehicleId = carrier.vehicles[v];
    o.driverId = dice.pick(carrier.drivers[v]);
    o.managerId = dice.pick(carrier.managers);
    o.currencyId = d.prices.currencies.value(currency);
    o.cashType = dice.chance(80) ? 1 : 0;
    o.tariffId = dice.pick(d.prices.tariffs);
    o.comment = dice.pick(kComments);
    o.done = past && o.clientPaid && o.carrierPaid && end.daysTo(now) > 45;
    if (o.clientPaid)
      o.clientPaymentDate = end.date().addDays(dice.between(0, 10));
    if (o.carrierPaid)
      o.carrierPaymentDate = end.date().addDays(dice.between(3, 20));

    const Result<qint64> stored = orders.insert(o, OrderStamp(author.id, created), journals.at(author.id));
    if (!stored)
      throw Failure{stored.error()};
  }
}

} // namespace vh::demo
