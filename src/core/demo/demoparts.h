#pragma once

// The parts of the demo data, one directory each, and what they hand on to
// the orders. Used by fillDemoData() only; everything throws Failure.
#include "core/common/money.h"
#include "core/demo/demodata.h"
#include "core/directories/requisites.h"

#include <QList>
#include <QRandomGenerator>
#include <QSet>
#include <QString>
#include <QStringList>

namespace vh::demo {

// A small seeded generator so that the same options give the same data.
class Dice final {
public:
  explicit Dice(quint32 seed) : m_random(seed) {}
  int below(int n) { return n <= 0 ? 0 : int(m_random.bounded(quint32(n))); }
  int between(int low, int high) { return low + below(high - low + 1); }
  bool chance(int percent) { return below(100) < percent; }
  template <typename List> const auto& pick(const List& list) { return list.at(below(int(list.size()))); }

private:
  QRandomGenerator m_random;
};

// A Russian full name, male or female.
QString personName(Dice& dice);
QString phone(Dice& dice);
// A made-up company name, not among used, which it joins.
QString companyName(Dice& dice, QSet<QString>& used);
// Inserts one row with a name only; table and column are the program's own.
qint64 insertName(Database& db, const QString& table, const QString& column, const QString& name);
// The IDs a statement of the program's own returns.
QList<qint64> idsOf(Database& db, const QString& sql);

// Requisites of a made-up Russian organisation whose numbers pass their
// checks, its ИНН and КПП of the region's code, its account in a real bank.
Requisites organisationRequisites(Dice& dice, const QString& name, const QString& region, const QString& city);

// Who registers the orders: the Administrator and the demo managers.
struct Author final {
  qint64 id = 0;
  QString login;
};
QList<Author> addUsers(Database& db, const DemoDataOptions& options);

// Currencies with their rates, tariffs and expense kinds with their defaults, firms.
struct Prices final {
  QList<qint64> currencies; // rouble first
  QList<double> rates;      // roubles per unit, by currency
  QList<qint64> tariffs;
  QList<qint64> expenseKinds;
};
Prices addPrices(Database& db, const DemoDataOptions& options);

// A demo amount in a currency other than the rouble is a whole number of units.
inline Money wholeUnits(Money amount) {
  return Money::fromUnits((amount.minor() + Money::kMinorPerUnit / 2) / Money::kMinorPerUnit);
}

// The order sources with the advertising channels and the dispatchers.
struct Sources final {
  QList<qint64> sources; // "Реклама" first, "Диспетчер" second
  QList<qint64> channels;
  QList<qint64> dispatchers;
};
Sources addSources(Database& db, Dice& dice);

// Clients in their groups, with their contact persons; more of them with made-up names.
struct Client final {
  qint64 id = 0;
  QList<qint64> contactPersons;
};
QList<Client> addClients(Database& db, Dice& dice, int more);

// Carriers with their vehicles, drivers and managers; more of them with made-up names.
struct Carrier final {
  qint64 id = 0;
  QList<qint64> vehicles;
  QList<qint64> vehicleTypes;   // per vehicle
  QList<QList<qint64>> drivers; // per vehicle
  QList<qint64> managers;
};
QList<Carrier> addCarriers(Database& db, Dice& dice, int more);

// What an order may be made of.
struct Directories final {
  QList<Author> authors;
  Prices prices;
  Sources sources;
  QList<Client> clients;
  QList<Carrier> carriers;
};

// The orders, stored as the order editor stores them, each with its journal entry.
void addOrders(Database& db, Dice& dice, const DemoDataOptions& options, const Directories& directories);

} // namespace vh::demo
