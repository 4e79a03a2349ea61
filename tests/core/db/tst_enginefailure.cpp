#include "core/db/database.h"
#include "core/db/enginefailure.h"
#include "core/db/sqlitedialect.h"
#include "core/db/statement.h"
#include "support/testdatabase.h"
#include "support/testmain.h"

#include <QFile>
#include <QSqlError>
#include <QTemporaryDir>

using namespace vh;

Q_DECLARE_METATYPE(vh::EngineFailure)

// The failures of the database a user can meet reach him as our sentence of
// what happened and what to do, with the engine's own words as the detail.
namespace {

// Runs a statement and reads all it returns.
void run(Database& db, const QString& sql) {
  Statement statement(db, sql);
  statement.exec();
  while (statement.next()) {
  }
}

// A client row big enough to need pages of its own.
void insertBigClient(Database& db) {
  Statement insert(db, QStringLiteral("INSERT INTO Клиенты (Организация, Контакты) VALUES ('Большой', :Контакты)"));
  insert.bind(QStringLiteral("Контакты"), QString(200000, u'ж'));
  insert.exec();
}

} // namespace

class TestEngineFailure : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // The engine's codes, extended ones included, name the kind of failure.
  void sqliteCodesNameTheKind_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<EngineFailure>("kind");
    QTest::newRow("busy") << "5" << EngineFailure::Busy;
    QTest::newRow("busy: snapshot too old") << "517" << EngineFailure::Busy;
    QTest::newRow("locked") << "6" << EngineFailure::Busy;
    QTest::newRow("full") << "13" << EngineFailure::DiskFull;
    QTest::newRow("read-only") << "8" << EngineFailure::ReadOnly;
    QTest::newRow("read-only: file moved") << "1032" << EngineFailure::ReadOnly;
    QTest::newRow("no permission") << "3" << EngineFailure::ReadOnly;
    QTest::newRow("corrupt") << "11" << EngineFailure::Damaged;
    QTest::newRow("not a database") << "26" << EngineFailure::Damaged;
    QTest::newRow("cannot open") << "14" << EngineFailure::Unreachable;
    QTest::newRow("input or output: read") << "266" << EngineFailure::Unreachable;
    QTest::newRow("constraint") << "19" << EngineFailure::Other;
    QTest::newRow("a fault of the driver, no code") << "" << EngineFailure::Other;
  }
  void sqliteCodesNameTheKind() {
    QFETCH(QString, code);
    QTEST(SqliteDialect().classify(
              QSqlError(QStringLiteral("driver"), QStringLiteral("engine"), QSqlError::StatementError, code)),
          "kind");
  }

  // Each kind as the engine really produces it, through the statements.
  void engineFailuresReadInRussian_data() {
    QTest::addColumn<QString>("failure");
    QTest::addColumn<EngineFailure>("kind");
    QTest::addColumn<QString>("engineText");
    QTest::newRow("file busy with another user") << "busy" << EngineFailure::Busy << "database is locked";
    QTest::newRow("disk full") << "full" << EngineFailure::DiskFull << "database or disk is full";
    QTest::newRow("read-only") << "readonly" << EngineFailure::ReadOnly << "readonly database";
    QTest::newRow("damaged file") << "damaged" << EngineFailure::Damaged << "malformed";
    QTest::newRow("file out of reach") << "unreachable" << EngineFailure::Unreachable << "unable to open";
    QTest::newRow("anything else") << "other" << EngineFailure::Other << "no such column";
  }
  void engineFailuresReadInRussian() {
    QFETCH(QString, failure);
    QFETCH(EngineFailure, kind);
    QFETCH(QString, engineText);
    test::TestDatabase data;
    Database& db = data.db();
    std::unique_ptr<Database> other;
    std::unique_ptr<Database> reopened;
    std::optional<Error> error;
    const auto keep = [&](const Result<void>& result) {
      if (!result)
        error = result.error();
    };

    if (failure == u"busy") {
      other = std::move(Database::openSqlite(data.path())).value();
      other->begin();
      run(*other, QStringLiteral("INSERT INTO Группы (Наименование) VALUES ('чужая')"));
      keep(attempt([&] {
        run(db, QStringLiteral("PRAGMA busy_timeout=100"));
        run(db, QStringLiteral("INSERT INTO Группы (Наименование) VALUES ('моя')"));
      }));
      other->rollback();
    } else if (failure == u"full") {
      keep(attempt([&] {
        run(db, QStringLiteral("PRAGMA max_page_count=1"));
        insertBigClient(db);
      }));
    } else if (failure == u"readonly") {
      keep(attempt([&] {
        run(db, QStringLiteral("PRAGMA query_only=1"));
        insertBigClient(db);
      }));
    } else if (failure == u"damaged") {
      QTemporaryDir dir;
      const QString path = dir.filePath(QStringLiteral("Verholm.db"));
      qint64 offset = 0;
      {
        auto created = Database::createSqlite(path);
        VH_VERIFY_OK(created);
        VH_VERIFY_OK(attempt([&] { insertBigClient(**created); }));
        const auto pageOf = [&](const QString& sql) {
          Statement q(**created, sql);
          return q.first() ? q.value(0).toLongLong() : 0;
        };
        const qint64 root = pageOf(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name='Клиенты'"));
        offset = (root - 1) * pageOf(QStringLiteral("PRAGMA page_size"));
      } // the last connection closed: everything is back in the file
      QFile file(path);
      QVERIFY(file.open(QIODevice::ReadWrite));
      QVERIFY(file.seek(offset));
      file.write(QByteArray(512, '\xA5'));
      file.close();
      reopened = std::move(Database::openSqlite(path)).value();
      keep(attempt([&] { run(*reopened, QStringLiteral("SELECT * FROM Клиенты")); }));
    } else if (failure == u"unreachable") {
      QTemporaryDir dir;
      const auto created = Database::createSqlite(dir.filePath(QStringLiteral("нет такой папки/Verholm.db")));
      QVERIFY(!created);
      error = created.error();
    } else {
      keep(attempt([&] { run(db, QStringLiteral("SELECT Нет FROM Клиенты")); }));
    }

    QVERIFY(error);
    QCOMPARE(error->text, engineFailureText(kind));
    QVERIFY2(error->detail.contains(engineText), qPrintable(error->detail));
  }
};

VH_TEST_MAIN(TestEngineFailure)
#include "tst_enginefailure.moc"
