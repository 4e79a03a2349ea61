#include "core/db/dialect.h"
#include "core/db/rowcursor.h"
#include "support/testdatabase.h"
#include "support/testmain.h"

using namespace vh;

namespace {

// What a cursor read from one row, in a form the two paths can be compared in.
struct Read {
  bool null = false;
  qint64 integer = 0;
  double number = 0;
  QByteArray text;
  QDateTime moment;
};

Read readOne(RowCursor& cursor, int column) {
  return {cursor.isNull(column), cursor.integer(column), cursor.number(column), cursor.utf8(column).toByteArray(),
          cursor.dateTime(column)};
}

} // namespace

// The engine's own read path hands out what the generic one does.
class TestRowCursor : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void engineAndGenericPathsReadTheSame_data() {
    QTest::addColumn<QVariant>("value");
    QTest::newRow("text with quotes and a colon") << QVariant(QStringLiteral("ООО «O'Neil»; -- :ID"));
    QTest::newRow("several lines") << QVariant(QStringLiteral("Первая\nВторая"));
    QTest::newRow("empty text") << QVariant(QStringLiteral(""));
    QTest::newRow("null text") << QVariant(QString());
    QTest::newRow("NULL") << QVariant();
    QTest::newRow("integer") << QVariant(qint64(9007199254740993));
    QTest::newRow("negative number") << QVariant(-1234.5);
    QTest::newRow("true") << QVariant(true);
    QTest::newRow("date and time") << QVariant(QDateTime(QDate(2026, 2, 28), QTime(23, 59, 1)));
    QTest::newRow("date") << QVariant(QDate(2025, 12, 31));
  }
  void engineAndGenericPathsReadTheSame() {
    QFETCH(QVariant, value);
    const int type = value.metaType().id();
    const bool whole = type == QMetaType::LongLong || type == QMetaType::Bool;
    const bool numeric = whole || type == QMetaType::Double;
    test::TestDatabase data;
    // Stored first, so that the engine's own type of the value is read too.
    data.exec(QStringLiteral("INSERT INTO Клиенты (Организация) VALUES ('x')"));
    data.exec(QStringLiteral("UPDATE Клиенты SET Группа_ID=:v"), {{"v", value}});
    const QString sql = QStringLiteral("SELECT :v, Группа_ID FROM Клиенты WHERE ID>:from");
    const QVariantMap values{{"v", value}, {"from", 0}};
    VH_VERIFY_OK(attempt([&] {
      const auto engine = openRowCursor(data.db(), sql, values);
      const auto generic = openStatementCursor(data.db(), sql, values);
      QVERIFY(engine->next());
      QVERIFY(generic->next());
      for (int column = 0; column < 2; ++column) {
        const Read fast = readOne(*engine, column);
        const Read plain = readOne(*generic, column);
        QCOMPARE(fast.null, plain.null);
        // A text has no number in it (the engine alone would read its leading
        // digits), and a fraction is read as a whole number only where one is stored.
        if (whole)
          QCOMPARE(fast.integer, plain.integer);
        if (numeric)
          QCOMPARE(fast.number, plain.number);
        QCOMPARE(fast.text, plain.text);
        QCOMPARE(fast.moment, plain.moment);
      }
      QVERIFY(!engine->next());
      QVERIFY(!generic->next());
    }));
  }

  void theEngineReadIsTheDialectsOwn() {
    test::TestDatabase data;
    const auto cursor =
        data.db().dialect().openCursor(data.db().connection(), QStringLiteral("SELECT 1"), QVariantList());
    QVERIFY(cursor != nullptr);
  }

  void failuresCarryTheEnginesText() {
    test::TestDatabase data;
    const auto broken =
        attempt([&] { openRowCursor(data.db(), QStringLiteral("SELECT Нет FROM Клиенты"), QVariantMap()); });
    QVERIFY(!broken);
    QVERIFY2(broken.error().detail.contains(QStringLiteral("Нет")), qPrintable(broken.error().detail));
    const auto unbound = attempt(
        [&] { openRowCursor(data.db(), QStringLiteral("SELECT ID FROM Клиенты WHERE ID=:ID"), QVariantMap()); });
    QVERIFY(!unbound);
    QVERIFY(unbound.error().text.contains(QStringLiteral(":ID")));
  }
};

VH_TEST_MAIN(TestRowCursor)
#include "tst_rowcursor.moc"
