#include "support/testdatabase.h"

#include "core/app/databasesetup.h"
#include "core/db/statement.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUrl>

namespace vh::test {

namespace {

CreateDatabaseOptions testOptions(bool demo) {
  CreateDatabaseOptions options;
  options.adminPassword = QStringLiteral("admin");
  options.demo = demo;
  options.demoData.today = QDate(2026, 12, 11);
  options.demoData.orders = 120;
  return options;
}

// A statement on the server's own database, for making and dropping the
// tests' databases. Names are the tests' own, never a user's text.
void serverExec(const QString& sql) {
  const QString name = QStringLiteral("verholm-test-server");
  if (!QSqlDatabase::contains(name)) {
    const QUrl url(TestDatabase::serverAddress());
    QSqlDatabase server = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    server.setHostName(url.host());
    server.setPort(url.port());
    server.setUserName(url.userName());
    server.setDatabaseName(url.path().mid(1));
    if (!server.open())
      qFatal("cannot reach the test server: %s", qPrintable(server.lastError().text()));
    QSqlQuery(server).exec(QStringLiteral("SET client_min_messages = warning"));
  }
  QSqlQuery query(QSqlDatabase::database(name));
  if (!query.exec(sql))
    qFatal("test server statement failed: %s\n%s", qPrintable(query.lastError().text()), qPrintable(sql));
}

bool serverHas(const QString& database) {
  const QString name = QStringLiteral("verholm-test-server");
  serverExec(QStringLiteral("SELECT 1"));
  QSqlQuery query(QSqlDatabase::database(name));
  query.prepare(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = ?"));
  query.addBindValue(database);
  return query.exec() && query.next() && query.value(0).toInt() > 0;
}

// The tests' databases are copies of a template made once per run: creating
// the schema and the demo data anew for every test would take minutes.
QString templateFor(bool demo) {
  const QString name = demo ? QStringLiteral("verholm_template_demo") : QStringLiteral("verholm_template");
  serverExec(QStringLiteral("SELECT pg_advisory_lock(4711)"));
  if (!serverHas(name)) {
    const QString making = name + QStringLiteral("_making");
    serverExec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(making));
    serverExec(QStringLiteral("CREATE DATABASE %1").arg(making));
    const Result<void> created = createDatabaseFile(TestDatabase::serverDatabase(making), testOptions(demo));
    if (!created)
      qFatal("cannot create the template database: %s", qPrintable(created.error().fullText()));
    serverExec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(making, name));
  }
  serverExec(QStringLiteral("SELECT pg_advisory_unlock(4711)"));
  return name;
}

} // namespace

bool TestDatabase::onServer() {
  return !qEnvironmentVariableIsEmpty("VERHOLM_TEST_POSTGRES");
}

QString TestDatabase::serverAddress() {
  QFile file(qEnvironmentVariable("VERHOLM_TEST_POSTGRES") + QStringLiteral("/address"));
  if (!file.open(QIODevice::ReadOnly))
    qFatal("the test server is not running: no %s", qPrintable(file.fileName()));
  return QString::fromUtf8(file.readAll()).trimmed();
}

QString TestDatabase::serverDatabase(const QString& name) {
  QUrl url(serverAddress());
  url.setPath(u'/' + name);
  return url.toString();
}

void TestDatabase::checkPasswordsOf(const QString& name) {
  // scripts/test-postgres.sh lets the members of verholm_scram in by password only.
  serverExec(QStringLiteral("DO $$BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'verholm_scram') "
                            "THEN CREATE ROLE verholm_scram NOLOGIN; END IF; END$$"));
  serverExec(QStringLiteral("GRANT verholm_scram TO %1_users").arg(name));
}

TestDatabase::TestDatabase(bool demo, Roles roles) {
  if (!m_dir.isValid())
    qFatal("cannot create a temporary folder");
  if (onServer()) {
    static QAtomicInt counter;
    m_serverName =
        QStringLiteral("verholm_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(counter.fetchAndAddRelaxed(1));
    if (roles == Roles::Own) {
      serverExec(QStringLiteral("CREATE DATABASE %1").arg(m_serverName));
      const Result<void> created = createDatabaseFile(path(), testOptions(demo));
      if (!created)
        qFatal("cannot create the test database: %s", qPrintable(created.error().fullText()));
      checkPasswordsOf(m_serverName);
    } else {
      serverExec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(m_serverName, templateFor(demo)));
    }
  } else {
    const Result<void> created = createDatabaseFile(path(), testOptions(demo));
    if (!created)
      qFatal("cannot create the test database: %s", qPrintable(created.error().text));
  }
  auto opened = Database::open(path());
  if (!opened)
    qFatal("cannot open the test database: %s", qPrintable(opened.error().text));
  m_db = std::move(opened).value();
}

TestDatabase::~TestDatabase() {
  m_db.reset();
  if (!m_serverName.isEmpty())
    serverExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_serverName));
}

QString TestDatabase::path() const {
  if (!m_serverName.isEmpty())
    return serverDatabase(m_serverName);
  return m_dir.filePath(QStringLiteral("Verholm.db"));
}

QString TestDatabase::userAddress() const {
  QUrl url(path());
  url.setUserName(QString());
  return url.toString();
}

void TestDatabase::refuse(const QString& event, const QString& table, const QString& message) {
  if (onServer())
    refuseOnServer(event, table, QStringLiteral("RAISE EXCEPTION '%1';").arg(message));
  else
    execSchema(QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, '%3'); END")
                   .arg(event, table, message));
}

void TestDatabase::cutConnection(const QString& event, const QString& table) {
  if (!onServer())
    qFatal("only a server's connection can be cut");
  refuseOnServer(event, table, QStringLiteral("PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW;"));
}

void TestDatabase::refuseOnServer(const QString& event, const QString& table, const QString& body) {
  execSchema(QStringLiteral("CREATE OR REPLACE FUNCTION refuse_%1() RETURNS trigger LANGUAGE plpgsql "
                            "AS $$BEGIN %2 END$$")
                 .arg(table, body));
  execSchema(QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON %2 FOR EACH ROW EXECUTE FUNCTION refuse_%2()")
                 .arg(event, table));
}

void TestDatabase::stopRefusing(const QString& table) {
  execSchema(onServer() ? QStringLiteral("DROP TRIGGER refuse ON %1").arg(table)
                        : QStringLiteral("DROP TRIGGER refuse"));
}

void TestDatabase::execSchema(const QString& sql) {
  // As it stands (a server does not prepare schema statements), on a
  // connection made anew when the last one was cut.
  const Result<void> done = attempt([&] {
    m_db->run(true, [&] {
      QSqlQuery query(m_db->connection());
      if (!query.exec(sql))
        fail(Error{query.lastError().text()});
    });
  });
  if (!done)
    qFatal("test schema statement failed: %s\n%s", qPrintable(done.error().fullText()), qPrintable(sql));
}

std::unique_ptr<Database> TestDatabase::openAnother() const {
  auto opened = Database::open(path());
  if (!opened)
    qFatal("cannot open the test database again: %s", qPrintable(opened.error().text));
  return std::move(opened).value();
}

namespace {
template <typename Fn> auto orFatal(Fn&& fn) {
  auto result = attempt(std::forward<Fn>(fn));
  if (!result)
    qFatal("test statement failed: %s", qPrintable(result.error().fullText()));
  return std::move(result).value();
}
} // namespace

QVariant TestDatabase::scalar(const QString& sql, const QVariantMap& values) {
  return orFatal([&] {
    Statement q(*m_db, sql);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
      q.bind(it.key(), it.value());
    if (!q.first())
      return QVariant();
    const QVariant value = q.value(0);
    switch (value.metaType().id()) {
    case QMetaType::QDateTime:
      return value.isNull() ? QVariant() : QVariant(value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    case QMetaType::Bool: return value.isNull() ? QVariant() : QVariant(value.toBool() ? 1 : 0);
    default: return value;
    }
  });
}

QStringList TestDatabase::texts(const QString& sql, const QVariantMap& values) {
  return orFatal([&] {
    Statement q(*m_db, sql);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
      q.bind(it.key(), it.value());
    q.exec();
    QStringList out;
    while (q.next())
      out.append(q.value(0).toString());
    return out;
  });
}

qint64 TestDatabase::count(const QString& table, const QString& where, const QVariantMap& values) {
  return scalar(QStringLiteral("SELECT count(*) FROM %1%2")
                    .arg(table, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                values)
      .toLongLong();
}

qint64 TestDatabase::exec(const QString& sql, const QVariantMap& values) {
  // A server does not prepare schema statements: they go as they are.
  static const QRegularExpression schema(QStringLiteral("^\\s*(CREATE|DROP|ALTER)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
  if (values.isEmpty() && schema.match(sql).hasMatch()) {
    execSchema(sql);
    return 0;
  }
  return orFatal([&] {
    Statement q(*m_db, sql);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
      q.bind(it.key(), it.value());
    if (sql.trimmed().startsWith(QStringLiteral("INSERT"), Qt::CaseInsensitive))
      return q.insert();
    q.exec();
    return qint64(q.rowsAffected());
  });
}

qint64 TestDatabase::adminId() {
  return scalar(QStringLiteral("SELECT ID FROM Пользователи WHERE Логин='Administrator'")).toLongLong();
}

TestSession::TestSession(bool demo, const QList<PermissionRow>& rights) : m_data(demo) {
  m_context = std::make_unique<AppContext>(m_data.db(), AppConfig(m_data.folder()));
  Session session;
  session.user.id = m_data.adminId();
  session.user.login = QStringLiteral("Administrator");
  session.user.fullName = QStringLiteral("Administrator");
  session.user.statusId = m_data
                              .scalar(QStringLiteral("SELECT Status_ID FROM Пользователи WHERE ID=:id"),
                                      {{QStringLiteral("id"), session.user.id}})
                              .toLongLong();
  session.rights = Rights(rights);
  session.journalUserIds = session.rights.journalUserIds();
  session.journalUserIds.append(session.user.id);
  m_context->startSession(session);
}

void TestDatabase::damageTable(const QString& table) {
  damageFile([&table](const QString& file) { test::damageTable(file, table); });
}

void TestDatabase::damageFreeList() {
  damageFile([](const QString& file) { test::damageFreeList(file); });
}

void TestDatabase::damageFile(const std::function<void(const QString&)>& damage) {
  // The log folded in first, so that the file alone holds the data.
  QSqlQuery(m_db->connection()).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
  m_db->close();
  damage(path());
  if (const Result<void> reopened = m_db->switchTo(path()); !reopened)
    qFatal("cannot open the damaged database: %s", qPrintable(reopened.error().text));
}

namespace {

void overwrite(const QString& path, qint64 offset, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::ReadWrite) || !file.seek(offset) || file.write(bytes) != bytes.size())
    qFatal("cannot damage %s", qPrintable(path));
}

} // namespace

void damageTable(const QString& path, const QString& table) {
  qint64 offset = 0;
  {
    auto db = Database::openSqlite(path);
    if (!db)
      qFatal("cannot open %s: %s", qPrintable(path), qPrintable(db.error().text));
    Statement page(**db, QStringLiteral("SELECT page_size FROM pragma_page_size"));
    Statement root(**db, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name=:t"));
    root.bind(QStringLiteral("t"), table);
    if (!page.first() || !root.first())
      qFatal("no table %s in %s", qPrintable(table), qPrintable(path));
    offset = (root.integer(QStringLiteral("rootpage")) - 1) * page.integer(QStringLiteral("page_size"));
  }
  overwrite(path, offset, QByteArray(16, '\xff'));
}

void damageFreeList(const QString& path) {
  // The header's count of free pages, a big-endian number at byte 36.
  overwrite(path, 36, QByteArray("\x00\x01\x86\x9f", 4));
}

} // namespace vh::test
