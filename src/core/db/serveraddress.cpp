#include "core/db/serveraddress.h"

#include "core/db/database.h"
#include "core/db/enginefailure.h"

#include <QDir>
#include <QUrl>

namespace vh {

bool Database::isServerAddress(const QString& location) {
  const QString trimmed = location.trimmed();
  return trimmed.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
         trimmed.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

QString Database::shownLocation(const QString& location) {
  return isServerAddress(location) ? QUrl(location.trimmed()).toString(QUrl::RemovePassword)
                                   : QDir::toNativeSeparators(location);
}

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

} // namespace vh
