#pragma once

#include "core/common/result.h"
#include "core/db/database.h"
#include "core/db/statement.h"
#include "core/journal/journalwriter.h"

#include <type_traits>

namespace vh {

// Runs a change and its journal entry in one transaction: the entry is
// written only after the change succeeded, and a failed entry undoes the
// change. entry is a JournalRecord (or its action text); for a change whose
// entry names what it made (a new order's number) it is a function of the
// change's result that returns the entry. An empty action writes no entry.
template <typename Entry, typename Fn>
auto journalled(Database& db, JournalWriter& journal, const Entry& entry, Fn&& change) -> Result<decltype(change())> {
  using Value = decltype(change());
  const auto record = [&journal](const JournalRecord& written) {
    if (!written.action.isEmpty())
      journal.record(written);
  };
  return attempt([&]() -> Value {
    Transaction transaction(db);
    if constexpr (std::is_void_v<Value>) {
      change();
      record(JournalRecord(entry));
      transaction.commit();
    } else {
      Value value = change();
      if constexpr (std::is_invocable_r_v<JournalRecord, const Entry&, const Value&>)
        record(entry(value));
      else
        record(JournalRecord(entry));
      transaction.commit();
      return value;
    }
  });
}

// Deletes one row by its ID, with its journal entry. table is the program's
// own identifier.
inline Result<void> removeRow(Database& db, const QString& table, qint64 id, JournalWriter& journal,
                              const JournalRecord& entry) {
  return journalled(db, journal, entry, [&] {
    Statement q(db, QStringLiteral("DELETE FROM %1 WHERE ID=:ID").arg(table));
    q.bind(QStringLiteral("ID"), id);
    q.exec();
  });
}

} // namespace vh
