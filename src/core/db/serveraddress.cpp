#include "core/db/serveraddress.h"

#include "core/db/database.h"
#include "core/db/enginefailure.h"

#include <QDir>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace vh {

namespace {

const QStringList kPassedParameters{QStringLiteral("sslmode"),         QStringLiteral("sslrootcert"),
                                    QStringLiteral("sslcert"),         QStringLiteral("sslkey"),
                                    QStringLiteral("sslcrl"),          QStringLiteral("connect_timeout"),
                                    QStringLiteral("application_name")};
const QStringList kSslModes{QStringLiteral("disable"), QStringLiteral("allow"),     QStringLiteral("prefer"),
                            QStringLiteral("require"), QStringLiteral("verify-ca"), QStringLiteral("verify-full")};

// An address cut at its separators, still percent-encoded.
struct AddressParts final {
  qsizetype userInfoStart = -1; // -1: no user info
  QString userInfo;
  QString hostPort;
  std::optional<QString> path; // after the '/', when there is one
  QString query;               // after the '?'
};

// Splits the text after "scheme://". A password may be typed unencoded, with
// '@', '/' or '?' in it, and must never show: the user info runs to the last
// '@' before the first '/' or '?' that follows the first '@'.
std::optional<AddressParts> splitAddress(const QString& text) {
  const qsizetype schemeEnd = text.indexOf(QLatin1String("://"));
  if (schemeEnd < 0)
    return std::nullopt;
  AddressParts parts;
  qsizetype i = schemeEnd + 3;
  if (const qsizetype firstAt = text.indexOf(u'@', i); firstAt >= 0) {
    qsizetype boundary = firstAt;
    while (boundary < text.size() && text.at(boundary) != u'/' && text.at(boundary) != u'?')
      ++boundary;
    const qsizetype at = text.lastIndexOf(u'@', boundary - 1);
    parts.userInfoStart = i;
    parts.userInfo = text.mid(i, at - i);
    i = at + 1;
  }
  qsizetype end = i;
  while (end < text.size() && text.at(end) != u'/' && text.at(end) != u'?')
    ++end;
  parts.hostPort = text.mid(i, end - i);
  if (end < text.size() && text.at(end) == u'/') {
    const qsizetype queryStart = text.indexOf(u'?', end);
    parts.path = text.mid(end + 1, queryStart < 0 ? -1 : queryStart - end - 1);
    end = queryStart < 0 ? text.size() : queryStart;
  }
  if (end < text.size())
    parts.query = text.mid(end + 1);
  return parts;
}

QString decoded(const QString& text) {
  return QUrl::fromPercentEncoding(text.toUtf8());
}

bool isPasswordItem(const QString& item) {
  return decoded(item.section(u'=', 0, 0)).trimmed().compare(QLatin1String("password"), Qt::CaseInsensitive) == 0;
}

bool isNumber(const QString& text) {
  return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// What is wrong with the value of a parameter passed on, said as a hint.
std::optional<QString> valueProblem(const QString& name, const QString& value) {
  // The driver takes ';' for the end of an option.
  if (value.contains(u';'))
    return QStringLiteral("Значение не может содержать точку с запятой.");
  if (name == u"sslmode" && !kSslModes.contains(value))
    return QStringLiteral("sslmode принимает значения %1.").arg(kSslModes.join(QLatin1String(", ")));
  if (name == u"connect_timeout" && !isNumber(value))
    return QStringLiteral("connect_timeout — число секунд.");
  return std::nullopt;
}

// A connection option's value as the client library reads it, in quotes
// where it holds blanks, quotes or backslashes.
QString quotedOption(const QString& value) {
  if (!value.isEmpty() && !value.contains(u' ') && !value.contains(u'\'') && !value.contains(u'\\'))
    return value;
  QString quoted = value;
  quoted.replace(u'\\', QLatin1String("\\\\"));
  quoted.replace(u'\'', QLatin1String("\\'"));
  return u'\'' + quoted + u'\'';
}

} // namespace

bool Database::isServerAddress(const QString& location) {
  const QString trimmed = location.trimmed();
  return trimmed.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
         trimmed.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

QString Database::shownLocation(const QString& location) {
  return isServerAddress(location) ? addressWithoutPassword(location) : QDir::toNativeSeparators(location);
}

QString addressWithoutPassword(const QString& address) {
  QString shown = address.trimmed();
  auto parts = splitAddress(shown);
  if (!parts)
    return shown;
  if (const qsizetype colon = parts->userInfo.indexOf(u':'); colon >= 0) {
    // Up to the last '@' of all: what lies between may be the password's.
    shown = shown.left(parts->userInfoStart + colon) + shown.mid(shown.lastIndexOf(u'@'));
    parts = splitAddress(shown);
  }
  if (!parts->query.isEmpty()) {
    QStringList items = parts->query.split(u'&');
    items.removeIf(isPasswordItem);
    shown = shown.left(shown.size() - parts->query.size()) + items.join(u'&');
    if (items.isEmpty())
      shown.chop(1); // the '?' that led to nothing
  }
  return shown;
}

QString ServerAddress::parameter(const QString& name) const {
  for (const auto& [key, value] : parameters) {
    if (key == name)
      return value;
  }
  return {};
}

std::chrono::seconds ServerAddress::connectTimeout() const {
  bool ok = false;
  const int seconds = parameter(QStringLiteral("connect_timeout")).toInt(&ok);
  return ok ? std::chrono::seconds(seconds) : kDefaultConnectTimeout;
}

Result<ServerAddress> parseServerAddress(const QString& address) {
  ServerAddress parsed;
  parsed.shown = addressWithoutPassword(address);
  const auto invalid = [&] {
    return Error{QStringLiteral("Неверный адрес базы данных «%1».").arg(parsed.shown),
                 QStringLiteral("Адрес базы данных записывается так: postgresql://пользователь@сервер:порт/база, "
                                "например postgresql://office@db.local:5432/verholm?sslmode=verify-full.")};
  };
  const auto parts = splitAddress(address.trimmed());
  if (!Database::isServerAddress(address) || !parts)
    return invalid();

  const QStringList items = parts->query.isEmpty() ? QStringList() : parts->query.split(u'&');
  if (parts->userInfo.contains(u':') || std::any_of(items.cbegin(), items.cend(), isPasswordItem))
    return Error{QStringLiteral("В адресе базы данных «%1» указан пароль.").arg(parsed.shown),
                 QStringLiteral("Пароль не записывают в config.ini: уберите его из адреса и запишите в файл "
                                "паролей PostgreSQL (~/.pgpass) или в переменную окружения PGPASSWORD.")};

  parsed.user = decoded(parts->userInfo);
  QString portText;
  if (parts->hostPort.startsWith(u'[')) {
    // An IPv6 address: [::1]:5432.
    const qsizetype close = parts->hostPort.indexOf(u']');
    if (close < 0)
      return invalid();
    parsed.host = parts->hostPort.mid(1, close - 1);
    const QString rest = parts->hostPort.mid(close + 1);
    if (!rest.isEmpty() && !rest.startsWith(u':'))
      return invalid();
    portText = rest.mid(1);
    if (rest.startsWith(u':') && portText.isEmpty())
      return invalid();
  } else {
    const qsizetype colon = parts->hostPort.lastIndexOf(u':');
    parsed.host = decoded(colon < 0 ? parts->hostPort : parts->hostPort.left(colon));
    if (colon >= 0) {
      portText = parts->hostPort.mid(colon + 1);
      if (portText.isEmpty())
        return invalid();
    }
  }
  if (!portText.isEmpty()) {
    bool number = isNumber(portText);
    const int port = number ? portText.toInt(&number) : 0;
    if (!number || port < 1 || port > 65535)
      return Error{QStringLiteral("Неверный порт «%1» в адресе базы данных «%2».").arg(portText, parsed.shown),
                   QStringLiteral("Порт записывается числом от 1 до 65535, например 5432.")};
    parsed.port = port;
  }
  parsed.database = parts->path ? decoded(*parts->path) : QString();
  if (parsed.host.isEmpty() || parsed.database.isEmpty() || parsed.database.contains(u'/'))
    return invalid();

  for (const QString& item : std::as_const(items)) {
    if (item.isEmpty())
      continue;
    const QString name = decoded(item.section(u'=', 0, 0)).trimmed();
    const QString value = decoded(item.section(u'=', 1));
    if (!kPassedParameters.contains(name))
      return Error{
          QStringLiteral("Параметр «%1» в адресе базы данных «%2» программе неизвестен.").arg(name, parsed.shown),
          QStringLiteral("В адресе можно указать параметры %1.").arg(kPassedParameters.join(QLatin1String(", ")))};
    if (const auto problem = valueProblem(name, value))
      return Error{
          QStringLiteral("Неверное значение параметра %1=%2 в адресе базы данных «%3».").arg(name, value, parsed.shown),
          *problem};
    parsed.parameters.append({name, value});
  }
  return parsed;
}

QString connectOptions(const ServerAddress& address) {
  QList<std::pair<QString, QString>> options = address.parameters;
  const auto byDefault = [&](const QString& name, const QString& value) {
    if (address.parameter(name).isEmpty())
      options.append({name, value});
  };
  byDefault(QStringLiteral("connect_timeout"), QString::number(ServerAddress::kDefaultConnectTimeout.count()));
  byDefault(QStringLiteral("application_name"), QStringLiteral("Verholm"));
  // A server gone without a word (a cable, a crashed machine) is noticed
  // within a minute while the program waits between actions.
  options.append({QStringLiteral("keepalives"), QStringLiteral("1")});
  options.append({QStringLiteral("keepalives_idle"), QStringLiteral("30")});
  options.append({QStringLiteral("keepalives_interval"), QStringLiteral("10")});
  options.append({QStringLiteral("keepalives_count"), QStringLiteral("3")});
  QStringList joined;
  for (const auto& [name, value] : options)
    joined.append(name + u'=' + quotedOption(value));
  return joined.join(u';');
}

QString userRoleName(const QString& database, const QString& login) {
  return database + u'.' + login.toLower();
}

bool loginRefused(const QSqlError& error) {
  const QString text = engineText(error);
  return text.contains(QLatin1String("password")) || text.contains(QLatin1String("authentication")) ||
         text.contains(QLatin1String("role \""));
}

Error serverOpenError(const ServerAddress& address, const QSqlError& error) {
  const QString text = engineText(error);
  if (loginRefused(error))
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
  if (text.contains(QLatin1String("does not support SSL")))
    return Error{QStringLiteral("Сервер базы данных %1 не поддерживает шифрованное соединение, которого требует "
                                "адрес (sslmode=%2). Соединение без шифрования не установлено.\n"
                                "Обратитесь к администратору сервера: он включает на сервере шифрование или "
                                "сообщает, какой адрес указать.")
                     .arg(address.shown, address.parameter(QStringLiteral("sslmode"))),
                 text};
  if (text.contains(QLatin1String("certificate")) || text.contains(QLatin1String("SSL")))
    return Error{QStringLiteral("Не удалось установить шифрованное соединение с сервером базы данных %1: "
                                "сертификат сервера не подтвержден.\n"
                                "Проверьте имя сервера в адресе и файл корневого сертификата (sslrootcert) или "
                                "обратитесь к администратору сервера.")
                     .arg(address.shown),
                 text};
  if (text.contains(QLatin1String("timeout expired")))
    return Error{QStringLiteral("Сервер базы данных %1 не ответил за %2 с.\n"
                                "Проверьте подключение к сети и что сервер работает, затем повторите.")
                     .arg(address.shown)
                     .arg(address.connectTimeout().count()),
                 text};
  return Error{QStringLiteral("Нет связи с сервером базы данных %1.\n"
                              "Проверьте подключение к сети, адрес в config.ini и что сервер работает, затем "
                              "повторите.")
                   .arg(address.shown),
               text};
}

} // namespace vh
