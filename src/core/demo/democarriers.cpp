// Demo carriers: haulage companies with one to four vehicles, their drivers and managers.
#include "core/db/statement.h"
#include "core/demo/demoparts.h"
#include "core/directories/requisites.h"

namespace vh::demo {

namespace {

const QStringList kCarriers = {"ООО «Трансавто»",     "ООО «ЕвроТрак»",         "АО «Совтрансавто-Экспедиция»",
                               "ООО «Балттранс»",     "ИП Григорьев С. Н.",     "ООО «Магистраль»",
                               "ООО «Север-Транзит»", "ООО «Логистик-Лайн»",    "ООО «Восток-Карго»",
                               "ООО «РусЕвроТранс»",  "ООО «Автоколонна 1412»", "ООО «Неман-Транс»"};
const QStringList kMakes = {"Volvo FH",  "Scania R450", "MAN TGX",     "DAF XF",  "Mercedes-Benz Actros",
                            "Renault T", "КАМАЗ 54901", "Iveco S-Way", "МАЗ 5440"};
const QStringList kPlateLetters = {"А", "В", "Е", "К", "М", "Н", "О", "Р", "С", "Т", "У", "Х"};
const QStringList kRegions = {"77", "78", "50", "47", "39", "66", "16", "52", "61", "23"};

QString plate(Dice& dice) {
  return dice.pick(kPlateLetters) + QString::number(dice.between(100, 999)) + dice.pick(kPlateLetters) +
         dice.pick(kPlateLetters) + u' ' + dice.pick(kRegions);
}

} // namespace

QList<Carrier> addCarriers(Database& db, Dice& dice, int more) {
  const QList<qint64> vehicleTypes = idsOf(db, QStringLiteral("SELECT ID FROM ТС ORDER BY ID"));
  Statement carrier(db, QStringLiteral("INSERT INTO Исполнители (Исполнитель, Телефон, Факс, EMAIL) "
                                       "VALUES (:Исполнитель, :Телефон, :Факс, :EMAIL)"));
  Statement vehicle(db, QStringLiteral("INSERT INTO Авто (Исполнитель_ID, Марка, Номер, ТипТС_ID, Описание) "
                                       "VALUES (:Исполнитель_ID, :Марка, :Номер, :ТипТС_ID, :Описание)"));
  Statement driver(db, QStringLiteral("INSERT INTO Водители (Авто_ID, Водитель, Телефон) "
                                      "VALUES (:Авто_ID, :Водитель, :Телефон)"));
  Statement manager(db, QStringLiteral("INSERT INTO Менеджеры (Исполнитель_ID, Менеджер, Телефон) "
                                       "VALUES (:Исполнитель_ID, :Менеджер, :Телефон)"));
  const auto addManager = [&](qint64 carrierId, const QString& name) {
    manager.bind(QStringLiteral("Исполнитель_ID"), carrierId)
        .bind(QStringLiteral("Менеджер"), name)
        .bind(QStringLiteral("Телефон"), phone(dice));
    return manager.insert();
  };
  QList<Carrier> carriers;
  QSet<QString> usedPlates, usedManagers;
  QSet<QString> usedNames(kCarriers.cbegin(), kCarriers.cend());
  for (qsizetype i = 0; i < kCarriers.size() + more; ++i) {
    const QString name = i < kCarriers.size() ? kCarriers[i] : companyName(dice, usedNames);
    carrier.bind(QStringLiteral("Исполнитель"), name)
        .bind(QStringLiteral("Телефон"), phone(dice))
        .bind(QStringLiteral("Факс"), phone(dice))
        .bind(QStringLiteral("EMAIL"), QStringLiteral("dispatch%1@carrier%1.example").arg(i + 1));
    Carrier c{carrier.insert(), {}, {}, {}, {}};
    // The named carriers have their requisites; a generator of their own keeps the rest of the data as it was.
    if (i < kCarriers.size()) {
      Dice own(quint32(c.id) * 104729u);
      RequisitesRepository(db, RequisitesRepository::Party::Carrier)
          .write(c.id, organisationRequisites(own, name, QStringLiteral("78"), QStringLiteral("Санкт-Петербург")));
    }
    for (int v = dice.between(1, 4); v > 0; --v) {
      // A registration number names one vehicle.
      QString number = plate(dice);
      while (usedPlates.contains(number))
        number = plate(dice);
      usedPlates.insert(number);
      const qint64 type = dice.pick(vehicleTypes);
      vehicle.bind(QStringLiteral("Исполнитель_ID"), c.id)
          .bind(QStringLiteral("Марка"), dice.pick(kMakes))
          .bind(QStringLiteral("Номер"), number)
          .bind(QStringLiteral("ТипТС_ID"), type)
          .bind(QStringLiteral("Описание"), QStringLiteral("Полуприцеп, объём 86 м³, евро-5"));
      const qint64 vehicleId = vehicle.insert();
      c.vehicles.append(vehicleId);
      c.vehicleTypes.append(type);
      QList<qint64> vehicleDrivers;
      for (int d = dice.between(1, 2); d > 0; --d) {
        driver.bind(QStringLiteral("Авто_ID"), vehicleId)
            .bind(QStringLiteral("Водитель"), personName(dice))
            .bind(QStringLiteral("Телефон"), phone(dice));
        vehicleDrivers.append(driver.insert());
      }
      c.drivers.append(vehicleDrivers);
    }
    // Managers' names are unique across all carriers.
    for (int m = dice.between(1, 2); m > 0; --m) {
      const QString person = personName(dice);
      if (usedManagers.contains(person))
        continue;
      usedManagers.insert(person);
      c.managers.append(addManager(c.id, person));
    }
    if (c.managers.isEmpty())
      c.managers.append(addManager(c.id, QStringLiteral("Диспетчерская %1").arg(name)));
    carriers.append(c);
  }
  return carriers;
}

} // namespace vh::demo
