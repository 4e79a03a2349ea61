#include "core/db/database.h"

#include "core/db/enginefailure.h"
#include "core/db/migrations.h"
#include "core/db/postgresdialect.h"
#include "core/db/sqlitedialect.h"
#include "core/db/statement.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

namespace vh {

namespace {

const QString kApplicationMark = QStringLiteral("Verholm");
constexpr int kSqliteNotADatabase = 26;

QString newConnectionName() {
  static QAtomicInt counter;
  return QStringLiteral("verholm-%1").arg(counter.fetchAndAddRelaxed(1));
}

QString notOursText(const QString& path) {
  return QStringLiteral("Файл «%1» не является базой данных программы Verholm.").arg(path);
}

// What a file holds before the program writes to it: checked on a read-only
// connection so that a foreign file is never touched.
struct Probe {
  bool ours = false;
  int version = 0;
};

Result<Probe> probeSqliteFile(const QString& path) {
  const SqliteDialect dialect;
  const QString name = newConnectionName();
  Result<Probe> result = Probe{};
  {
    QSqlDatabase probe = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    probe.setDatabaseName(path);
    probe.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
    if (!probe.open()) {
      result = engineError(dialect, probe.lastError());
    } else {
      QSqlQuery query(probe);
      if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name='schema_info'"))) {
        const QSqlError error = query.lastError();
        result = error.nativeErrorCode().toInt() == kSqliteNotADatabase ? Error{notOursText(path)}
                                                                        : engineError(dialect, error);
      } else if (!query.next() || query.value(0).toInt() == 0) {
        result = Error{notOursText(path)};
      } else if (!query.exec(QStringLiteral("SELECT key, value FROM schema_info"))) {
        result = engineError(dialect, query.lastError());
      } else {
        Probe p;
        bool marked = false;
        while (query.next()) {
          if (query.value(0).toString() == u"application")
            marked = query.value(1).toString() == kApplicationMark;
          else if (query.value(0).toString() == u"version")
            p.version = query.value(1).toInt();
        }
        p.ours = marked;
        result = marked ? Result<Probe>(p) : Result<Probe>(Error{notOursText(path)});
      }
    }
    probe.close();
  }
  QSqlDatabase::removeDatabase(name);
  return result;
}

// The parts of "postgresql://user@host:port/database".
struct ServerAddress {
  QString user;
  QString host;
  int port = 5432;
  QString database;
  QString shown; // the address as the user reads it, never with a password
};

Result<ServerAddress> parseServerAddress(const QString& address) {
  const QUrl url(address.trimmed(), QUrl::StrictMode);
  ServerAddress parsed;
  parsed.user = url.userName();
  parsed.host = url.host();
  parsed.port = url.port(5432);
  parsed.database = url.path().mid(1);
  parsed.shown = Database::shownLocation(address);
  const QString expected = QStringLiteral("Адрес базы данных записывается так: "
                                          "postgresql://пользователь@сервер:порт/база.");
  if (!url.isValid() || parsed.host.isEmpty() || parsed.database.isEmpty() || parsed.user.isEmpty() ||
      parsed.database.contains(u'/'))
    return Error{QStringLiteral("Неверный адрес базы данных «%1».").arg(url.toString(QUrl::RemovePassword)), expected};
  if (!url.password().isEmpty())
    return Error{QStringLiteral("В адресе базы данных «%1» указан пароль.").arg(parsed.shown),
                 QStringLiteral("Пароль не записывают в config.ini: уберите его из адреса и запишите в файл "
                                "паролей PostgreSQL (~/.pgpass) или в переменную окружения PGPASSWORD.")};
  return parsed;
}

// Why a connection to a server could not be made, from the library's words:
// it reports no error code before the session exists.
Error serverOpenError(const ServerAddress& address, const QSqlError& error) {
  const QString text = engineText(error);
  if (text.contains(QLatin1String("password")) || text.contains(QLatin1String("authentication")) ||
      text.contains(QLatin1String("role \"")))
    return Error{QStringLiteral("Сервер базы данных не принял вход пользователя «%1» (%2).\n"
                                "Проверьте имя пользователя в адресе и пароль в файле паролей PostgreSQL "
                                "(~/.pgpass) или в переменной окружения PGPASSWORD.")
                     .arg(address.user, address.shown),
                 text};
  if (text.contains(QLatin1String("database \"")) && text.contains(QLatin1String("does not exist")))
    return Error{QStringLiteral("На сервере нет базы данных «%1» (%2).\n"
                                "Проверьте адрес в config.ini или создайте базу данных на сервере.")
                     .arg(address.database, address.shown),
                 text};
  return Error{QStringLiteral("Нет связи с сервером базы данных %1.\n"
                              "Проверьте подключение к сети, адрес в config.ini и что сервер работает, затем "
                              "повторите.")
                   .arg(address.shown),
               text};
}

QString serverNotOursText(const QString& shown) {
  return QStringLiteral("База данных %1 не является базой данных программы Verholm.").arg(shown);
}

} // namespace

bool Database::isServerAddress(const QString& location) {
  const QString trimmed = location.trimmed();
  return trimmed.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
         trimmed.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

bool Database::isServer() const {
  return m_dialect->driverName() == PostgresDialect().driverName();
}

QString Database::shownLocation(const QString& location) {
  return isServerAddress(location) ? QUrl(location.trimmed()).toString(QUrl::RemovePassword)
                                   : QDir::toNativeSeparators(location);
}

Result<std::unique_ptr<Database>> Database::open(const QString& location) {
  return isServerAddress(location) ? openPostgres(location) : openSqlite(location);
}

Result<std::unique_ptr<Database>> Database::openPostgres(const QString& address) {
  return connectPostgres(address, false);
}

Result<std::unique_ptr<Database>> Database::createPostgres(const QString& address,
                                                           const std::function<void(Database&)>& fill) {
  auto connected = connectPostgres(address, true);
  if (!connected)
    return connected.error();
  Database& db = **connected;
  const Result<void> made = attempt([&] {
    Transaction transaction(db);
    db.runMigrations();
    if (fill)
      fill(db);
    transaction.commit();
  });
  if (!made)
    return made.error();
  return connected;
}

Result<std::unique_ptr<Database>> Database::connectPostgres(const QString& address, bool creating) {
  const Result<ServerAddress> parsed = parseServerAddress(address);
  if (!parsed)
    return parsed.error();
  std::unique_ptr<Database> db(new Database(std::make_unique<PostgresDialect>(), newConnectionName(), parsed->shown));
  {
    QSqlDatabase connection = QSqlDatabase::addDatabase(db->m_dialect->driverName(), db->m_connectionName);
    connection.setHostName(parsed->host);
    connection.setPort(parsed->port);
    connection.setUserName(parsed->user);
    connection.setDatabaseName(parsed->database);
    connection.setConnectOptions(QStringLiteral("connect_timeout=10;application_name=Verholm"));
    if (!connection.open())
      return serverOpenError(*parsed, connection.lastError());
  }
  const Result<void> checked = attempt([&] {
    QSqlDatabase connection = db->connection();
    db->m_dialect->prepareConnection(connection);
    QSqlQuery query(db->connection());
    // Tables of the connection's own schema: where unqualified names land.
    if (!query.exec(QStringLiteral("SELECT table_name FROM information_schema.tables "
                                   "WHERE table_schema = current_schema()")))
      fail(engineError(*db->m_dialect, query.lastError()));
    QStringList tables;
    while (query.next())
      tables.append(query.value(0).toString());
    if (creating) {
      if (!tables.isEmpty())
        fail(Error{QStringLiteral("База данных %1 уже содержит таблицы. Новая база данных не создана, "
                                  "существующие данные не изменены.")
                       .arg(parsed->shown),
                   QStringLiteral("Создайте на сервере пустую базу данных и укажите ее адрес.")});
      // Case-insensitive search folds Cyrillic by the database's character
      // classification; a database made with the "C" one folds Latin only.
      if (!query.exec(QStringLiteral("SELECT lower('ЁЖЯ') = 'ёжя'")) || !query.next() || !query.value(0).toBool())
        fail(Error{QStringLiteral("База данных %1 не различает строчные и прописные русские буквы.").arg(parsed->shown),
                   QStringLiteral("Создайте базу данных в кодировке UTF8 с русской или UTF-8 локалью, например: "
                                  "CREATE DATABASE verholm ENCODING 'UTF8' LC_CTYPE 'C.UTF-8' LC_COLLATE 'C.UTF-8' "
                                  "TEMPLATE template0.")});
      return;
    }
    if (!tables.contains(QStringLiteral("schema_info")))
      fail(serverNotOursText(parsed->shown));
    if (!query.exec(QStringLiteral("SELECT key, value FROM schema_info")))
      fail(engineError(*db->m_dialect, query.lastError()));
    bool marked = false;
    int version = 0;
    while (query.next()) {
      if (query.value(0).toString() == u"application")
        marked = query.value(1).toString() == kApplicationMark;
      else if (query.value(0).toString() == u"version")
        version = query.value(1).toInt();
    }
    if (!marked)
      fail(serverNotOursText(parsed->shown));
    if (version > currentSchemaVersion())
      fail(QStringLiteral("База данных %1 создана более новой версией программы Verholm "
                          "(версия схемы %2, эта версия программы знает схемы до %3). Обновите программу.")
               .arg(parsed->shown)
               .arg(version)
               .arg(currentSchemaVersion()));
    db->runMigrations();
  });
  if (!checked)
    return checked.error();
  return db;
}

int Database::currentSchemaVersion() {
  const QList<Migration> migrations = loadMigrations(SqliteDialect().migrationsFolder());
  return migrations.isEmpty() ? 0 : migrations.last().version;
}

Database::Database(std::unique_ptr<Dialect> dialect, QString connectionName, QString path) :
    m_dialect(std::move(dialect)), m_connectionName(std::move(connectionName)), m_path(std::move(path)) {}

Database::~Database() {
  close();
}

void Database::close() {
  finishOpenReads();
  {
    QSqlDatabase connection = QSqlDatabase::database(m_connectionName, false);
    if (connection.isOpen())
      connection.close();
  }
  QSqlDatabase::removeDatabase(m_connectionName);
}

bool Database::isOpen() const {
  return connection().isOpen();
}

QSqlDatabase Database::connection() const {
  return QSqlDatabase::database(m_connectionName, false);
}

Result<void> Database::checkSqliteFile(const QString& path) {
  if (!QFileInfo(path).isFile())
    return Error{QStringLiteral("Не найден файл базы данных «%1».").arg(path)};
  const Result<Probe> probe = probeSqliteFile(path);
  if (!probe)
    return probe.error();
  if (probe->version > currentSchemaVersion())
    return Error{QStringLiteral("База данных «%1» создана более новой версией программы Verholm "
                                "(версия схемы %2, эта версия программы знает схемы до %3). "
                                "Обновите программу.")
                     .arg(path)
                     .arg(probe->version)
                     .arg(currentSchemaVersion())};
  return {};
}

Result<std::unique_ptr<Database>> Database::openSqlite(const QString& path) {
  const Result<void> checked = checkSqliteFile(path);
  if (!checked)
    return checked.error();
  return connectSqlite(path);
}

Result<std::unique_ptr<Database>> Database::connectSqlite(const QString& path) {
  std::unique_ptr<Database> db(new Database(std::make_unique<SqliteDialect>(), newConnectionName(), path));
  const Result<void> connected = db->connect(path);
  if (!connected)
    return connected.error();
  return db;
}

Result<void> Database::connect(const QString& path) {
  QSqlDatabase connection = QSqlDatabase::addDatabase(m_dialect->driverName(), m_connectionName);
  connection.setDatabaseName(path);
  connection.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=8000"));
  if (!connection.open())
    return engineError(*m_dialect, connection.lastError());
  m_path = path;
  return attempt([&] {
    m_dialect->prepareConnection(connection);
    runMigrations();
  });
}

Result<void> Database::switchTo(const QString& path) {
  if (isServer())
    return Error{
        QStringLiteral("Программа работает с базой данных на сервере %1: ее адрес меняют в config.ini.").arg(m_path)};
  if (inTransaction())
    return Error{QStringLiteral("База данных занята незавершенной операцией.")};
  const Result<void> checked = checkSqliteFile(path);
  if (!checked)
    return checked.error();
  const QString previous = m_path;
  close();
  const Result<void> connected = connect(path);
  if (connected)
    return {};
  close();
  if (!connect(previous))
    close(); // the previous file is gone too; statements report that the connection is closed
  return connected.error();
}

void Database::removeFiles(const QString& path) {
  for (const char* suffix : {"", "-journal", "-wal", "-shm"})
    QFile::remove(path + QLatin1String(suffix));
}

Result<std::unique_ptr<Database>> Database::createSqlite(const QString& path) {
  if (QFileInfo::exists(path))
    return Error{QStringLiteral("Файл «%1» уже существует. Новая база данных не создана, "
                                "существующий файл не изменен.")
                     .arg(path)};
  auto created = connectSqlite(path);
  if (!created)
    removeFiles(path); // leave nothing half-made behind
  return created;
}

int Database::schemaVersion() const {
  QSqlQuery query(connection());
  // A failed statement spoils a server's transaction: look before reading.
  if (isServer() && (!query.exec(QStringLiteral("SELECT count(*) FROM information_schema.tables WHERE "
                                                "table_schema = current_schema() AND table_name = 'schema_info'")) ||
                     !query.next() || query.value(0).toInt() == 0))
    return 0;
  if (!query.exec(QStringLiteral("SELECT value FROM schema_info WHERE key='version'")) || !query.next())
    return 0;
  return query.value(0).toInt();
}

void Database::execRaw(const QString& sql) {
  QSqlQuery query(connection());
  if (!query.exec(sql))
    fail(engineError(*m_dialect, query.lastError()));
}

void Database::runMigrations() {
  const int from = schemaVersion();
  const QList<Migration> migrations = loadMigrations(m_dialect->migrationsFolder());
  if (migrations.isEmpty() || migrations.last().version <= from)
    return;
  Transaction transaction(*this);
  for (const Migration& migration : migrations) {
    if (migration.version <= from)
      continue;
    for (const QString& sql : migration.statements)
      execRaw(sql);
    execRaw(QStringLiteral("DELETE FROM schema_info WHERE key='version'"));
    Statement version(*this, QStringLiteral("INSERT INTO schema_info (key, value) VALUES ('version', :value)"));
    version.bind(QStringLiteral("value"), QString::number(migration.version));
    version.exec();
  }
  transaction.commit();
}

void Database::readOpened(Statement* read) {
  if (!m_openReads.contains(read))
    m_openReads.append(read);
}

void Database::readClosed(Statement* read) {
  m_openReads.removeOne(read);
}

void Database::finishOpenReads() {
  // interrupt() unregisters the read: walk a copy.
  const QList<Statement*> reads = m_openReads;
  for (Statement* read : reads)
    read->interrupt();
}

void Database::begin() {
  if (m_depth == 0) {
    finishOpenReads();
    execRaw(m_dialect->beginWriteTransaction());
    m_rollbackOnly = false;
  }
  ++m_depth;
}

void Database::commit() {
  if (m_depth <= 0)
    return;
  if (--m_depth > 0)
    return;
  finishOpenReads();
  if (m_rollbackOnly) {
    execRaw(QStringLiteral("ROLLBACK"));
    fail(QStringLiteral("Изменения отменены: одна из операций не выполнена."));
  }
  QSqlQuery query(connection());
  if (!query.exec(QStringLiteral("COMMIT"))) {
    const Error error = engineError(*m_dialect, query.lastError());
    QSqlQuery(connection()).exec(QStringLiteral("ROLLBACK"));
    fail(error);
  }
}

void Database::rollback() {
  if (m_depth <= 0)
    return;
  if (--m_depth > 0) {
    m_rollbackOnly = true;
    return;
  }
  m_rollbackOnly = false;
  finishOpenReads();
  QSqlQuery(connection()).exec(QStringLiteral("ROLLBACK"));
}

} // namespace vh
