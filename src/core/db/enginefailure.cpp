#include "core/db/enginefailure.h"

#include "core/db/dialect.h"

#include <QSqlError>

namespace vh {

QString engineFailureText(EngineFailure kind) {
  switch (kind) {
  case EngineFailure::Busy:
    return QStringLiteral("База данных занята: с ней сейчас работает другой пользователь.\n"
                          "Подождите несколько секунд и повторите действие.");
  case EngineFailure::DiskFull:
    return QStringLiteral("На диске, где хранится база данных, закончилось место. Изменения не сохранены.\n"
                          "Освободите место на диске и повторите действие.");
  case EngineFailure::ReadOnly:
    return QStringLiteral("Нет права на запись в базу данных: файл базы данных или его папка доступны только "
                          "для чтения.\n"
                          "Обратитесь к администратору, чтобы он дал право на запись.");
  case EngineFailure::Denied:
    return QStringLiteral("Нет доступа: статус полномочий пользователя не позволяет это действие. Изменения не "
                          "сохранены.\n"
                          "Если это действие нужно для работы, обратитесь к администратору.");
  case EngineFailure::Damaged:
    return QStringLiteral("Файл базы данных поврежден.\n"
                          "Прекратите работу с программой и обратитесь к администратору: базу данных нужно "
                          "восстановить из резервной копии.");
  case EngineFailure::Unreachable:
    return QStringLiteral("Нет связи с базой данных: файл базы данных или сервер недоступен.\n"
                          "Проверьте подключение к сети и доступ к базе данных, затем повторите действие.");
  case EngineFailure::ConnectionLost:
    return QStringLiteral("Связь с сервером базы данных прервалась. Действие не выполнено, изменения не сохранены.\n"
                          "Повторите действие: программа подключится к серверу снова.");
  case EngineFailure::TimedOut:
    return QStringLiteral("Сервер базы данных не ответил вовремя, и действие прервано. Изменения не сохранены.\n"
                          "Повторите действие позже; если сервер так и не отвечает, обратитесь к администратору.");
  case EngineFailure::Other: break;
  }
  return QStringLiteral("Не удалось выполнить действие с базой данных.\n"
                        "Повторите действие; если ошибка повторится, обратитесь к администратору.");
}

QString engineText(const QSqlError& error) {
  return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

Error engineError(const Dialect& dialect, const QSqlError& error) {
  return Error{engineFailureText(dialect.classify(error)), engineText(error)};
}

} // namespace vh
