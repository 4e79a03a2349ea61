#include "core/analytics/analyticsrepository.h"

#include "core/db/database.h"
#include "core/db/dialect.h"
#include "core/db/reads.h"
#include "core/db/statement.h"
#include "core/journal/journalled.h"

#include <QLocale>

#include <algorithm>

namespace vh {

namespace {

// The newest usable rate of each currency in millionths of a rouble, 1 000 000
// for the rouble (no letter code): the rate the money page takes for what is
// still to pay. Rates are kept to six decimals, so the millionths are exact
// and the conversion below is whole numbers on either engine.
const QString kLatestRates =
    QStringLiteral("SELECT Валюты.ID, CAST(ROUND(CASE WHEN COALESCE(trim(Валюты.Код), '')='' THEN 1 ELSE COALESCE("
                   "(SELECT CASE WHEN КурсыВалют.Курс>0 THEN КурсыВалют.Курс END FROM КурсыВалют "
                   "WHERE КурсыВалют.Валюта_ID=Валюты.ID ORDER BY КурсыВалют.Дата DESC LIMIT 1), "
                   "CASE WHEN Валюты.Курс>0 THEN Валюты.Курс END) END*1000000) AS BIGINT) AS Курс FROM Валюты "
                   // Grouped, the few rates are worked out once, not again for every order.
                   "GROUP BY Валюты.ID");

// What one side of an order comes to in kopecks: the rouble amounts of its
// payments, and what is still to pay at the latest rate, rounded half up as
// Money::times() rounds. NULL when something is still to pay and the
// currency's rate is not known.
QString sideKopecks(const Dialect& d, const QString& due, const QString& paid, const QString& roubles,
                    const QString& rate) {
  const QString rest =
      QStringLiteral("(%1-%2)").arg(d.minorUnits(due), d.minorUnits(QStringLiteral("COALESCE(%1, 0)").arg(paid)));
  const QString paidRoubles = d.minorUnits(QStringLiteral("COALESCE(%1, 0)").arg(roubles));
  return QStringLiteral("CASE WHEN %1>0 THEN %2+(%1*%3+500000)/1000000 ELSE %2 END").arg(rest, paidRoubles, rate);
}

// Each order meeting the condition with what it earns (Выручка, Затраты in
// kopecks) and whether its client has paid it in full. Each order's payments
// are summed as it is read, through the payments' index: no look-up table of
// every order's payments is built.
QString orderFigures(const Dialect& d, const QString& condition) {
  const auto paid = [](int side, const char* column) {
    return QStringLiteral("sum(CASE WHEN Платежи.Сторона=%1 THEN Платежи.%2 END)")
        .arg(side)
        .arg(QString::fromUtf8(column));
  };
  return QStringLiteral(
             "SELECT o.ID, o.Creator_ID, o.Клиент_ID, o.Исполнитель_ID, o.ТипТС_ID, o.Маршрут, o.НачалоЗаказа, "
             "%1 AS Выручка, %2 AS Затраты, "
             "CASE WHEN o.КлиентПлатежей>0 AND %3>=%4 THEN 1 ELSE 0 END AS Оплачен\n"
             "FROM (SELECT Заявки.ID, Заявки.Creator_ID, Заявки.Клиент_ID, Заявки.Исполнитель_ID, Заявки.ТипТС_ID, "
             "Заявки.Маршрут, Заявки.НачалоЗаказа, Заявки.Сумма, Заявки.СтавкаИсполнителю, Заявки.Валюта_ID, "
             "CASE WHEN Заявки.ВалютаИсполнителя_ID=0 THEN Заявки.Валюта_ID ELSE Заявки.ВалютаИсполнителя_ID END "
             "AS ВалютаИсполнителя_ID, "
             "count(CASE WHEN Платежи.Сторона=0 THEN 1 END) AS КлиентПлатежей, %5 AS КлиентСумма, %6 AS КлиентРуб, "
             "%7 AS ИсполнительСумма, %8 AS ИсполнительРуб\n"
             "FROM Заявки LEFT JOIN Платежи ON Платежи.Заявка_ID=Заявки.ID WHERE %9 GROUP BY Заявки.ID) o\n"
             "LEFT JOIN (%10) rc ON rc.ID=o.Валюта_ID\n"
             "LEFT JOIN (%10) rw ON rw.ID=o.ВалютаИсполнителя_ID")
      .arg(sideKopecks(d, QStringLiteral("o.Сумма"), QStringLiteral("o.КлиентСумма"), QStringLiteral("o.КлиентРуб"),
                       QStringLiteral("rc.Курс")),
           sideKopecks(d, QStringLiteral("o.СтавкаИсполнителю"), QStringLiteral("o.ИсполнительСумма"),
                       QStringLiteral("o.ИсполнительРуб"), QStringLiteral("rw.Курс")),
           d.minorUnits(QStringLiteral("COALESCE(o.КлиентСумма, 0)")), d.minorUnits(QStringLiteral("o.Сумма")),
           paid(0, "Сумма"), paid(0, "СуммаРуб"), paid(1, "Сумма"), paid(1, "СуммаРуб"), condition, kLatestRates);
}

// The sums over orders f, leaving out those whose roubles are not known.
const QString kKnown = QStringLiteral("f.Выручка IS NOT NULL AND f.Затраты IS NOT NULL");
QString figureSums() {
  return QStringLiteral("count(*) AS Заказов, "
                        "sum(CASE WHEN %1 THEN f.Выручка ELSE 0 END) AS Выручка, "
                        "sum(CASE WHEN %1 THEN f.Затраты ELSE 0 END) AS Затраты, "
                        "sum(CASE WHEN %1 THEN 0 ELSE 1 END) AS БезКурса")
      .arg(kKnown);
}

// The orders starting within the period (bound as :От and :До).
const QString kStartsInPeriod = QStringLiteral("Заявки.НачалоЗаказа>=:От AND Заявки.НачалоЗаказа<:До");

// How a grouping finds its group: the order's column, and the directory
// entry naming it (none for the month and the route, which name themselves).
struct GroupingColumns {
  const char* column;
  const char* table;
  const char* name;
};
GroupingColumns columnsOf(Grouping grouping) {
  switch (grouping) {
  case Grouping::Month: return {"НачалоЗаказа", nullptr, nullptr};
  case Grouping::Manager: return {"Creator_ID", "Пользователи", "ФИО"};
  case Grouping::Client: return {"Клиент_ID", "Клиенты", "Организация"};
  case Grouping::Carrier: return {"Исполнитель_ID", "Исполнители", "Исполнитель"};
  case Grouping::Route: return {"Маршрут", nullptr, nullptr};
  case Grouping::VehicleType: return {"ТипТС_ID", "ТС", "Наименование"};
  }
  return {"Маршрут", nullptr, nullptr};
}

void bindPeriod(Statement& q, const Period& period) {
  q.bind(QStringLiteral("От"), period.from.startOfDay());
  q.bind(QStringLiteral("До"), period.to.addDays(1).startOfDay());
}

Money kopecks(const Statement& q, const QString& column) {
  return Money::fromMinor(q.isNull(column) ? 0 : q.integer(column));
}

// "Март 2026" for "2026-03".
QString monthCaption(const QString& month) {
  const QDate first = QDate::fromString(month + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
  if (!first.isValid())
    return month;
  QString name = QLocale(QLocale::Russian).standaloneMonthName(first.month());
  if (!name.isEmpty())
    name[0] = name[0].toUpper();
  return QStringLiteral("%1 %2").arg(name).arg(first.year());
}

} // namespace

QString groupingCaption(Grouping grouping) {
  switch (grouping) {
  case Grouping::Month: return QStringLiteral("По месяцам");
  case Grouping::Manager: return QStringLiteral("По менеджерам");
  case Grouping::Client: return QStringLiteral("По клиентам");
  case Grouping::Carrier: return QStringLiteral("По перевозчикам");
  case Grouping::Route: return QStringLiteral("По маршрутам");
  case Grouping::VehicleType: return QStringLiteral("По типам транспорта");
  }
  return {};
}

std::optional<double> AnalyticsRow::marginPercent() const {
  if (revenue.isZero())
    return std::nullopt;
  return double(margin().minor()) * 100.0 / double(revenue.minor());
}

std::optional<Money> AnalyticsRow::averageMargin() const {
  const int counted = orders - unpriced;
  if (counted <= 0)
    return std::nullopt;
  return margin().share(1, counted);
}

AnalyticsRow analyticsTotal(const QList<AnalyticsRow>& rows) {
  AnalyticsRow total;
  total.group = QStringLiteral("Итого");
  for (const AnalyticsRow& row : rows) {
    total.orders += row.orders;
    total.revenue += row.revenue;
    total.cost += row.cost;
    total.unpriced += row.unpriced;
  }
  return total;
}

Money bonusFor(Money margin, double ratePercent) {
  if (margin <= Money() || ratePercent <= 0)
    return Money();
  return margin.times(ratePercent / 100.0).value_or(Money());
}

Result<QList<AnalyticsRow>> AnalyticsRepository::rows(Grouping grouping, const Period& period) {
  return attempt([&] {
    const Dialect& d = m_db.dialect();
    const GroupingColumns c = columnsOf(grouping);
    const QString column = QStringLiteral("f.") + QString::fromUtf8(c.column);
    // "+0" keeps SQLite from walking the orders in the order of an index of
    // the key, which reads them in random order.
    const QString key = grouping == Grouping::Month ? d.monthOf(column)
                        : c.table                   ? column + QStringLiteral("+0")
                                                    : column;
    QString name = QStringLiteral("g.Ключ");
    QString join;
    if (c.table) {
      name = QStringLiteral("n.") + QString::fromUtf8(c.name);
      join = QStringLiteral("LEFT JOIN %1 n ON n.ID=g.Ключ\n").arg(QString::fromUtf8(c.table));
    }
    // The sums come first, the names are joined to the few groups after.
    const QString order =
        grouping == Grouping::Month ? QStringLiteral("g.Ключ") : QStringLiteral("g.Выручка-g.Затраты DESC, g.Ключ");
    Statement q(m_db, QStringLiteral("SELECT g.Ключ, %1 AS Группа, g.Заказов, g.Выручка, g.Затраты, g.БезКурса\n"
                                     "FROM (SELECT %2 AS Ключ, %3 FROM (%4) f GROUP BY %2) g\n"
                                     "%5ORDER BY %6")
                          .arg(name, key, figureSums(), orderFigures(d, kStartsInPeriod), join, order));
    bindPeriod(q, period);
    q.exec();
    QList<AnalyticsRow> rows;
    while (q.next()) {
      AnalyticsRow row;
      row.key = q.value(QStringLiteral("Ключ"));
      if (c.table)
        row.key = q.integer(QStringLiteral("Ключ"));
      row.group = q.text(QStringLiteral("Группа"));
      if (grouping == Grouping::Month)
        row.group = monthCaption(row.group);
      else if (row.group.trimmed().isEmpty())
        row.group = c.table && q.isNull(QStringLiteral("Группа")) ? QStringLiteral("(удалено из справочника)")
                                                                  : QStringLiteral("(не указано)");
      row.orders = int(q.integer(QStringLiteral("Заказов")));
      row.revenue = kopecks(q, QStringLiteral("Выручка"));
      row.cost = kopecks(q, QStringLiteral("Затраты"));
      row.unpriced = int(q.integer(QStringLiteral("БезКурса")));
      rows.append(row);
    }
    return rows;
  });
}

RegisterConditions AnalyticsRepository::conditions(Grouping grouping, const QVariant& key, const Period& period) {
  RegisterConditions c;
  c.clauses = {QStringLiteral("Заявки.НачалоЗаказа>=:ПериодОт"), QStringLiteral("Заявки.НачалоЗаказа<:ПериодДо")};
  c.values.insert(QStringLiteral("ПериодОт"), period.from.startOfDay());
  c.values.insert(QStringLiteral("ПериодДо"), period.to.addDays(1).startOfDay());
  if (grouping == Grouping::Month) {
    const QDate first = QDate::fromString(key.toString() + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
    c.clauses += {QStringLiteral("Заявки.НачалоЗаказа>=:МесяцОт"), QStringLiteral("Заявки.НачалоЗаказа<:МесяцДо")};
    c.values.insert(QStringLiteral("МесяцОт"), first.startOfDay());
    c.values.insert(QStringLiteral("МесяцДо"), first.addMonths(1).startOfDay());
    return c;
  }
  c.clauses.append(QStringLiteral("Заявки.%1=:Группа").arg(QString::fromUtf8(columnsOf(grouping).column)));
  c.values.insert(QStringLiteral("Группа"), key);
  return c;
}

Result<QList<BonusRow>> AnalyticsRepository::bonuses(const Period& period) {
  return attempt([&] {
    // The client finished paying with his last payment: the orders whose
    // last client payment falls within the period, and that are paid in full.
    const QString finished = QStringLiteral(
        "Заявки.ID IN (SELECT Платежи.Заявка_ID FROM Платежи WHERE Платежи.Сторона=0 GROUP BY Платежи.Заявка_ID "
        "HAVING max(Платежи.Дата)>=:От AND max(Платежи.Дата)<:До)");
    Statement q(m_db,
                QStringLiteral("SELECT u.ID, u.ФИО, u.ПроцентБонуса, b.Заказов, b.Выручка, b.Затраты, b.БезКурса\n"
                               "FROM Пользователи u LEFT JOIN (SELECT f.Creator_ID, %1 FROM (%2) f "
                               "WHERE f.Оплачен=1 GROUP BY f.Creator_ID) b ON b.Creator_ID=u.ID")
                    .arg(figureSums(), orderFigures(m_db.dialect(), finished)));
    bindPeriod(q, period);
    q.exec();
    QList<BonusRow> rows;
    while (q.next()) {
      BonusRow row;
      row.userId = q.integer(QStringLiteral("ID"));
      row.manager = q.text(QStringLiteral("ФИО"));
      row.ratePercent = q.number(QStringLiteral("ПроцентБонуса"));
      row.orders = int(q.integer(QStringLiteral("Заказов")));
      row.margin = kopecks(q, QStringLiteral("Выручка")) - kopecks(q, QStringLiteral("Затраты"));
      row.unpriced = int(q.integer(QStringLiteral("БезКурса")));
      row.bonus = bonusFor(row.margin, row.ratePercent);
      rows.append(row);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const BonusRow& a, const BonusRow& b) {
      if (a.bonus != b.bonus)
        return a.bonus > b.bonus;
      return a.margin > b.margin;
    });
    return rows;
  });
}

Result<void> AnalyticsRepository::setBonusRate(qint64 userId, double ratePercent, JournalWriter& journal) {
  const Result<std::optional<QVariant>> name = attempt([&] {
    return readValue(m_db, QStringLiteral("SELECT ФИО FROM Пользователи WHERE ID=:ID"),
                     {{QStringLiteral("ID"), userId}});
  });
  if (!name)
    return name.error();
  if (!*name)
    return Error{QStringLiteral("Пользователь удален.")};
  const JournalRecord entry(QStringLiteral("Изменение процента бонуса: %1, %2 %")
                                .arg((*name)->toString(), QLocale(QLocale::Russian).toString(ratePercent, 'f', 2)));
  return journalled(m_db, journal, entry, [&] {
    Statement q(m_db, QStringLiteral("UPDATE Пользователи SET ПроцентБонуса=:Процент WHERE ID=:ID"));
    q.bind(QStringLiteral("Процент"), ratePercent).bind(QStringLiteral("ID"), userId);
    q.exec();
  });
}

} // namespace vh
