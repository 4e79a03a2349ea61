/*
 * Tests the change numbers the database stamps on orders and directories, and the splitting of
 * migration scripts into statements. Each case builds an Office, which is a fresh test database
 * plus a second connection. It writes through one or both connections, then reads the change mark
 * and the changes since a number through RegisterRepository. Expectations are measured from a mark
 * read at the start, so they hold whatever numbers the fresh database already carries. Script
 * splitting is checked on text alone.
 */
#include "core/db/migrations.h"
#include "core/db/statement.h"
#include "core/register/registerrepository.h"
#include "support/testdatabase.h"
#include "support/testmain.h"

using namespace vh;

namespace {

using Ids = QList<qint64>;

// Orders written as another workplace writes them: through a connection of
// its own.
struct Office {
  // Members are built in declaration order, and other is opened from data, so data must stay
  // declared first.
  test::TestDatabase data;
  std::unique_ptr<Database> other = data.openAnother();

  // Returns what exec returns, which the cases use as the new order's id; done defaults to false,
  // so the order stays active.
  qint64 order(const QString& route, bool done = false) {
    return data.exec(QStringLiteral("INSERT INTO Заявки (Маршрут, Done) VALUES (:r, :d)"), {{"r", route}, {"d", done}});
  }
  // Reads the change number stamped on the order's row.
  qint64 number(qint64 id) {
    return data.scalar(QStringLiteral("SELECT Изменение FROM Заявки WHERE ID=:id"), {{"id", id}}).toLongLong();
  }
  // If the mark cannot be read, every field is -1, so comparisons against start-based numbers fail
  // instead of the case crashing.
  ChangeMark mark() {
    auto mark = RegisterRepository(data.db()).changeMark();
    return mark ? *mark : ChangeMark{-1, -1, -1};
  }
  // A failed read yields an empty RegisterChanges, which makes the expected ids mismatch visibly.
  RegisterChanges changes(qint64 since, const RegisterConditions* conditions = nullptr) {
    auto changes = RegisterRepository(data.db()).changesSince(since, conditions);
    return changes ? std::move(changes).value() : RegisterChanges{};
  }
  // Runs a statement on the other workplace's connection.
  void elsewhere(const QString& sql, const QVariantMap& values = {}) {
    // Values are bound by name, so the map's key order does not matter.
    Statement q(*other, sql);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
      q.bind(it.key(), it.value());
    q.exec();
  }
};

// Keeps the order in which the repository returned the rows.
Ids idsOf(const RegisterChanges& changes) {
  Ids ids;
  for (const RegisterRow& row : changes.rows.rows)
    ids.append(row.id);
  return ids;
}

} // namespace

class TestChangeNumbers : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // Trigger and function bodies hold semicolons of their own.
  void splitsScriptsWithBodies() {
    // Five statements are expected: table, trigger, function, trigger and index. The splitter must
    // skip the semicolons inside BEGIN…END, inside the quoted ';', inside the $$ body and in the
    // line comment, and it must keep the last statement, which has no closing semicolon.
    const QStringList parts = splitSqlScript(
        QStringLiteral("CREATE TABLE a (x INTEGER);\n"
                       "CREATE TRIGGER a_ins AFTER INSERT ON a\nBEGIN\n  UPDATE b SET n = n + 1;\n"
                       "  DELETE FROM c WHERE x = ';';\nEND;\n"
                       "CREATE FUNCTION f() RETURNS trigger LANGUAGE plpgsql AS $$\nBEGIN\n"
                       "  PERFORM pg_notify('x', ''); -- a note; with a semicolon\n  RETURN NULL;\nEND\n$$;\n"
                       "CREATE TRIGGER t AFTER DELETE ON a FOR EACH STATEMENT EXECUTE FUNCTION f();\n"
                       "CREATE INDEX i ON a (x)"));
    QCOMPARE(parts.size(), 5);
    // Parts end at "END" and "$$", so each separating semicolon is dropped from its part.
    QVERIFY(parts[1].startsWith(u"CREATE TRIGGER a_ins") && parts[1].endsWith(u"END"));
    QVERIFY(parts[1].contains(u"UPDATE b SET n = n + 1;"));
    QVERIFY(parts[2].contains(u"-- a note; with a semicolon") && parts[2].endsWith(u"$$"));
    QVERIFY(parts[3].startsWith(u"CREATE TRIGGER t") && parts[3].endsWith(u"f()"));
    QCOMPARE(parts[4], QStringLiteral("CREATE INDEX i ON a (x)"));
  }

  // Every insert, update and deletion, from either connection, takes the
  // next number; the mark stands at the last one.
  void numbersEveryChangeOfAnOrder() {
    Office o;
    // With start.orders = 10, the inserts get 11 and 12, the update 13 and the deletion 14.
    const ChangeMark start = o.mark();
    const qint64 first = o.order(QStringLiteral("A"));
    const qint64 second = o.order(QStringLiteral("B"));
    QCOMPARE(o.number(first), start.orders + 1);
    QCOMPARE(o.number(second), start.orders + 2);
    QCOMPARE(o.mark().orders, start.orders + 2);

    o.elsewhere(QStringLiteral("UPDATE Заявки SET Маршрут='A2' WHERE ID=:id"), {{"id", first}});
    QCOMPARE(o.number(first), start.orders + 3);
    // The update on the other connection also sets the Изменено moment.
    QVERIFY(o.data.scalar(QStringLiteral("SELECT Изменено FROM Заявки WHERE ID=:id"), {{"id", first}}).isValid());
    // The deletion takes the next number and is logged in УдаленныеЗаявки under it.
    o.elsewhere(QStringLiteral("DELETE FROM Заявки WHERE ID=:id"), {{"id", second}});
    QCOMPARE(o.mark().orders, start.orders + 4);
    QCOMPARE(o.data
                 .scalar(QStringLiteral("SELECT Заявка_ID FROM УдаленныеЗаявки WHERE Изменение=:n"),
                         {{"n", start.orders + 4}})
                 .toLongLong(),
             second);
    // The directories keep their own number.
    QCOMPARE(o.mark().directories, start.directories);
  }

  void numbersDirectoryChanges() {
    Office o;
    const qint64 before = o.mark().directories;
    // Only growth is checked, not the step size, for directory changes.
    const qint64 client = o.data.exec(QStringLiteral("INSERT INTO Клиенты (Организация) VALUES ('ООО «Альфа»')"));
    const qint64 afterInsert = o.mark().directories;
    QVERIFY(afterInsert > before);
    o.elsewhere(QStringLiteral("UPDATE Клиенты SET Организация='ООО «Бета»' WHERE ID=:id"), {{"id", client}});
    QVERIFY(o.mark().directories > afterInsert);
    const qint64 afterRename = o.mark().directories;
    // Deleting every driver and recolouring a user are checked together: either one raising the
    // counter passes.
    o.data.exec(QStringLiteral("DELETE FROM Водители"));
    o.data.exec(QStringLiteral("UPDATE Пользователи SET Цвет='clRed' WHERE ID=:id"), {{"id", o.data.adminId()}});
    QVERIFY(o.mark().directories > afterRename);
    // A new password hash changes nothing the register or the editor shows.
    const qint64 afterColour = o.mark().directories;
    o.data.exec(QStringLiteral("UPDATE Пользователи SET Пароль='x' WHERE ID=:id"), {{"id", o.data.adminId()}});
    QCOMPARE(o.mark().directories, afterColour);
  }

  // What changed since a number: the orders with whether the register's
  // conditions still list them, and the deletions.
  void readsTheChangesSinceANumber() {
    Office o;
    const qint64 kept = o.order(QStringLiteral("kept"));
    const qint64 archived = o.order(QStringLiteral("archived"));
    const qint64 removed = o.order(QStringLiteral("removed"));
    // Taken after the three inserts, so they are not reported as changes.
    const qint64 since = o.mark().orders;
    QVERIFY(o.changes(since).rows.rows.empty());
    QVERIFY(o.changes(since).removed.isEmpty());

    o.elsewhere(QStringLiteral("UPDATE Заявки SET Маршрут='kept2', Изменил_ID=7 WHERE ID=:id"), {{"id", kept}});
    o.elsewhere(QStringLiteral("UPDATE Заявки SET Done=True WHERE ID=:id"), {{"id", archived}});
    o.elsewhere(QStringLiteral("DELETE FROM Заявки WHERE ID=:id"), {{"id", removed}});
    // Inserted after the mark, so it counts as a change like the updates.
    const qint64 added = o.order(QStringLiteral("added"));

    const RegisterChanges active = o.changes(since);
    QCOMPARE(idsOf(active), (Ids{kept, archived, added}));
    // listed runs parallel to rows; with no conditions the archived order is changed but not
    // listed.
    QCOMPARE(active.listed, (std::vector<bool>{true, false, true}));
    // changedBy runs parallel to rows and carries the Изменил_ID written by the update.
    QCOMPARE(active.changedBy.front(), qint64(7));
    QCOMPARE(active.rows.text(active.rows.rows.front(), RegisterRow::Route), QStringLiteral("kept2"));
    // A deleted order appears only in removed, never in rows.
    QCOMPARE(active.removed, Ids{removed});

    // A filter's conditions decide what is listed, archived orders included.
    const RegisterConditions filter{{QStringLiteral("Маршрут LIKE :m")}, {{QStringLiteral("m"), QStringLiteral("a%")}}};
    QCOMPARE(o.changes(since, &filter).listed, (std::vector<bool>{false, true, true}));
    // An empty condition set lists every changed order, archived included.
    const RegisterConditions none;
    QCOMPARE(o.changes(since, &none).listed, (std::vector<bool>{true, true, true}));
    // Read from the last change on, nothing is left.
    QVERIFY(o.changes(o.mark().orders).rows.rows.empty());
  }

  // The log of deletions reaches back only so far; its start moves on.
  void theLogOfDeletionsLetsOldOnesGo() {
    Office o;
    // Limits the log of deletions to three entries.
    o.data.exec(QStringLiteral("UPDATE Изменения SET ДлинаЖурнала=3"));
    Ids ids;
    for (int n = 0; n < 4; ++n)
      ids.append(o.order(QStringLiteral("x")));
    const qint64 since = o.mark().orders;
    // No deletion yet, so the log still starts at 0.
    QCOMPARE(o.mark().logFrom, qint64(0));
    for (const qint64 id : ids)
      o.elsewhere(QStringLiteral("DELETE FROM Заявки WHERE ID=:id"), {{"id", id}});
    const ChangeMark after = o.mark();
    // With since = S the four deletions take S+1..S+4, and logFrom becomes S+1, leaving room for
    // three entries.
    QCOMPARE(after.orders, since + 4);
    QCOMPARE(after.logFrom, after.orders - 3);
    // The log start has moved past the point this reader saw last.
    QVERIFY(after.logFrom > since);
    // Only the last three deletions remain; the deletion of ids[0] has been let go.
    QCOMPARE(o.changes(after.logFrom).removed, (Ids{ids[1], ids[2], ids[3]}));
    QCOMPARE(o.data.count(QStringLiteral("УдаленныеЗаявки")), qint64(3));
  }
};

VH_TEST_MAIN(TestChangeNumbers)
#include "tst_changenumbers.moc"
