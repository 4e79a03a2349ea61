#include "core/demo/demodata.h"

#include "core/db/database.h"
#include "core/db/statement.h"
#include "core/demo/demoparts.h"

namespace vh {

Result<void> fillDemoData(Database& db, const DemoDataOptions& options) {
  return attempt([&] {
    Transaction transaction(db);
    demo::Dice dice(options.seed);
    demo::Directories directories;
    directories.authors = demo::addUsers(db, options);
    directories.prices = demo::addPrices(db, options);
    directories.sources = demo::addSources(db, dice);
    directories.clients = demo::addClients(db, dice, options.moreClients);
    directories.carriers = demo::addCarriers(db, dice, options.moreCarriers);
    demo::addOrders(db, dice, options, directories);
    transaction.commit();
  });
}

namespace demo {

namespace {

const QStringList kFirstNames = {"Александр", "Дмитрий", "Сергей",  "Андрей", "Алексей", "Максим",
                                 "Иван",      "Михаил",  "Николай", "Павел",  "Олег",    "Владимир"};
const QStringList kFemaleNames = {"Елена", "Ольга", "Наталья",  "Ирина", "Татьяна",
                                  "Анна",  "Мария", "Светлана", "Юлия",  "Екатерина"};
const QStringList kSurnames = {"Иванов",   "Смирнов", "Кузнецов", "Попов",   "Васильев", "Петров",   "Соколов",
                               "Михайлов", "Новиков", "Фёдоров",  "Морозов", "Волков",   "Алексеев", "Лебедев",
                               "Семёнов",  "Егоров",  "Павлов",   "Козлов",  "Степанов", "Николаев"};
const QStringList kPatronymics = {"Александрович", "Дмитриевич", "Сергеевич",  "Андреевич",
                                  "Иванович",      "Петрович",   "Викторович", "Николаевич"};
const QStringList kForms = {"ООО", "ООО", "ООО", "АО", "ЗАО", "ПАО"};
const QStringList kStems = {"Волга",  "Урал",     "Сибирь", "Балтика", "Нева",  "Кама",    "Альфа",    "Вектор",
                            "Гранит", "Меридиан", "Орион",  "Полюс",   "Рубеж", "Спектр",  "Терминал", "Форвард",
                            "Эталон", "Янтарь",   "Север",  "Восток",  "Лидер", "Простор", "Магнит",   "Импульс"};
const QStringList kEndings = {"",      "-Трейд", " Логистик", "-Транс", " Групп",   "Снаб",   "-Сервис",
                              " Плюс", "-Агро",  "Пром",      "Строй",  "-Экспорт", " Карго", "-М"};
const QStringList kFemalePatronymics = {"Александровна", "Дмитриевна", "Сергеевна",  "Андреевна",
                                        "Ивановна",      "Петровна",   "Викторовна", "Николаевна"};

} // namespace

QString personName(Dice& dice) {
  if (dice.chance(40))
    return dice.pick(kSurnames) + QStringLiteral("а ") + dice.pick(kFemaleNames) + u' ' + dice.pick(kFemalePatronymics);
  return dice.pick(kSurnames) + u' ' + dice.pick(kFirstNames) + u' ' + dice.pick(kPatronymics);
}

qint64 insertName(Database& db, const QString& table, const QString& column, const QString& name) {
  Statement s(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (:name)").arg(table, column));
  s.bind(QStringLiteral("name"), name);
  return s.insert();
}

QList<qint64> idsOf(Database& db, const QString& sql) {
  QList<qint64> ids;
  Statement s(db, sql);
  s.exec();
  while (s.next())
    ids.append(s.integer(QStringLiteral("ID")));
  return ids;
}

QString companyName(Dice& dice, QSet<QString>& used) {
  const QString base = QStringLiteral("%1 «%2%3»").arg(dice.pick(kForms), dice.pick(kStems), dice.pick(kEndings));
  // A repeated name gets a number, so that every entry can be told apart.
  QString name = base;
  for (int n = 2; used.contains(name); ++n)
    name = base + QStringLiteral(" (%1)").arg(n);
  used.insert(name);
  return name;
}

QString phone(Dice& dice) {
  return QStringLiteral("+7 (%1) %2-%3-%4")
      .arg(dice.pick(QStringList{"495", "812", "916", "921", "903", "343"}))
      .arg(dice.between(200, 999))
      .arg(dice.between(10, 99))
      .arg(dice.between(10, 99));
}

} // namespace demo

} // namespace vh
