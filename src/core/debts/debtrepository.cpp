#include "core/debts/debtrepository.h"

#include "core/db/database.h"
#include "core/db/dialect.h"
#include "core/db/statement.h"
#include "core/order/payments.h"

namespace vh {

namespace {

// Day limits of the age columns: a debt is in a column while it has been due
// for at most that many days.
constexpr int kAgeLimits[] = {30, 60, 90};

// Each order's debt, party and currency. The engines differ in little but
// their dates, which are compared as date-time values bound by the caller.
// A client owes the order sum less his payments; the forwarder owes a
// carrier the rate agreed with him, in his currency, less the payments made
// to him. The debt is in kopecks, so that the sums over many orders are exact.
QString owedOrders(const Dialect& dialect, DebtSide side) {
  const bool clients = side == DebtSide::Clients;
  const QString paid = QStringLiteral("COALESCE((SELECT sum(Платежи.Сумма) FROM Платежи "
                                      "WHERE Платежи.Заявка_ID=Заявки.ID AND Платежи.Сторона=%1), 0)")
                           .arg(int(clients ? PaymentSide::Client : PaymentSide::Carrier));
  // The due date the terms gave when the order was saved; the default term,
  // 0 days from the unloading, is the order's end as it stands.
  const QString suffix = clients ? QStringLiteral("Клиента") : QStringLiteral("Исполнителю");
  const QString due = QStringLiteral("CASE WHEN ДнейОплаты%1=0 AND СобытиеОплаты%1=0 THEN ОкончаниеЗаказа "
                                     "ELSE СрокОплаты%1 END AS Срок, СобытиеОплаты%1 AS Событие")
                          .arg(suffix);
  if (clients)
    return QStringLiteral("SELECT ID, Клиент_ID AS Сторона_ID, Валюта_ID, ОкончаниеЗаказа, %2, Маршрут, "
                          "%1 AS Долг FROM Заявки")
        .arg(dialect.minorUnits(QStringLiteral("Сумма-") + paid), due);
  return QStringLiteral("SELECT ID, Исполнитель_ID AS Сторона_ID, "
                        "CASE WHEN ВалютаИсполнителя_ID=0 THEN Валюта_ID ELSE ВалютаИсполнителя_ID END AS Валюта_ID, "
                        "ОкончаниеЗаказа, %2, Маршрут, %1 AS Долг FROM Заявки")
      .arg(dialect.minorUnits(QStringLiteral("СтавкаИсполнителю-") + paid), due);
}

// A debt is at least a kopeck.
const QString kOwed = QStringLiteral("d.Долг>0");

Money kopecks(const Statement& q, const QString& column) {
  return Money::fromMinor(q.integer(column));
}

} // namespace

std::optional<int> debtDays(const QDateTime& end, const QDateTime& now) {
  if (!end.isValid() || end > now)
    return std::nullopt;
  return int(end.date().daysTo(now.date()));
}

DebtAge debtAge(const QDateTime& end, const QDateTime& now) {
  const std::optional<int> days = debtDays(end, now);
  if (!days)
    return DebtAge::NotDue;
  int age = int(DebtAge::UpTo30);
  for (const int limit : kAgeLimits) {
    if (*days <= limit)
      return DebtAge(age);
    ++age;
  }
  return DebtAge::Over90;
}

Result<QList<DebtGroup>> DebtRepository::groups(DebtSide side, const QDateTime& now) {
  return attempt([&] {
    const bool clients = side == DebtSide::Clients;
    const QString party = clients ? QStringLiteral("Клиенты.Организация") : QStringLiteral("Исполнители.Исполнитель");
    const QString join = clients ? QStringLiteral("LEFT JOIN Клиенты ON Клиенты.ID=g.Сторона_ID\n")
                                 : QStringLiteral("LEFT JOIN Исполнители ON Исполнители.ID=g.Сторона_ID\n");
    // The sums come first, the names are joined to the few groups after.
    // "+0" keeps SQLite from walking an index of the party, which would read
    // the orders in random order: one pass over the table is several times
    // quicker. A debt of the column "0–30 дн." fell due on the day 30 days ago
    // at the earliest, so at or after that day's midnight; the older columns
    // follow. A debt without a due date (its event has no date yet) is not due.
    Statement q(
        m_db,
        QStringLiteral("SELECT g.Сторона_ID, %1 AS Сторона, g.Валюта_ID, Валюты.Валюта, g.Заказов, g.Долг, g.Возраст0, "
                       "g.Возраст1, g.Возраст2, g.Возраст3, g.Возраст4\n"
                       "FROM (SELECT d.Сторона_ID+0 AS Сторона_ID, d.Валюта_ID+0 AS Валюта_ID, count(*) AS Заказов, "
                       "sum(d.Долг) AS Долг, "
                       "sum(CASE WHEN d.Срок IS NULL OR d.Срок>:Сейчас THEN d.Долг ELSE 0 END) "
                       "AS Возраст0, "
                       "sum(CASE WHEN d.Срок<=:Сейчас AND d.Срок>=:Начало30 THEN d.Долг ELSE 0 "
                       "END) AS Возраст1, "
                       "sum(CASE WHEN d.Срок<:Начало30 AND d.Срок>=:Начало60 THEN d.Долг ELSE 0 "
                       "END) AS Возраст2, "
                       "sum(CASE WHEN d.Срок<:Начало60 AND d.Срок>=:Начало90 THEN d.Долг ELSE 0 "
                       "END) AS Возраст3, "
                       "sum(CASE WHEN d.Срок<:Начало90 THEN d.Долг ELSE 0 END) AS Возраст4\n"
                       "FROM (%2) d WHERE %4 GROUP BY d.Сторона_ID+0, d.Валюта_ID+0) g\n"
                       "%3"
                       "LEFT JOIN Валюты ON Валюты.ID=g.Валюта_ID\n"
                       "ORDER BY g.Долг DESC, g.Сторона_ID, g.Валюта_ID")
            .arg(party, owedOrders(m_db.dialect(), side), join, kOwed));
    const QDate today = now.date();
    q.bind(QStringLiteral("Сейчас"), now);
    for (const int limit : kAgeLimits)
      q.bind(QStringLiteral("Начало%1").arg(limit), today.addDays(-limit).startOfDay());
    q.exec();
    QList<DebtGroup> groups;
    while (q.next()) {
      DebtGroup g;
      g.partyId = q.integer(QStringLiteral("Сторона_ID"));
      g.party = q.text(QStringLiteral("Сторона"));
      g.currencyId = q.integer(QStringLiteral("Валюта_ID"));
      g.currency = q.text(QStringLiteral("Валюта"));
      g.orders = int(q.integer(QStringLiteral("Заказов")));
      g.debt = kopecks(q, QStringLiteral("Долг"));
      for (int age = 0; age < kDebtAgeCount; ++age)
        g.byAge[size_t(age)] = kopecks(q, QStringLiteral("Возраст%1").arg(age));
      groups.append(g);
    }
    return groups;
  });
}

Result<QList<DebtOrder>> DebtRepository::orders(DebtSide side, qint64 partyId, qint64 currencyId) {
  return attempt([&] {
    // Found through the party's index; "+0" keeps SQLite off the currency's,
    // which most orders share.
    // Those without a due date last, on both engines.
    Statement q(m_db,
                QStringLiteral("SELECT d.ID, d.ОкончаниеЗаказа, d.Срок, d.Событие, d.Маршрут, d.Долг FROM (%1) d\n"
                               "WHERE d.Сторона_ID=:Сторона_ID AND d.Валюта_ID+0=:Валюта_ID AND %2\n"
                               "ORDER BY CASE WHEN d.Срок IS NULL THEN 1 ELSE 0 END, d.Срок, d.ID")
                    .arg(owedOrders(m_db.dialect(), side), kOwed));
    q.bind(QStringLiteral("Сторона_ID"), partyId).bind(QStringLiteral("Валюта_ID"), currencyId);
    q.exec();
    QList<DebtOrder> orders;
    while (q.next()) {
      DebtOrder o;
      o.id = q.integer(QStringLiteral("ID"));
      if (!q.isNull(QStringLiteral("ОкончаниеЗаказа")))
        o.end = q.dateTime(QStringLiteral("ОкончаниеЗаказа"));
      if (!q.isNull(QStringLiteral("Срок")))
        o.due = q.dateTime(QStringLiteral("Срок"));
      o.event = TermEvent(q.integer(QStringLiteral("Событие")));
      o.route = q.text(QStringLiteral("Маршрут"));
      o.debt = kopecks(q, QStringLiteral("Долг"));
      orders.append(o);
    }
    return orders;
  });
}

} // namespace vh

namespace vh {

Result<QList<PartyStanding>> DebtRepository::standing(DebtSide side, qint64 partyId, const QDateTime& now) {
  return attempt([&] {
    // A debt is overdue from the day after its due date: paying on the day is on time.
    Statement q(m_db,
                QStringLiteral("SELECT d.Валюта_ID, Валюты.Валюта, Валюты.Код, Валюты.Курс, sum(d.Долг) AS Долг, "
                               "sum(CASE WHEN d.Срок<:Сегодня THEN d.Долг ELSE 0 END) AS Просрочено, "
                               "sum(CASE WHEN d.Срок<:Сегодня THEN 1 ELSE 0 END) AS ПросроченоЗаказов, "
                               "min(d.Срок) AS Срок\n"
                               "FROM (%1) d LEFT JOIN Валюты ON Валюты.ID=d.Валюта_ID\n"
                               "WHERE d.Сторона_ID=:Сторона_ID AND %2\n"
                               "GROUP BY d.Валюта_ID, Валюты.Валюта, Валюты.Код, Валюты.Курс ORDER BY d.Валюта_ID")
                    .arg(owedOrders(m_db.dialect(), side), kOwed));
    q.bind(QStringLiteral("Сегодня"), now.date().startOfDay()).bind(QStringLiteral("Сторона_ID"), partyId);
    q.exec();
    QList<PartyStanding> out;
    while (q.next()) {
      PartyStanding s;
      s.currencyId = q.integer(QStringLiteral("Валюта_ID"));
      s.currency = q.text(QStringLiteral("Валюта"));
      // A currency without a code is the rouble.
      s.rate = q.text(QStringLiteral("Код")).isEmpty() ? 1.0 : q.number(QStringLiteral("Курс"));
      s.debt = kopecks(q, QStringLiteral("Долг"));
      s.overdue = kopecks(q, QStringLiteral("Просрочено"));
      s.overdueOrders = int(q.integer(QStringLiteral("ПросроченоЗаказов")));
      if (s.overdueOrders > 0 && !q.isNull(QStringLiteral("Срок")))
        s.oldestDue = q.dateTime(QStringLiteral("Срок"));
      out.append(s);
    }
    return out;
  });
}

Result<QList<DueOrder>> DebtRepository::dueBefore(DebtSide side, const QDateTime& before) {
  return attempt([&] {
    const bool clients = side == DebtSide::Clients;
    Statement q(m_db,
                QStringLiteral("SELECT d.ID, %1 AS Сторона, Валюты.Валюта, d.Срок, d.Долг FROM (%2) d\n"
                               "LEFT JOIN %3 ON %3.ID=d.Сторона_ID LEFT JOIN Валюты ON Валюты.ID=d.Валюта_ID\n"
                               "WHERE d.Срок<:Граница AND %4 ORDER BY d.Срок, d.ID")
                    .arg(clients ? QStringLiteral("Клиенты.Организация") : QStringLiteral("Исполнители.Исполнитель"),
                         owedOrders(m_db.dialect(), side),
                         clients ? QStringLiteral("Клиенты") : QStringLiteral("Исполнители"), kOwed));
    q.bind(QStringLiteral("Граница"), before);
    q.exec();
    QList<DueOrder> out;
    while (q.next()) {
      DueOrder o;
      o.id = q.integer(QStringLiteral("ID"));
      o.party = q.text(QStringLiteral("Сторона"));
      o.currency = q.text(QStringLiteral("Валюта"));
      o.due = q.dateTime(QStringLiteral("Срок"));
      o.debt = kopecks(q, QStringLiteral("Долг"));
      out.append(o);
    }
    return out;
  });
}

Result<double> DebtRepository::roublesPerUnit(qint64 currencyId) {
  return attempt([&] {
    Statement q(m_db, QStringLiteral("SELECT Код, Курс FROM Валюты WHERE ID=:ID"));
    q.bind(QStringLiteral("ID"), currencyId);
    if (!q.first())
      return 0.0;
    return q.text(QStringLiteral("Код")).isEmpty() ? 1.0 : q.number(QStringLiteral("Курс"));
  });
}

} // namespace vh
