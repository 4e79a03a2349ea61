#include "core/db/dialect.h"

#include "core/db/rowcursor.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlDriver>

#include <optional>

namespace vh {

namespace {

// The stored form "yyyy-MM-dd HH:mm:ss" (or its date alone), read without
// QDateTime::fromString, which costs ten times more: a register of 100 000
// orders reads two of these per row.
char16_t codeAt(QStringView text, qsizetype i) {
  return text[i].unicode();
}
char16_t codeAt(QByteArrayView text, qsizetype i) {
  return char16_t(uchar(text[i]));
}

template <typename View> std::optional<QDateTime> parseStoredForm(View text) {
  const auto digits = [&](qsizetype from, qsizetype count) -> int {
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
      const char16_t c = codeAt(text, i);
      if (c < u'0' || c > u'9')
        return -1;
      value = value * 10 + (c - u'0');
    }
    return value;
  };
  if (text.size() != 10 && text.size() != 19)
    return std::nullopt;
  if (codeAt(text, 4) != u'-' || codeAt(text, 7) != u'-')
    return std::nullopt;
  // A field that is not all digits is no date at all (QDate would take the
  // -1 it reads as as the year 1 BC).
  const int year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
  if (year < 0 || month < 0 || day < 0)
    return std::nullopt;
  const QDate date(year, month, day);
  if (!date.isValid())
    return std::nullopt;
  if (text.size() == 10)
    return date.startOfDay();
  if ((codeAt(text, 10) != u' ' && codeAt(text, 10) != u'T') || codeAt(text, 13) != u':' || codeAt(text, 16) != u':')
    return std::nullopt;
  const QTime time(digits(11, 2), digits(14, 2), digits(17, 2));
  if (!time.isValid())
    return std::nullopt;
  return QDateTime(date, time);
}

} // namespace

void* engineHandle(const QSqlDatabase& connection, const char* typeName) {
  const QVariant handle = connection.driver()->handle();
  return qstrcmp(handle.typeName(), typeName) == 0 ? *static_cast<void* const*>(handle.constData()) : nullptr;
}

std::unique_ptr<RowCursor> Dialect::openCursor(const QSqlDatabase&, const QString&, const QVariantList&) const {
  return nullptr;
}

QDateTime dateTimeFromEngine(const QVariant& value) {
  if (value.isNull())
    return {};
  if (value.metaType().id() == QMetaType::QDateTime)
    return value.toDateTime();
  if (value.metaType().id() == QMetaType::QDate)
    return value.toDate().startOfDay();
  const QString text = value.toString().trimmed();
  if (const auto stored = parseStoredForm(text))
    return *stored;
  static const char* const formats[] = {"yyyy-MM-dd HH:mm:ss",     "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss",
                                        "yyyy-MM-ddTHH:mm:ss.zzz", "yyyy-MM-dd HH:mm",        "yyyy-MM-dd"};
  for (const char* format : formats) {
    QDateTime parsed = QDateTime::fromString(text, QLatin1String(format));
    if (parsed.isValid())
      return parsed;
  }
  return QDateTime::fromString(text, Qt::ISODate);
}

QDateTime dateTimeFromEngineText(QByteArrayView text) {
  if (const auto stored = parseStoredForm(text))
    return *stored;
  return dateTimeFromEngine(QString::fromUtf8(text));
}

QString Dialect::roleVerifier(const QSqlDatabase&, const QString&) const {
  return {};
}

} // namespace vh
