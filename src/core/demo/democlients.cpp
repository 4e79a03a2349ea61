// Demo clients: organisations in five groups, each with one to three contact persons.
#include "core/db/statement.h"
#include "core/demo/demoparts.h"
#include "core/directories/requisites.h"

namespace vh::demo {

namespace {

const QStringList kGroups = {"Постоянные клиенты", "Новые клиенты", "Сетевые ритейлеры", "Производители",
                             "Дистрибьюторы"};

const QStringList kClients = {"ООО «Северсталь-Трейд»",
                              "АО «Балтийская мебельная компания»",
                              "ООО «Ромашка»",
                              "ООО «O'Neil Logistics»",
                              "ЗАО «Уральские машины»",
                              "ООО «Вектор Плюс»",
                              "ООО «Агрохолдинг Кубань»",
                              "АО «Химпром-Экспорт»",
                              "ООО «Торговый дом Волга»",
                              "ИП Соколов А. В.",
                              "ООО «Евросеть-Логистик»",
                              "ООО «Фармасинтез»",
                              "АО «Тверской вагоностроительный»",
                              "ООО «Стройдеталь»",
                              "ООО «Полимер Групп»",
                              "ООО «Сибирский лес»",
                              "АО «Мираторг-Снаб»",
                              "ООО «Электросила-М»",
                              "ООО «Бумажная фабрика Кондопога»",
                              "ООО «Кондитер Альянс»",
                              "ООО «ТехноНИКОЛЬ-Регион»",
                              "АО «Русское стекло»",
                              "ООО «Автокомпонент»",
                              "ООО «Медтехника Плюс»",
                              "ООО «Грин Фуд»",
                              "ООО «Металлоторг»",
                              "ООО «Текстиль Иваново»",
                              "ООО «Арктик Фиш»"};

} // namespace

QList<Client> addClients(Database& db, Dice& dice, int more) {
  QList<qint64> groups;
  for (const QString& name : kGroups)
    groups.append(insertName(db, QStringLiteral("Группы"), QStringLiteral("Наименование"), name));
  Statement client(db, QStringLiteral("INSERT INTO Клиенты (Организация, Группа_ID, Контакты) "
                                      "VALUES (:Организация, :Группа_ID, :Контакты)"));
  Statement person(db, QStringLiteral("INSERT INTO Заказчики (Клиент_ID, ФИО, Телефон) "
                                      "VALUES (:Клиент_ID, :ФИО, :Телефон)"));
  QList<Client> clients;
  QSet<QString> used(kClients.cbegin(), kClients.cend());
  for (qsizetype i = 0; i < kClients.size() + more; ++i) {
    const QString organization = i < kClients.size() ? kClients[i] : companyName(dice, used);
    client.bind(QStringLiteral("Организация"), organization)
        .bind(QStringLiteral("Группа_ID"), dice.pick(groups))
        .bind(QStringLiteral("Контакты"), QStringLiteral("ИНН 77%1, КПП 77%2\nр/с 40702810%3\nтел. %4")
                                              .arg(dice.between(10000000, 99999999))
                                              .arg(dice.between(1000000, 9999999))
                                              .arg(dice.between(100000000, 999999999))
                                              .arg(phone(dice)));
    Client c{client.insert(), {}};
    // The named clients have their requisites; a generator of their own keeps the rest of the data as it was.
    if (i < kClients.size()) {
      Dice own(quint32(c.id) * 7919u);
      RequisitesRepository(db, RequisitesRepository::Party::Client)
          .write(c.id, organisationRequisites(own, organization, QStringLiteral("77"), QStringLiteral("Москва")));
    }
    QStringList used;
    for (int p = dice.between(1, 3); p > 0; --p) {
      const QString name = personName(dice);
      if (used.contains(name))
        continue;
      used.append(name);
      person.bind(QStringLiteral("Клиент_ID"), c.id)
          .bind(QStringLiteral("ФИО"), name)
          .bind(QStringLiteral("Телефон"), phone(dice));
      c.contactPersons.append(person.insert());
    }
    clients.append(c);
  }
  return clients;
}

} // namespace vh::demo
