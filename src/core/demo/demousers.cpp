// Demo users: the managers' status and four managers besides the Administrator.
#include "core/db/statement.h"
#include "core/demo/demoparts.h"
#include "core/rights/passwordhash.h"

namespace vh::demo {

QList<Author> addUsers(Database& db, const DemoDataOptions& options) {
  // Managers may not administer users, delete orders or directory entries,
  // nor change the currencies, tariffs and firms the whole office relies on.
  const qint64 managerStatus =
      insertName(db, QStringLiteral("Статусы"), QStringLiteral("Название"), QStringLiteral("Менеджер"));
  Statement right(db, QStringLiteral("INSERT INTO Полномочия (Status_ID, Поле, Изменение) "
                                     "VALUES (:Status_ID, :Поле, :Изменение)"));
  for (const char* key : {"UserManager", "StatusManager", "DBManager", "OrderDelete", "UserManagerDelete",
                          "StatusManagerDelete", "ClientManagerDelete", "WorkerManagerDelete", "SourceManagerDelete",
                          "TarifManagerBtn", "CurrencyManagerBtn", "FirmManagerBtn"}) {
    right.bind(QStringLiteral("Status_ID"), managerStatus)
        .bind(QStringLiteral("Поле"), QString::fromLatin1(key))
        .bind(QStringLiteral("Изменение"), false);
    right.exec();
  }
  QList<Author> authors = {
      {idsOf(db, QStringLiteral("SELECT ID FROM Пользователи WHERE Логин='Administrator'")).value(0),
       QStringLiteral("Administrator")}};
  if (options.userPassword.isEmpty())
    return authors;
  const QList<QStringList> users = {{"Петрова Анна Сергеевна", "petrova", "clMoneyGreen"},
                                    {"Смирнов Игорь Викторович", "smirnov", "clSkyBlue"},
                                    {"Кузнецова Ольга Павловна", "kuznetsova", "clCream"},
                                    {"Волков Денис Андреевич", "volkov", "$00D7EBFA"}};
  Statement user(db, QStringLiteral("INSERT INTO Пользователи (ФИО, Логин, Пароль, Status_ID, Цвет) "
                                    "VALUES (:ФИО, :Логин, :Пароль, :Status_ID, :Цвет)"));
  for (const QStringList& u : users) {
    user.bind(QStringLiteral("ФИО"), u[0])
        .bind(QStringLiteral("Логин"), u[1])
        .bind(QStringLiteral("Пароль"), storedPassword(db, options.userPassword))
        .bind(QStringLiteral("Status_ID"), managerStatus)
        .bind(QStringLiteral("Цвет"), u[2]);
    authors.append({user.insert(), u[1]});
  }
  return authors;
}

} // namespace vh::demo
