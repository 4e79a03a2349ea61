// Verholm: the order register of an international road haulage forwarder.
#include "core/app/appfolders.h"
#include "core/app/databasesetup.h"
#include "core/common/wordforms.h"
#include "core/db/database.h"
#include "core/db/databasecopy.h"
#include "gui/app/startup.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace {

const char* const kDefaultAdminPassword = "admin";

QString rowCount(qint64 rows) {
  return vh::counted(quint64(rows), "строка", "строки", "строк");
}

bool wantsConsole(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    for (const char* option : {"--create-database", "--copy-database", "--help", "-h", "--version", "-v"}) {
      if (std::strcmp(argv[i], option) == 0)
        return true;
    }
  }
  return false;
}

#ifdef Q_OS_WIN
// A windowed program on Windows has no console of its own: started from one
// for a command of its own, it writes into that console (in UTF-8 while it
// runs), unless its output goes to a file or pipe already.
void useParentConsole() {
  if (GetStdHandle(STD_OUTPUT_HANDLE) == nullptr && AttachConsole(ATTACH_PARENT_PROCESS)) {
    (void)std::freopen("CONOUT$", "w", stdout);
    (void)std::freopen("CONOUT$", "w", stderr);
  }
  if (GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_CHAR) {
    static const UINT previous = GetConsoleOutputCP();
    SetConsoleOutputCP(CP_UTF8);
    std::atexit([] { SetConsoleOutputCP(previous); });
  }
}
#else
void useParentConsole() {}
#endif

QCommandLineOption checkLoginOption() {
  return {QStringLiteral("check-login"),
          QStringLiteral("Войти под пользователем <логин> без окна входа, открыть реестр и закрыть программу: "
                         "проверка установки. Код выхода 0: вход выполнен, 3: логин или пароль неверны, "
                         "1: база данных не открылась."),
          QStringLiteral("логин")};
}

QCommandLineOption passwordOption() {
  return {QStringLiteral("password"), QStringLiteral("Пароль для --check-login."), QStringLiteral("пароль")};
}

QCommandLineOption helpOption() {
  return {{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Показать эту справку и выйти.")};
}

QCommandLineOption versionOption() {
  return {{QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("Показать версию программы и выйти.")};
}

// The parser's own headings are English; the program speaks Russian throughout.
QString russianHelp(const QCommandLineParser& parser) {
  QString text = parser.helpText();
  text.replace(QStringLiteral("Usage:"), QStringLiteral("Запуск:"));
  text.replace(QStringLiteral("[options]"), QStringLiteral("[параметры]"));
  text.replace(QStringLiteral("Options:"), QStringLiteral("Параметры:"));
  text.replace(QStringLiteral("Arguments:"), QStringLiteral("Аргументы:"));
  return text;
}

// The message for arguments the parser refused: an unknown option, a missing value.
QString refusedArguments(const QCommandLineParser& parser) {
  const QStringList unknown = parser.unknownOptionNames();
  QString text;
  if (!unknown.isEmpty()) {
    QStringList shown;
    for (const QString& name : unknown)
      shown.append((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
    text = QStringLiteral("Неизвестный параметр: %1.").arg(shown.join(QStringLiteral(", ")));
  } else {
    text = QStringLiteral("Неверные параметры: %1").arg(parser.errorText());
  }
  return text + QStringLiteral("\nСписок параметров: verholm --help");
}

// Exit code for arguments the program does not know.
constexpr int kBadArguments = 2;

std::optional<vh::LoginCheck> loginCheck(const QStringList& arguments) {
  QCommandLineParser parser;
  const QCommandLineOption login = checkLoginOption();
  const QCommandLineOption password = passwordOption();
  parser.addOptions({login, password});
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  if (!parser.parse(arguments) || !parser.isSet(login))
    return std::nullopt;
  return vh::LoginCheck{parser.value(login), parser.value(password)};
}

// The refusal of arguments the windowed start does not know, or an empty text.
QString unknownWindowedOptions(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.addOptions({checkLoginOption(), passwordOption()});
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  return parser.parse(arguments) ? QString() : refusedArguments(parser);
}

// --create-database PATH|ADDRESS [--demo] [--admin-password PW],
// --copy-database FROM TO, --help, --version.
int runConsole(int argc, char** argv) {
  useParentConsole();
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("verholm"));
  QCoreApplication::setApplicationVersion(QStringLiteral(VERHOLM_VERSION));
  QTextStream out(stdout);
  QTextStream err(stderr);

  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Verholm: реестр заказов международных автоперевозок.\n"
                     "Без параметров запускает программу с базой данных, указанной в config.ini "
                     "(по умолчанию Verholm.db рядом с программой)."));
  const QCommandLineOption help = helpOption();
  const QCommandLineOption version = versionOption();
  parser.addOptions({help, version});
  const QCommandLineOption create(
      QStringLiteral("create-database"),
      QStringLiteral("Создать новую базу данных в файле <путь> или в пустой базе данных PostgreSQL по адресу "
                     "postgresql://пользователь@сервер:порт/база."),
      QStringLiteral("путь"));
  const QCommandLineOption copy(
      QStringLiteral("copy-database"),
      QStringLiteral("Скопировать все данные из базы <откуда> (файл или адрес) в новый файл или пустую базу данных на "
                     "сервере, указанную следующим параметром."),
      QStringLiteral("откуда"));
  const QCommandLineOption demo(QStringLiteral("demo"),
                                QStringLiteral("Заполнить новую базу демонстрационными данными."));
  const QCommandLineOption password(QStringLiteral("admin-password"),
                                    QStringLiteral("Пароль пользователя Administrator (по умолчанию «%1»).")
                                        .arg(QLatin1String(kDefaultAdminPassword)),
                                    QStringLiteral("пароль"), QLatin1String(kDefaultAdminPassword));
  // Handled by the windowed start; listed here for --help.
  parser.addOptions({create, copy, demo, password, checkLoginOption(), passwordOption()});
  parser.addPositionalArgument(QStringLiteral("куда"), QStringLiteral("Новый файл или адрес для --copy-database."));
  if (!parser.parse(QCoreApplication::arguments())) {
    err << refusedArguments(parser) << Qt::endl;
    return kBadArguments;
  }
  if (parser.isSet(help)) {
    out << russianHelp(parser);
    return 0;
  }
  if (parser.isSet(version)) {
    out << QStringLiteral("Verholm %1").arg(QCoreApplication::applicationVersion()) << Qt::endl;
    return 0;
  }

  if (parser.isSet(copy)) {
    if (parser.positionalArguments().size() != 1) {
      err << QStringLiteral("Укажите, куда копировать: --copy-database ОТКУДА КУДА.") << Qt::endl;
      return 1;
    }
    const QString from = parser.value(copy);
    const QString to = parser.positionalArguments().constFirst();
    QList<vh::FirstLogin> firstLogins;
    const auto copied = vh::copyDatabase(
        from, to, [&](const QString& table) { out << QStringLiteral("Копируется %1…").arg(table) << Qt::endl; },
        &firstLogins);
    if (!copied) {
      err << copied.error().fullText() << Qt::endl;
      err << QStringLiteral("База данных не скопирована: в %1 ничего не записано.").arg(vh::Database::shownLocation(to))
          << Qt::endl;
      return 1;
    }
    qint64 rows = 0;
    for (const vh::CopiedTable& table : *copied) {
      out << QStringLiteral("  %1: %2, совпадает").arg(table.table, rowCount(table.target)) << Qt::endl;
      rows += table.target;
    }
    out << QStringLiteral("Скопировано в %1: %2 в %3. Число строк каждой таблицы совпадает с источником.")
               .arg(vh::Database::shownLocation(to), rowCount(rows),
                    vh::counted(quint64(copied->size()), "таблице", "таблицах", "таблицах"))
        << Qt::endl;
    if (!firstLogins.isEmpty()) {
      out << QStringLiteral("На сервере каждый пользователь входит своим логином. Пароли для первого входа "
                            "(администратор задает каждому новый в «Управление» → «Пользователи»):")
          << Qt::endl;
      for (const vh::FirstLogin& login : std::as_const(firstLogins))
        out << QStringLiteral("  %1: %2").arg(login.login, login.password) << Qt::endl;
    }
    return 0;
  }
  if (!parser.isSet(create)) {
    err << russianHelp(parser);
    return 1;
  }
  vh::CreateDatabaseOptions options;
  options.adminPassword = parser.value(password);
  options.demo = parser.isSet(demo);
  const QString path = parser.value(create);
  // The user's data folder of an installed program may not exist yet.
  if (!vh::Database::isServerAddress(path))
    QDir().mkpath(QFileInfo(path).absolutePath());
  const vh::Result<void> created = vh::createDatabaseFile(path, options);
  if (!created) {
    err << created.error().fullText() << Qt::endl;
    return 1;
  }
  out << QStringLiteral("Создана база данных %1%2.")
             .arg(vh::Database::shownLocation(path),
                  options.demo ? QStringLiteral(" с демонстрационными данными") : QString())
      << Qt::endl;
  out << QStringLiteral("Вход: логин Administrator, пароль «%1».").arg(options.adminPassword) << Qt::endl;
  if (options.demo)
    out << QStringLiteral("Демонстрационные менеджеры (petrova, smirnov, kuznetsova, volkov): пароль «demo».")
        << Qt::endl;
  return 0;
}

bool hasDisplay() {
#ifdef Q_OS_WIN
  return true;
#else
  if (std::getenv("QT_QPA_PLATFORM"))
    return true;
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(variable);
    if (value && *value)
      return true;
  }
  return false;
#endif
}

} // namespace

int main(int argc, char** argv) {
  if (wantsConsole(argc, argv))
    return runConsole(argc, argv);
  if (!hasDisplay()) {
    std::fprintf(stderr,
                 "Verholm: не найден экран. Программе с окнами нужен графический сеанс.\n"
                 "Без него её запускают на виртуальном экране: xvfb-run -a %s\n",
                 argv[0]);
    return 2;
  }
  QApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("Verholm"));
  QCoreApplication::setApplicationName(QStringLiteral("Verholm"));
  QCoreApplication::setApplicationVersion(QStringLiteral(VERHOLM_VERSION));
  // The application has taken its own options (-platform, -style) by now:
  // whatever else the program does not know ends it with a word why.
  if (const QString refused = unknownWindowedOptions(QCoreApplication::arguments()); !refused.isEmpty()) {
    useParentConsole();
    QTextStream(stderr) << refused << Qt::endl;
    return kBadArguments;
  }
  vh::prepareApplication(app);
  const std::optional<vh::LoginCheck> check = loginCheck(QCoreApplication::arguments());
  if (check)
    useParentConsole();
  return vh::runProgram(app, vh::AppFolders::shippedFilesFolder(QCoreApplication::applicationDirPath()), check);
}
