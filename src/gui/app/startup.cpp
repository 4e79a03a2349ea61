#include "gui/app/startup.h"

#include "core/app/config.h"
#include "core/db/database.h"
#include "core/rates/cbrratesource.h"
#include "gui/app/appcontext.h"
#include "gui/app/logindialog.h"
#include "gui/common/messages.h"
#include "gui/maintenance/maintenancecommands.h"
#include "gui/register/registerwindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStyleFactory>
#include <QTranslator>

namespace vh {

void prepareApplication(QApplication& app) {
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  auto* translator = new QTranslator(&app);
  if (translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(translator);
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
    QApplication::setStyle(fusion);
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/logo.svg")));
}

int runProgram(QApplication& app, const QString& programFolder) {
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
  auto db = Database::open(path, startConfig.serverTimeouts());
  if (!db) {
    Error error = db.error();
    error.text += QStringLiteral("\nПрограмма будет закрыта.");
    msg::failure(nullptr, error);
    return 1;
  }

  // One session per login; a switch to another database (or restored
  // content) ends the session and asks for a new login on the new data.
  for (;;) {
    const AppConfig config(programFolder);
    LoginDialog login(**db);
    login.setSupport(config.support());
    if (login.exec() != QDialog::Accepted || !login.outcome())
      return 0;

    AppContext context(**db, config);
    context.setRateSource(std::make_unique<CbrRateSource>(config.ratesBaseUrl(), config.ratesTimeout()));
    context.startSession(login.outcome()->session);
    RegisterWindow main(context, login.outcome()->view);
    main.show();
    main.reloadRegister(false);
    main.maintenance().startDailyBackup();
    const int code = app.exec();
    if (!main.reloginRequested())
      return code;
  }
}

} // namespace vh
