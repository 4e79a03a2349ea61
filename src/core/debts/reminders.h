#pragma once

#include "core/common/money.h"
#include "core/common/result.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace vh {

class Database;

// What the panel "Документы и оплаты" reminds of, in the order of its groups.
enum class ReminderKind { OriginalsMissing, ClientOverdue, CarrierDue };
inline constexpr int kReminderKindCount = 3;

// The title of a group of reminders with its count.
QString reminderGroupTitle(ReminderKind kind, int count);

// One line of the panel: the order it opens and what it says.
struct Reminder final {
  ReminderKind kind = ReminderKind::OriginalsMissing;
  qint64 orderId = 0;
  QString text;
};

// The reminders as of now: the active orders whose carrier's originals have
// not arrived originalsDays days after the unloading; the orders whose client
// is late with a payment (due before today); the payments to carriers due by
// the end of this week (Sunday), those already late among them.
class Reminders final {
public:
  explicit Reminders(Database& db) : m_db(db) {}

  Result<QList<Reminder>> read(const QDateTime& now, int originalsDays);

private:
  Database& m_db;
};

} // namespace vh
