#include "core/debts/reminders.h"

#include "core/db/statement.h"
#include "core/debts/debtrepository.h"

namespace vh {

namespace {

QString day(const QDateTime& moment) {
  return moment.toString(QStringLiteral("dd.MM.yyyy"));
}

QString partyName(const QString& name) {
  return name.isEmpty() ? QStringLiteral("(нет в справочнике)") : name;
}

QString amount(const DueOrder& o) {
  return QStringLiteral("%1 %2").arg(o.debt.toString(), o.currency);
}

} // namespace

QString reminderGroupTitle(ReminderKind kind, int count) {
  switch (kind) {
  case ReminderKind::OriginalsMissing: return QStringLiteral("Не получены оригиналы от исполнителей: %1").arg(count);
  case ReminderKind::ClientOverdue: return QStringLiteral("Просрочена оплата клиентами: %1").arg(count);
  case ReminderKind::CarrierDue: return QStringLiteral("Оплатить исполнителям на этой неделе: %1").arg(count);
  }
  return {};
}

Result<QList<Reminder>> Reminders::read(const QDateTime& now, int originalsDays) {
  const QDate today = now.date();
  DebtRepository debts(m_db);
  const Result<QList<DueOrder>> clients = debts.dueBefore(DebtSide::Clients, today.startOfDay());
  if (!clients)
    return clients.error();
  // The week ends on Sunday: everything due before next Monday.
  const QDate monday = today.addDays(8 - today.dayOfWeek());
  const Result<QList<DueOrder>> carriers = debts.dueBefore(DebtSide::Carriers, monday.startOfDay());
  if (!carriers)
    return carriers.error();
  return attempt([&] {
    QList<Reminder> out;
    // Unloaded on the day originalsDays ago or earlier.
    Statement q(m_db, QStringLiteral("SELECT Заявки.ID, Исполнители.Исполнитель, Заявки.ОкончаниеЗаказа FROM Заявки "
                                     "LEFT JOIN Исполнители ON Исполнители.ID=Заявки.Исполнитель_ID\n"
                                     "WHERE Заявки.Исполнитель_ID<>0 AND Заявки.ОригиналыПолучены IS NULL AND "
                                     "Заявки.ОкончаниеЗаказа<:Граница AND NOT Заявки.Done\n"
                                     "ORDER BY Заявки.ОкончаниеЗаказа, Заявки.ID"));
    q.bind(QStringLiteral("Граница"), today.addDays(1 - originalsDays).startOfDay());
    q.exec();
    while (q.next()) {
      const QDateTime unloaded = q.dateTime(QStringLiteral("ОкончаниеЗаказа"));
      out.append({ReminderKind::OriginalsMissing, q.integer(QStringLiteral("ID")),
                  QStringLiteral("Заказ № %1: оригиналы от %2 не получены, выгрузка %3 (%4 дн. назад)")
                      .arg(q.integer(QStringLiteral("ID")))
                      .arg(partyName(q.text(QStringLiteral("Исполнитель"))), day(unloaded))
                      .arg(unloaded.date().daysTo(today))});
    }
    for (const DueOrder& o : *clients)
      out.append({ReminderKind::ClientOverdue, o.id,
                  QStringLiteral("Заказ № %1: %2, срок оплаты %3, просрочено %4 дн., долг %5")
                      .arg(o.id)
                      .arg(partyName(o.party), day(o.due))
                      .arg(o.due.date().daysTo(today))
                      .arg(amount(o))});
    for (const DueOrder& o : *carriers) {
      const qint64 late = o.due.date().daysTo(today);
      out.append({ReminderKind::CarrierDue, o.id,
                  QStringLiteral("Заказ № %1: %2, срок оплаты %3%4, к оплате %5")
                      .arg(o.id)
                      .arg(partyName(o.party), day(o.due),
                           late > 0 ? QStringLiteral(" (просрочено %1 дн.)").arg(late) : QString(), amount(o))});
    }
    return out;
  });
}

} // namespace vh
