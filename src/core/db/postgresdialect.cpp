#include "core/db/postgresdialect.h"

#include "core/common/result.h"
#include "core/db/enginefailure.h"
#include "core/db/rowcursor.h"
#include "core/db/sqlitedialect.h"

#include <QDateTime>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>

#include <libpq-fe.h>

#include <charconv>
#include <memory>
#include <optional>
#include <vector>

namespace vh {

namespace {

// The register's read straight through libpq, one row at a time: no QVariant
// per value and no result held whole. Values come as the server's text. The
// connection serves nothing else until the cursor is done or gone.
class PostgresCursor final : public RowCursor {
public:
  PostgresCursor(const PostgresDialect& dialect, PGconn* connection, const QString& sql, const QVariantList& values) :
      m_dialect(dialect), m_connection(connection) {
    std::vector<QByteArray> texts;
    texts.reserve(size_t(values.size()));
    std::vector<const char*> params;
    for (const QVariant& value : values) {
      texts.push_back(paramText(value));
      params.push_back(texts.back().isNull() ? nullptr : texts.back().constData());
    }
    if (!PQsendQueryParams(m_connection, sql.toUtf8().constData(), int(params.size()), nullptr, params.data(), nullptr,
                           nullptr, 0))
      failHere(nullptr);
    m_sent = true;
    // Without it the rows come at once, which reads the same, only held whole.
    PQsetSingleRowMode(m_connection);
    // The first answer is waited for here, so that a connection found broken
    // fails the opening, which may be repeated, and not a later row.
    try {
      m_firstRow = advance();
    } catch (const Failure&) {
      readOut();
      throw;
    }
  }
  ~PostgresCursor() override { readOut(); }
  PostgresCursor(const PostgresCursor&) = delete;
  PostgresCursor& operator=(const PostgresCursor&) = delete;

  bool next() override {
    if (m_firstRow) {
      const bool found = *m_firstRow;
      m_firstRow.reset();
      return found;
    }
    return advance();
  }
  bool isNull(int column) const override { return PQgetisnull(m_result.get(), m_row, column); }
  qint64 integer(int column) const override {
    const QByteArrayView text = utf8(column);
    if (text == "t" || text == "f")
      return text == "t" ? 1 : 0;
    qint64 value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
  }
  double number(int column) const override {
    const QByteArrayView text = utf8(column);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
  }
  Money money(int column) const override {
    // A decimal column's text is the amount exactly.
    if (const std::optional<Money> exact = Money::parse(QString::fromLatin1(utf8(column))))
      return *exact;
    return Money::fromNumber(number(column));
  }
  QByteArrayView utf8(int column) const override {
    return QByteArrayView(PQgetvalue(m_result.get(), m_row, column), PQgetlength(m_result.get(), m_row, column));
  }
  QDateTime dateTime(int column) const override {
    return isNull(column) ? QDateTime() : dateTimeFromEngineText(utf8(column));
  }

private:
  // Moves to the next row, taking the next result when this one is read.
  bool advance() {
    if (m_result && ++m_row < PQntuples(m_result.get()))
      return true;
    for (;;) {
      m_result.reset(PQgetResult(m_connection));
      if (!m_result) {
        m_sent = false;
        return false;
      }
      const ExecStatusType status = PQresultStatus(m_result.get());
      if (status != PGRES_SINGLE_TUPLE && status != PGRES_TUPLES_OK)
        failHere(m_result.get());
      m_row = 0;
      if (PQntuples(m_result.get()) > 0)
        return true;
    }
  }

  // Reads the rest out, so that the connection takes the next statement.
  void readOut() {
    if (!m_sent)
      return;
    m_result.reset();
    while (PGresult* rest = PQgetResult(m_connection))
      PQclear(rest);
    m_sent = false;
  }

  // A value as the server reads it from text, as the driver would write it.
  static QByteArray paramText(const QVariant& value) {
    if (value.isNull())
      return {};
    switch (value.metaType().id()) {
    case QMetaType::Bool: return value.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
    case QMetaType::Double: return QByteArray::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    default: return value.toString().toUtf8();
    }
  }

  [[noreturn]] void failHere(const PGresult* result) const {
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const QString text = QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(m_connection));
    fail(engineError(m_dialect, QSqlError(QStringLiteral("Unable to execute statement"), text.trimmed(),
                                          QSqlError::StatementError, QString::fromLatin1(state))));
  }

  struct Clear {
    void operator()(PGresult* result) const { PQclear(result); }
  };

  const PostgresDialect& m_dialect;
  PGconn* m_connection;
  std::unique_ptr<PGresult, Clear> m_result;
  int m_row = 0;
  bool m_sent = false;
  std::optional<bool> m_firstRow; // the first row's finding, until next() hands it out
};

} // namespace

void PostgresDialect::prepareConnection(QSqlDatabase& connection) const {
  QSqlQuery query(connection);
  // A row another user keeps locked is waited for as long as a file's busy
  // time-out, then refused with the busy message; notices are not for users.
  for (const char* setting : {"SET lock_timeout = '8s'", "SET client_min_messages = warning"}) {
    if (!query.exec(QLatin1String(setting)))
      fail(engineError(*this, query.lastError()));
  }
  // The moments the server stamps (an order's creation, a journal entry) are
  // in the workplace's local time, as a file's are; a zone the server does
  // not know leaves its own.
  QSqlQuery zone(connection);
  zone.prepare(QStringLiteral("SELECT set_config('TimeZone', ?, false)"));
  zone.addBindValue(QString::fromUtf8(QTimeZone::systemTimeZoneId()));
  zone.exec();
}

QString PostgresDialect::roleVerifier(const QSqlDatabase& connection, const QString& password) const {
  auto* engine = static_cast<PGconn*>(engineHandle(connection, "pg_conn*"));
  if (!engine)
    fail(QStringLiteral("Нет связи с сервером базы данных."));
  // The role's name salts only the old MD5 form, never SCRAM's.
  char* verifier = PQencryptPasswordConn(engine, password.toUtf8().constData(), "", "scram-sha-256");
  if (!verifier)
    fail(Error{QStringLiteral("Не удалось зашифровать пароль для сервера базы данных."),
               QString::fromUtf8(PQerrorMessage(engine))});
  const QString out = QString::fromLatin1(verifier);
  PQfreemem(verifier);
  return out;
}

EngineFailure PostgresDialect::classify(const QSqlError& error) const {
  const QString state = error.nativeErrorCode();
  if (state == u"40001" || state == u"40P01" || state == u"55P03")
    return EngineFailure::Busy;
  // Broken off by the statement time-out (the program cancels nothing itself).
  if (state == u"57014")
    return EngineFailure::TimedOut;
  if (state == u"53100")
    return EngineFailure::DiskFull;
  // Privileges and the rights' checks are the server's refusal of a user.
  if (state == u"42501")
    return EngineFailure::Denied;
  if (state == u"25006")
    return EngineFailure::ReadOnly;
  if (state == u"XX001" || state == u"XX002")
    return EngineFailure::Damaged;
  if (state.startsWith(u"08") || state.startsWith(u"57P"))
    return EngineFailure::Unreachable;
  // A connection that broke off reports no state, only the library's words.
  const QString text = error.text();
  if (state.isEmpty() && (text.contains(QLatin1String("connection")) || text.contains(QLatin1String("server"))))
    return EngineFailure::Unreachable;
  return EngineFailure::Other;
}

std::unique_ptr<RowCursor> PostgresDialect::openCursor(const QSqlDatabase& connection, const QString& sql,
                                                       const QVariantList& values) const {
  // The driver names the handle's type by libpq's struct.
  auto* engine = static_cast<PGconn*>(engineHandle(connection, "pg_conn*"));
  if (!engine)
    return nullptr;
  return std::make_unique<PostgresCursor>(*this, engine, sql, values);
}

QVariant PostgresDialect::toEngine(const QVariant& value) const {
  // The driver would send a date and time as UTC with a zone; the columns hold
  // local time without one, so it goes as the plain text the column reads.
  switch (value.metaType().id()) {
  case QMetaType::QDateTime:
    return value.isNull() ? QVariant(QMetaType(QMetaType::QString))
                          : QVariant(SqliteDialect::formatDateTime(value.toDateTime()));
  case QMetaType::QDate:
    return value.isNull() ? QVariant(QMetaType(QMetaType::QString))
                          : QVariant(SqliteDialect::formatDateTime(value.toDate().startOfDay()));
  default: return value;
  }
}

} // namespace vh
