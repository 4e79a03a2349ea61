// Demo money directories: the rates of the day before, tariffs and expense
// kinds with their defaults in every currency, and the forwarder's firms.
#include "core/db/statement.h"
#include "core/demo/demoparts.h"
#include "core/directories/requisites.h"

namespace vh::demo {

namespace {

// The first firm pays VAT and issues an act with a VAT invoice, the second
// works without VAT and issues a УПД of status 2.
void addFirms(Database& db) {
  Statement firm(db, QStringLiteral("INSERT INTO Фирмы (Фирма, Телефон, Реквизиты, Умолчание, ПлательщикНДС, "
                                    "Директор, Главбух, Префикс, ЗакрывающиеДокументы) VALUES (:Фирма, :Телефон, "
                                    ":Реквизиты, :Умолчание, :ПлательщикНДС, :Директор, :Главбух, :Префикс, "
                                    ":ЗакрывающиеДокументы)"));
  firm.bind(QStringLiteral("Фирма"), QStringLiteral("ООО «Верхольм Интернешнл»"))
      .bind(QStringLiteral("Телефон"), QStringLiteral("+7 (812) 640-12-12"))
      .bind(QStringLiteral("Реквизиты"),
            QStringLiteral("ИНН 7801234564, КПП 780101001\nр/с 40702810300000012345 в ПАО «Банк "
                           "Санкт-Петербург»\nк/с 30101810900000000790, БИК 044030790\n"
                           "199034, Санкт-Петербург, Невская наб., д. 12, оф. 4"))
      .bind(QStringLiteral("Умолчание"), true)
      .bind(QStringLiteral("ПлательщикНДС"), true)
      .bind(QStringLiteral("Директор"), QStringLiteral("Верхолин А. П."))
      .bind(QStringLiteral("Главбух"), QStringLiteral("Соколова Н. В."))
      .bind(QStringLiteral("Префикс"), QStringLiteral("ВИ-"))
      .bind(QStringLiteral("ЗакрывающиеДокументы"), 0);
  const qint64 international = firm.insert();
  firm.bind(QStringLiteral("Фирма"), QStringLiteral("ООО «Верхольм Логистик»"))
      .bind(QStringLiteral("Телефон"), QStringLiteral("+7 (495) 730-45-45"))
      .bind(QStringLiteral("Реквизиты"),
            QStringLiteral("ИНН 7701987652, КПП 770101001\nр/с 40702810400000054321 в АО «Альфа-Банк»\n"
                           "к/с 30101810200000000593, БИК 044525593\n125009, Москва, ул. Тверская, д. 7"))
      .bind(QStringLiteral("Умолчание"), false)
      .bind(QStringLiteral("ПлательщикНДС"), false)
      .bind(QStringLiteral("Директор"), QStringLiteral("Громов И. С."))
      .bind(QStringLiteral("Главбух"), QStringLiteral("Громов И. С."))
      .bind(QStringLiteral("Префикс"), QStringLiteral("ВЛ-"))
      .bind(QStringLiteral("ЗакрывающиеДокументы"), 1);
  const qint64 logistics = firm.insert();
  RequisitesRepository firms(db, RequisitesRepository::Party::Firm);
  firms.write(international, {QStringLiteral("Общество с ограниченной ответственностью «Верхольм Интернешнл»"),
                              {},
                              QStringLiteral("7801234564"),
                              QStringLiteral("780101001"),
                              QStringLiteral("1157847123455"),
                              QStringLiteral("199034, г. Санкт-Петербург, Невская наб., д. 12, оф. 4"),
                              {},
                              QStringLiteral("ПАО «Банк Санкт-Петербург»"),
                              QStringLiteral("044030790"),
                              QStringLiteral("30101810900000000790"),
                              QStringLiteral("40702810300000012345"),
                              {},
                              {},
                              {},
                              {}});
  firms.write(logistics, {QStringLiteral("Общество с ограниченной ответственностью «Верхольм Логистик»"),
                          {},
                          QStringLiteral("7701987652"),
                          QStringLiteral("770101001"),
                          QStringLiteral("1187746543214"),
                          QStringLiteral("125009, г. Москва, ул. Тверская, д. 7"),
                          {},
                          QStringLiteral("АО «Альфа-Банк»"),
                          QStringLiteral("044525593"),
                          QStringLiteral("30101810200000000593"),
                          QStringLiteral("40702810400000054321"),
                          {},
                          {},
                          {},
                          {}});
}

} // namespace

Prices addPrices(Database& db, const DemoDataOptions& options) {
  Prices money;
  money.currencies = idsOf(db, QStringLiteral("SELECT ID FROM Валюты ORDER BY ID"));
  Statement rate(db, QStringLiteral("UPDATE Валюты SET Курс=:Курс, Обновлено=:Обновлено WHERE Код=:Код"));
  for (const auto& [code, value] : {std::pair{"USD", 78.4512}, std::pair{"EUR", 91.2370}}) {
    rate.bind(QStringLiteral("Курс"), value)
        .bind(QStringLiteral("Обновлено"), options.today.addDays(-1))
        .bind(QStringLiteral("Код"), QString::fromLatin1(code));
    rate.exec();
  }
  money.rates = {1.0, 78.4512, 91.2370};

  for (const char* name : {"Срочный", "Сборный груз", "Международный FTL"})
    insertName(db, QStringLiteral("Тарифы"), QStringLiteral("Тариф"), QString::fromUtf8(name));
  money.tariffs = idsOf(db, QStringLiteral("SELECT ID FROM Тарифы ORDER BY ID"));
  Statement tariffDefault(db, QStringLiteral("INSERT INTO УмолчанияТарифов (Тариф_ID, Валюта_ID, ПоУмолчанию) "
                                             "VALUES (:Тариф_ID, :Валюта_ID, :ПоУмолчанию)"));
  for (int t = 0; t < money.tariffs.size(); ++t) {
    const QList<Money> base = {Money::fromUnits(90000 + 30000 * t), Money::fromUnits(1150 + 380 * t),
                               Money::fromUnits(1000 + 330 * t)};
    for (int c = 0; c < money.currencies.size() && c < base.size(); ++c) {
      tariffDefault.bind(QStringLiteral("Тариф_ID"), money.tariffs[t])
          .bind(QStringLiteral("Валюта_ID"), money.currencies[c])
          .bind(QStringLiteral("ПоУмолчанию"), base[c]);
      tariffDefault.exec();
    }
  }

  Statement expenseDefault(db, QStringLiteral("INSERT INTO УмолчанияРасходов (Расход_ID, Валюта_ID, ПоУмолчанию) "
                                              "VALUES (:Расход_ID, :Валюта_ID, :ПоУмолчанию)"));
  const QList<std::pair<const char*, Money>> expenseKinds = {{"Таможенное оформление", 12000_money},
                                                             {"Страхование груза", 4500_money},
                                                             {"Погрузочные работы", 3000_money},
                                                             {"Сверхнормативный простой", 8000_money}};
  for (const auto& [name, roubles] : expenseKinds) {
    const qint64 id = insertName(db, QStringLiteral("Расходы"), QStringLiteral("Расход"), QString::fromUtf8(name));
    money.expenseKinds.append(id);
    for (int c = 0; c < money.currencies.size() && c < money.rates.size(); ++c) {
      expenseDefault.bind(QStringLiteral("Расход_ID"), id)
          .bind(QStringLiteral("Валюта_ID"), money.currencies[c])
          .bind(QStringLiteral("ПоУмолчанию"), wholeUnits(roubles.times(1.0 / money.rates[c]).value_or(Money())));
      expenseDefault.exec();
    }
  }
  addFirms(db);
  return money;
}

} // namespace vh::demo
