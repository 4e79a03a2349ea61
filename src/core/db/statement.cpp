#include "core/db/statement.h"

#include "core/common/result.h"
#include "core/db/database.h"
#include "core/db/dialect.h"
#include "core/db/enginefailure.h"
#include "core/db/sqlitedialect.h"

#include <QSqlError>

namespace vh {

namespace {

bool isNameStart(QChar c) {
  return c.isLetter() || c == u'_';
}
bool isNameChar(QChar c) {
  return c.isLetterOrNumber() || c == u'_';
}

// Index just past a literal or comment that starts at i, or i when none starts there.
qsizetype skipQuoted(const QString& sql, qsizetype i) {
  const QChar c = sql.at(i);
  if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
    const QChar close = c == u'[' ? QChar(u']') : c;
    for (qsizetype j = i + 1; j < sql.size(); ++j) {
      if (sql.at(j) != close)
        continue;
      // A doubled quote stands for the quote itself.
      if (close != u']' && j + 1 < sql.size() && sql.at(j + 1) == close) {
        ++j;
        continue;
      }
      return j + 1;
    }
    return sql.size();
  }
  if (c == u'-' && i + 1 < sql.size() && sql.at(i + 1) == u'-') {
    const qsizetype end = sql.indexOf(u'\n', i);
    return end < 0 ? sql.size() : end;
  }
  if (c == u'/' && i + 1 < sql.size() && sql.at(i + 1) == u'*') {
    const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
    return end < 0 ? sql.size() : end + 2;
  }
  return i;
}

// Only a SELECT leaves the data as it was; anything else is treated as a write.
bool writesData(const QString& sql) {
  const QString text = sql.trimmed();
  return !(text.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) &&
           (text.size() == 6 || !isNameChar(text.at(6))));
}

} // namespace

PositionalStatement toPositional(const QString& sql, bool numbered) {
  PositionalStatement out;
  out.text.reserve(sql.size());
  qsizetype i = 0;
  while (i < sql.size()) {
    const qsizetype skipped = skipQuoted(sql, i);
    if (skipped != i) {
      out.text += QStringView(sql).mid(i, skipped - i);
      i = skipped;
      continue;
    }
    const QChar c = sql.at(i);
    if (c == u':' && i + 1 < sql.size() && sql.at(i + 1) == u':') {
      out.text += QStringLiteral("::");
      i += 2;
      continue;
    }
    if (c == u':' && i + 1 < sql.size() && isNameStart(sql.at(i + 1))) {
      qsizetype end = i + 1;
      while (end < sql.size() && isNameChar(sql.at(end)))
        ++end;
      out.names.append(sql.mid(i + 1, end - i - 1));
      out.text += numbered ? QStringLiteral("$%1").arg(out.names.size()) : QStringLiteral("?");
      i = end;
      continue;
    }
    out.text += c;
    ++i;
  }
  return out;
}

QString likeContains(const QString& text) {
  QString escaped;
  escaped.reserve(text.size() + 4);
  escaped += u'%';
  for (const QChar c : text) {
    if (c == u'%' || c == u'_' || c == u'\\')
      escaped += u'\\';
    escaped += c;
  }
  escaped += u'%';
  return escaped;
}

Statement::Statement(Database& db, const QString& sql) :
    m_db(db), m_sql(sql), m_positional(toPositional(sql)), m_writes(writesData(sql)) {
  // Prepared at once, so that a fault in the text shows where it is made.
  m_db.run(true, [this] { prepare(); });
  m_db.statementMade(this);
}

Statement::~Statement() {
  if (m_state == State::Walking)
    m_db.readClosed(this);
  m_db.statementGone(this);
}

void Statement::prepare() {
  m_query = QSqlQuery(m_db.connection());
  m_query.setForwardOnly(m_db.dialect().streamsRows());
  // A server's decimals come as their text, so that an amount reads exactly.
  if (m_db.dialect().isServer())
    m_query.setNumericalPrecisionPolicy(QSql::HighPrecision);
  // Engines without a last-insert-ID report the key through the insert itself.
  const QString text = m_returning ? m_positional.text + QStringLiteral(" RETURNING ID") : m_positional.text;
  if (!m_query.prepare(text))
    failWithEngineError();
  m_prepared = true;
}

void Statement::connectionReset() {
  if (m_state == State::Walking)
    m_state = State::Lost;
  m_query = QSqlQuery();
  m_prepared = false;
}

void Statement::finishRead(State next) {
  if (m_state == State::Walking) {
    m_db.readClosed(this);
    m_query.finish();
  }
  m_state = next;
}

Money moneyFromEngine(const QVariant& value) {
  if (value.metaType().id() == QMetaType::QString) {
    if (const std::optional<Money> exact = Money::parse(value.toString()))
      return *exact;
  }
  return Money::fromNumber(value.toDouble());
}

QVariant boundValue(const Database& db, const QVariant& value) {
  // A null QString would reach the engine as NULL; an empty text is meant.
  if (value.metaType().id() == QMetaType::QString && value.toString().isNull())
    return QVariant(QString::fromLatin1(""));
  return db.dialect().toEngine(value);
}

Statement& Statement::bind(const QString& name, const QVariant& value) {
  m_values.insert(name, boundValue(m_db, value));
  return *this;
}

Statement& Statement::bindNull(const QString& name) {
  m_values.insert(name, QVariant());
  return *this;
}

void Statement::exec() {
  if (m_writes && !m_db.inTransaction())
    m_db.finishOpenReads();
  finishRead(State::Idle); // a read run again starts afresh
  QVariantList values;
  values.reserve(m_positional.names.size());
  for (const QString& name : std::as_const(m_positional.names)) {
    const auto it = m_values.constFind(name);
    if (it == m_values.constEnd())
      fail(QStringLiteral("Не задано значение параметра :%1 в запросе\n%2").arg(name, m_sql));
    values.append(*it);
  }
  // A read may run again on a connection made anew; a write may have been
  // done before the connection broke, and is not.
  m_db.run(!m_writes, [&] {
    if (!m_prepared)
      prepare();
    for (int i = 0; i < values.size(); ++i)
      m_query.bindValue(i, values.at(i));
    if (!m_query.exec())
      failWithEngineError();
  });
  m_record = m_query.record();
  if (m_query.isSelect()) {
    m_state = State::Walking;
    m_db.readOpened(this);
  }
}

qint64 Statement::insert() {
  if (m_db.dialect().insertReturnsId()) {
    if (!m_returning) {
      m_returning = true;
      m_prepared = false;
    }
    if (!first())
      fail(QStringLiteral("База данных не сообщила номер новой записи."));
    return value(0).toLongLong();
  }
  exec();
  const QVariant id = m_query.lastInsertId();
  if (!id.isValid())
    fail(QStringLiteral("База данных не сообщила номер новой записи."));
  return id.toLongLong();
}

bool Statement::next() {
  if (m_state == State::Interrupted || m_state == State::Lost)
    failUnreadable();
  if (m_state != State::Walking)
    return false;
  if (m_query.next())
    return true;
  // A read the engine broke off must not pass for a shorter result.
  const QSqlError error = m_query.lastError();
  finishRead(State::Idle);
  if (error.isValid())
    fail(engineError(m_db.dialect(), error));
  return false;
}

bool Statement::first() {
  exec();
  if (!next())
    return false;
  const QSqlRecord row = m_query.record();
  finishRead(State::FirstRow);
  m_record = row;
  return true;
}

int Statement::columnIndex(const QString& column) const {
  const int index = m_record.indexOf(column);
  if (index < 0)
    fail(QStringLiteral("В результате запроса нет столбца %1:\n%2").arg(column, m_sql));
  return index;
}

QVariant Statement::rowValue(int column) const {
  if (m_state == State::FirstRow)
    return m_record.value(column);
  if (m_state == State::Interrupted || m_state == State::Lost)
    failUnreadable();
  return m_query.value(column);
}

QVariant Statement::value(const QString& column) const {
  return value(columnIndex(column));
}

bool Statement::isNull(const QString& column) const {
  const int index = columnIndex(column);
  if (m_state == State::Walking)
    return m_query.isNull(index);
  return rowValue(index).isNull();
}

QString Statement::text(const QString& column) const {
  const QVariant v = value(column);
  // A server returns dates typed; read as text they look as a file keeps them.
  if (v.metaType().id() == QMetaType::QDateTime && !v.isNull())
    return SqliteDialect::formatDateTime(v.toDateTime());
  return v.toString();
}

qint64 Statement::integer(const QString& column) const {
  return value(column).toLongLong();
}

double Statement::number(const QString& column) const {
  return value(column).toDouble();
}

bool Statement::boolean(const QString& column) const {
  const QVariant v = value(column);
  if (v.metaType().id() == QMetaType::QString) {
    const QString s = v.toString().trimmed().toLower();
    return s == u"1" || s == u"true" || s == u"t";
  }
  return v.toLongLong() != 0 || v.toBool();
}

QDateTime Statement::dateTime(const QString& column) const {
  return dateTimeFromEngine(value(column));
}

QByteArray Statement::bytes(const QString& column) const {
  return value(column).toByteArray();
}

void Statement::failWithEngineError() const {
  fail(engineError(m_db.dialect(), m_query.lastError()));
}

void Statement::failUnreadable() const {
  if (m_state == State::Lost)
    fail(Error{engineFailureText(EngineFailure::ConnectionLost)});
  // A fault of the program, not of the data: a read must be walked to its end,
  // or its rows collected, before anything is written outside a transaction.
  fail(QStringLiteral("Чтение данных прервано записью в базу данных:\n%1").arg(m_sql));
}

} // namespace vh
