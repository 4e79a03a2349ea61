#include "gui/app/startup.h"

#include "core/app/config.h"
#include "core/db/database.h"
#include "core/rates/cbrratesource.h"
#include "core/rights/loginservice.h"
#include "gui/app/appcontext.h"
#include "gui/app/logindialog.h"
#include "gui/common/messages.h"
#include "gui/common/screenfit.h"
#include "gui/maintenance/maintenancecommands.h"
#include "gui/register/registerwindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QScopeGuard>
#include <QStyleFactory>
#include <QTextStream>
#include <QTranslator>

namespace vh {

namespace {

// A login check runs unattended: a message goes to the error output and is
// answered as if its box were closed.
class ConsoleMessages final : public MessageBoxes {
public:
  QMessageBox::StandardButton show(QWidget*, const MessageSpec& spec) override {
    QTextStream err(stderr);
    err << spec.text << Qt::endl;
    if (!spec.detail.isEmpty())
      err << spec.detail << Qt::endl;
    for (const QMessageBox::StandardButton answer : {QMessageBox::Cancel, QMessageBox::No}) {
      if (spec.buttons.testFlag(answer))
        return answer;
    }
    return QMessageBox::Ok;
  }
};

// Logs a user in on the database at location. Where users log in to the
// server with roles of their own, the database is opened as the user's role
// at each login, and a refused password is the login's refusal.
LoginAttempt attemptOn(std::unique_ptr<Database>& db, const QString& location, const ServerTimeouts& timeouts) {
  return
      [&db, location, timeouts](const QString& login, const QString& password) -> Result<std::optional<LoginOutcome>> {
        if (Database::usersLogInToServer(location)) {
          auto opened = Database::openPostgresAs(location, timeouts, login, password);
          if (!opened)
            return opened.error();
          if (!*opened)
            return std::optional<LoginOutcome>();
          db = std::move(opened).value();
        }
        return LoginService(*db).login(login, password);
      };
}

} // namespace

void prepareApplication(QApplication& app) {
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  auto* translator = new QTranslator(&app);
  if (translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(translator);
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
    QApplication::setStyle(fusion);
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/logo.svg")));
  ScreenFit::install(app);
}

int runProgram(QApplication& app, const QString& programFolder, const std::optional<LoginCheck>& check) {
  ConsoleMessages console;
  MessageBoxes& previous = MessageBoxes::instance();
  const auto restore = qScopeGuard([&] { MessageBoxes::install(&previous); });
  if (check)
    MessageBoxes::install(&console);
  const AppConfig startConfig(programFolder);
  const QString path = startConfig.databasePath();
  if (!Database::isServerAddress(path) && !QFileInfo(path).isFile()) {
    // The path tried, and where it came from: a folder written without its
    // closing separator shows at once ("D:\VerholmVerholm.db").
    const QString origin =
        startConfig.configuredDatabasePath().isEmpty()
            ? QStringLiteral("Путь по умолчанию: файл %1 в папке программы.").arg(AppConfig::kDefaultDatabaseFileName)
            : QStringLiteral("Путь задан в файле «%1»: DataBasePath=%2")
                  .arg(QDir::toNativeSeparators(startConfig.iniPath()), startConfig.configuredDatabasePath());
    msg::error(nullptr, QStringLiteral("Не найден файл базы данных \"%1\".\n%2\nПрограмма будет закрыта.")
                            .arg(QDir::toNativeSeparators(path), origin));
    return 1;
  }
  // Where each user logs in to the server as himself, the login opens it.
  std::unique_ptr<Database> db;
  if (!Database::usersLogInToServer(path)) {
    auto opened = Database::open(path, startConfig.serverTimeouts());
    if (!opened) {
      Error error = opened.error();
      error.text += QStringLiteral("\nПрограмма будет закрыта.");
      msg::failure(nullptr, error);
      return 1;
    }
    db = std::move(opened).value();
  }

  // One session per login; a switch to another database (or restored
  // content) ends the session and asks for a new login on the new data.
  for (;;) {
    const AppConfig config(programFolder);
    const LoginAttempt attempt = attemptOn(db, db ? db->path() : path, config.serverTimeouts());
    std::optional<LoginOutcome> outcome;
    if (check) {
      const auto checked = attempt(check->login, check->password);
      if (!checked) {
        msg::failure(nullptr, checked.error());
        return 1;
      }
      if (!*checked) {
        msg::error(nullptr, QStringLiteral("Нет доступа!"));
        return LoginCheck::kRefused;
      }
      outcome = **checked;
    } else {
      LoginDialog login(attempt);
      login.setSupport(config.support());
      if (login.exec() != QDialog::Accepted || !login.outcome())
        return 0;
      outcome = login.outcome();
    }

    AppContext context(*db, config);
    context.setRateSource(std::make_unique<CbrRateSource>(config.ratesBaseUrl(), config.ratesTimeout()));
    context.startSession(outcome->session);
    RegisterWindow main(context, outcome->view);
    main.show();
    main.reloadRegister(false);
    if (check) {
      QCoreApplication::processEvents();
      QTextStream(stdout)
          << QStringLiteral("Вход выполнен: %1, база данных %2.").arg(check->login, Database::shownLocation(db->path()))
          << Qt::endl;
      return 0;
    }
    main.maintenance().startDailyBackup();
    const int code = app.exec();
    if (!main.reloginRequested())
      return code;
  }
}

} // namespace vh
