#include "core/common/clock.h"
#include "core/db/database.h"
#include "core/db/statement.h"
#include "core/maintenance/backupfolder.h"
#include "gui/app/logindialog.h"
#include "gui/app/startup.h"
#include "gui/common/waitwork.h"
#include "gui/maintenance/aboutdialog.h"
#include "gui/maintenance/dailybackup.h"
#include "gui/maintenance/maintenancecommands.h"
#include "gui/register/registerview.h"
#include "gui/register/registerwindow.h"
#include "support/fakes.h"
#include "support/testdatabase.h"
#include "support/testmain.h"
#include "support/windowdriver.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QThread>
#include <QUrlQuery>

using namespace vh;
using test::child;

namespace {

// The register window of a logged-in Administrator, with the desktop and
// the message boxes recorded.
struct MainFixture {
  test::TestSession session;
  test::TestDatabase& data = session.data();
  test::RecordingMessages messages;
  test::RecordingDesktop desktop;
  RegisterWindow main{session.context(), ViewSettings()};

  QAction* command(const char* name) { return child<QAction>(&main, name); }
  QString backups() const { return QDir(data.folder()).filePath(QStringLiteral("Backups")); }
};

void writeFile(const QString& path, const QByteArray& content) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    qFatal("cannot write %s", qPrintable(path));
  file.write(content);
}

void clickOn(QWidget* widget) {
  QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

} // namespace

class TestMaintenanceCommands : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void cleanup() { Clock::reset(); }

  // The three database commands sit in "Управление" > "База данных" and go
  // with the DBManager right.
  void databaseCommandsFollowTheRight() {
    {
      MainFixture f;
      auto* submenu = child<QMenu>(&f.main, "DataBaseSubBtn");
      QCOMPARE(submenu->title().remove(u'&'), QStringLiteral("База данных"));
      QStringList captions;
      for (const QAction* action : submenu->actions())
        captions.append(action->text().remove(u'&'));
      QCOMPARE(captions, (QStringList{"Расположение базы данных...", "Сжать и восстановить базу данных...",
                                      "Создать резервную копию"}));
      QVERIFY(child<QMenu>(&f.main, "ManageSubBtn")->actions().contains(submenu->menuAction()));
    }
    test::TestSession denied(false, {{QStringLiteral("DBManager"), true, false}});
    RegisterWindow main(denied.context(), ViewSettings());
    for (const char* name : {"DataBasePathBtn", "CompactBaseBtn", "BackupBtn"})
      QVERIFY2(!child<QAction>(&main, name)->isVisible(), name);
    QVERIFY(!child<QMenu>(&main, "DataBaseSubBtn")->menuAction()->isVisible());
  }

  // Slow work runs on a thread of its own behind a note that says what is
  // going on and cannot be closed; what the user does meanwhile is dropped,
  // not played back afterwards.
  void slowWorkRunsOffTheGuiThread() {
    QWidget window;
    auto* button = new QPushButton(QStringLiteral("Сжать"), &window);
    int pressed = 0;
    connect(button, &QPushButton::clicked, [&] { ++pressed; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QThread* worker = nullptr;
    bool noteSeen = false;
    bool noteStayed = false;
    QTimer::singleShot(700, [&] {
      auto* note = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      noteSeen =
          note && note->isVisible() && child<QLabel>(note, "BusyText")->text() == u"Сжатие и проверка базы данных...";
      if (note) {
        note->close();
        QTest::keyClick(note, Qt::Key_Escape);
        noteStayed = note->isVisible();
      }
      QTest::mouseClick(button, Qt::LeftButton);
    });
    runAndWait(&window, QStringLiteral("Сжатие и проверка базы данных..."), [&] {
      worker = QThread::currentThread();
      QThread::msleep(1200);
    });
    QCoreApplication::processEvents();
    QVERIFY(worker && worker != QThread::currentThread());
    QVERIFY(noteSeen);
    QVERIFY(noteStayed);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(pressed, 0);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(pressed, 1);
  }

  void compactionReportsTheSizes() {
    MainFixture f;
    f.command("CompactBaseBtn")->trigger();
    QCOMPARE(f.messages.shown.size(), 1);
    QVERIFY2(f.messages.last().text.startsWith(QStringLiteral("База данных сжата и проверена.\nРазмер файла: было ")),
             qPrintable(f.messages.last().text));
    QVERIFY(f.data.db().isOpen());
    f.main.reloadRegister(false);
    QCOMPARE(f.messages.shown.size(), 1);
  }

  void backupCommandSavesACopy() {
    MainFixture f;
    Clock::setNow([] { return QDateTime(QDate(2026, 12, 11), QTime(14, 5, 9)); });
    f.command("BackupBtn")->trigger();
    const QString made = QDir(f.backups()).filePath(QStringLiteral("Verholm_2026-12-11_14-05-09.db"));
    QCOMPARE(
        f.messages.texts(),
        QStringList{
            QStringLiteral("Резервная копия базы данных сохранена в файле «%1».").arg(QDir::toNativeSeparators(made))});
    VH_VERIFY_OK(Database::checkSqliteFile(made));
  }

  // After login the day's first backup is written in the background, with a
  // note in the status bar meanwhile; the next start that day writes none.
  void dailyBackupRunsInTheBackground() {
    MainFixture f;
    Clock::setNow([] { return QDateTime(QDate(2026, 12, 11), QTime(8, 0)); });
    DailyBackup& daily = f.main.maintenance().dailyBackup();
    QSignalSpy finished(&daily, &DailyBackup::finished);
    f.main.maintenance().startDailyBackup();
    QVERIFY(f.main.findChild<QLabel*>(QStringLiteral("BackupNote")));
    QVERIFY(finished.wait(20000));
    QVERIFY(!f.main.findChild<QLabel*>(QStringLiteral("BackupNote")));
    QCOMPARE(BackupFolder(f.data.path(), BackupSettings()).list().size(), 1);
    QCOMPARE(f.messages.shown.size(), 0);

    Clock::setNow([] { return QDateTime(QDate(2026, 12, 11), QTime(15, 0)); });
    f.main.maintenance().startDailyBackup();
    daily.wait();
    QCOMPARE(BackupFolder(f.data.path(), BackupSettings()).list().size(), 1);
  }

  // A backup that finds the database damaged copies nothing and offers the
  // newest good backup: "Нет" leaves everything as it is; "Да" restores it,
  // keeps the damaged file, and asks for a new login. The backup of the day
  // says the same.
  void damagedDatabaseOffersTheNewestGoodBackup() {
    MainFixture f;
    Clock::setNow([] { return QDateTime(QDate(2026, 12, 10), QTime(14, 5, 9)); });
    f.command("BackupBtn")->trigger();
    f.data.exec(QStringLiteral("INSERT INTO Протокол (Действие, Логин, Детализация) VALUES ('после копии', 'x', '')"));
    f.data.damageFreeList();
    Clock::setNow([] { return QDateTime(QDate(2026, 12, 11), QTime(8, 0)); });
    const QString good = QDir(f.backups()).filePath(QStringLiteral("Verholm_2026-12-10_14-05-09.db"));

    f.messages.clear();
    f.messages.answers = {QMessageBox::No};
    DailyBackup& daily = f.main.maintenance().dailyBackup();
    QSignalSpy finished(&daily, &DailyBackup::finished);
    f.main.maintenance().startDailyBackup();
    QVERIFY(finished.wait(20000));
    QCOMPARE(f.messages.shown.size(), 1);
    const MessageSpec offer = f.messages.last();
    QCOMPARE(offer.caption, QStringLiteral("Восстановление базы данных"));
    QVERIFY2(offer.text.startsWith(QStringLiteral("Файл базы данных поврежден (")), qPrintable(offer.text));
    QVERIFY2(offer.text.endsWith(QStringLiteral("Восстановить базу данных из последней исправной резервной копии от "
                                                "10.12.2026 14:05:09? Поврежденный файл будет сохранен в папке "
                                                "резервных копий.")),
             qPrintable(offer.text));
    QCOMPARE(QDir(f.backups()).entryList(QDir::Files), QStringList{QFileInfo(good).fileName()});
    QVERIFY(!f.main.reloginRequested());

    f.messages.clear();
    f.command("BackupBtn")->trigger();
    QCOMPARE(f.messages.shown.size(), 2);
    QCOMPARE(f.messages.shown.first().text, offer.text);
    QVERIFY2(f.messages.last().text.startsWith(
                 QStringLiteral("База данных восстановлена из резервной копии от 10.12.2026 14:05:09.")),
             qPrintable(f.messages.last().text));
    QVERIFY(f.main.reloginRequested());
    QCOMPARE(QDir(f.backups()).entryList(QDir::Files),
             (QStringList{QFileInfo(good).fileName(), QStringLiteral("Verholm_2026-12-11_08-00-00_поврежден.db")}));
    QCOMPARE(f.data.count(QStringLiteral("Протокол"), QStringLiteral("Действие='после копии'")), 0);
    QCOMPARE(f.data.count(QStringLiteral("Протокол"), QStringLiteral("Действие=:a"),
                          {{"a", QStringLiteral("Восстановление базы данных из резервной копии: %1").arg(good)}}),
             1);
  }

  // A backup that cannot be written is said once, and the work goes on.
  void failedDailyBackupIsReportedOnce() {
    MainFixture f;
    writeFile(f.backups(), "a file where the folder should be");
    DailyBackup& daily = f.main.maintenance().dailyBackup();
    QSignalSpy finished(&daily, &DailyBackup::finished);
    f.main.maintenance().startDailyBackup();
    QVERIFY(finished.wait(20000));
    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.messages.last().caption, QStringLiteral("Резервное копирование"));
    QVERIFY(f.messages.last().text.startsWith(QStringLiteral("Резервная копия базы данных не создана: ")));
    QCoreApplication::processEvents();
    QCOMPARE(f.messages.shown.size(), 1);
    f.main.reloadRegister(false);
    QCOMPARE(f.messages.shown.size(), 1);
  }

  // F1 anywhere in the main window opens the manual beside the program in the
  // browser; a missing manual is said instead.
  void f1OpensTheManual() {
    MainFixture f;
    f.main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.main));
    QTest::keyClick(&f.main, Qt::Key_F1);
    QCOMPARE(f.desktop.opened.size(), 0);
    QVERIFY(f.messages.last().text.startsWith(QStringLiteral("Не найдена инструкция пользователя")));

    const QString index = QDir(f.data.folder()).filePath(QStringLiteral("help/index.html"));
    writeFile(index, "<html></html>");
    f.main.grid()->setFocus();
    QTest::keyClick(f.main.grid(), Qt::Key_F1);
    QCOMPARE(f.desktop.opened, QList<QUrl>{QUrl::fromLocalFile(index)});
    QCOMPARE(child<QAction>(&f.main, "HelpBtn")->text().remove(u'&'), QStringLiteral("Инструкция"));
  }

  // The manual installed beside the program: every page is reachable from the
  // first one and no link leads nowhere.
  void installedManualHoldsTogether() {
    const QString folder =
        QDir(QFileInfo(qEnvironmentVariable("VERHOLM_BINARY")).absolutePath()).filePath(QStringLiteral("help"));
    QVERIFY2(QFileInfo(MaintenanceCommands::helpIndex(QFileInfo(folder).absolutePath())).isFile(), qPrintable(folder));
    const QStringList pages = QDir(folder).entryList({QStringLiteral("*.html")}, QDir::Files);
    QVERIFY(pages.size() > 5);
    static const QRegularExpression link(QStringLiteral("(?:href|src)=\"([^\"#:]+)(?:#[^\"]*)?\""));
    QSet<QString> reached{QStringLiteral("index.html")};
    QStringList queue{QStringLiteral("index.html")};
    while (!queue.isEmpty()) {
      const QString page = queue.takeFirst();
      QFile file(QDir(folder).filePath(page));
      QVERIFY(file.open(QIODevice::ReadOnly));
      const QString html = QString::fromUtf8(file.readAll());
      QVERIFY2(html.contains(QStringLiteral("<meta charset=\"utf-8\">")), qPrintable(page));
      for (auto it = link.globalMatch(html); it.hasNext();) {
        const QString target = it.next().captured(1);
        QVERIFY2(QFileInfo::exists(QDir(folder).filePath(target)), qPrintable(page + " -> " + target));
        if (target.endsWith(u".html") && !reached.contains(target)) {
          reached.insert(target);
          queue.append(target);
        }
      }
    }
    for (const QString& page : pages)
      QVERIFY2(reached.contains(page), qPrintable(page + " is not linked"));
  }

  // "О программе": picture, version, title, support address. The address
  // starts a letter and leaves the window open; a click elsewhere closes it.
  void aboutWindow() {
    MainFixture f;
    f.main.show();
    QString version;
    QString title;
    bool stayedOpen = false;
    test::NextModal about([&](QDialog* dialog) {
      version = child<QLabel>(dialog, "Label1")->text();
      title = child<QLabel>(dialog, "Label2")->text();
      QCOMPARE(child<QLabel>(dialog, "SupportLink")->text(), SupportAddresses().email);
      QCOMPARE(child<QLabel>(dialog, "SupportLink")->toolTip(), QStringLiteral("Написать письмо"));
      clickOn(child<QLabel>(dialog, "SupportLink"));
      stayedOpen = dialog->isVisible();
      clickOn(child<QLabel>(dialog, "Image1"));
    });
    f.command("AboutBtn")->trigger();
    QCOMPARE(about.dialogName(), QStringLiteral("TAboutForm"));
    QVERIFY(!about.leftOpen());
    QVERIFY(stayedOpen);
    QCOMPARE(version, QStringLiteral("Версия 1.0"));
    QCOMPARE(title, QStringLiteral("Автоматизация международных грузоперевозок"));

    QCOMPARE(f.desktop.opened.size(), 1);
    const QUrl letter = f.desktop.opened.first();
    QCOMPARE(letter.scheme(), QStringLiteral("mailto"));
    QCOMPARE(letter.path(), SupportAddresses().email);
    const QUrlQuery query(letter);
    QCOMPARE(query.queryItemValue(QStringLiteral("subject")), QStringLiteral("Verholm"));
    QCOMPARE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
             QStringLiteral("Здравствуйте, уважаемые разработчики!\r\n\r\n\r\n\r\n\r\n\r\nС уважением, ") +
                 AboutDialog::accountName());
  }

  // The addresses come from config.ini; the link line opens the product page.
  void linksUseTheConfiguredAddresses() {
    test::TestSession session;
    writeFile(QDir(session.data().folder()).filePath(QStringLiteral("config.ini")),
              "[Support]\nEmail=help@forwarder.example\nSite=www.forwarder.example\n"
              "ProductPage=https://www.forwarder.example/verholm/\n");
    AppContext context(session.db(), AppConfig(session.data().folder()));
    context.startSession(session.context().session());
    test::RecordingDesktop desktop;
    RegisterWindow main(context, ViewSettings());
    auto* site = child<QLabel>(&main, "SiteLink");
    QCOMPARE(site->text(), QStringLiteral("www.forwarder.example"));
    clickOn(site);
    QCOMPARE(desktop.opened, QList<QUrl>{QUrl(QStringLiteral("https://www.forwarder.example/verholm/"))});

    test::NextModal about([](QDialog* dialog) {
      QCOMPARE(child<QLabel>(dialog, "SupportLink")->text(), QStringLiteral("help@forwarder.example"));
      dialog->accept();
    });
    child<QAction>(&main, "AboutBtn")->trigger();
    QCOMPARE(about.dialogName(), QStringLiteral("TAboutForm"));
  }

  void loginPictureOpensAbout() {
    test::TestDatabase data;
    LoginDialog login(data.db());
    login.show();
    test::NextModal about([](QDialog* dialog) { clickOn(dialog); });
    clickOn(child<QLabel>(&login, "Image1"));
    QCOMPARE(about.dialogName(), QStringLiteral("TAboutForm"));
    QVERIFY(!about.leftOpen());
  }

  // Moving to another database stores the view settings in the database left
  // behind and closes the register for a new login.
  void locationChangeAsksForANewLogin() {
    MainFixture f;
    test::TestDatabase other;
    f.main.show();
    const qint64 admin = f.data.adminId();
    QCOMPARE(f.data.count(QStringLiteral("Настройки"), QStringLiteral("User_ID=:u"), {{"u", admin}}), 0);
    test::NextModal location([&](QDialog* dialog) {
      child<QLineEdit>(dialog, "Path")->setText(other.path());
      test::click(dialog, "ApplyBtn");
    });
    f.command("DataBasePathBtn")->trigger();
    QCOMPARE(location.dialogName(), QStringLiteral("TDataBasePathForm"));
    QVERIFY(!location.leftOpen());
    QVERIFY(f.main.reloginRequested());
    QVERIFY(!f.main.isVisible());
    QCOMPARE(f.data.db().path(), other.path());
    auto old = Database::openSqlite(f.data.path());
    VH_VERIFY_OK(old);
    Statement stored(**old, QStringLiteral("SELECT count(*) FROM Настройки WHERE User_ID=:u"));
    stored.bind(QStringLiteral("u"), admin);
    QVERIFY(stored.first());
    QVERIFY(stored.value(0).toLongLong() > 0);
  }

  // The whole run: log in, move to another database, and the program asks
  // for a login on the new database instead of ending.
  void programLogsInAgainOnTheNewDatabase() {
    test::TestDatabase data;
    test::TestDatabase other;
    test::RecordingMessages messages;
    int logins = 0;
    const auto logIn = [&](QDialog* dialog) {
      ++logins;
      child<QLineEdit>(dialog, "Login")->setText(QStringLiteral("Administrator"));
      child<QLineEdit>(dialog, "Password")->setText(QStringLiteral("admin"));
      test::click(dialog, "OKBtn");
    };
    test::onNextModal([&](QDialog* dialog) {
      logIn(dialog);
      QTimer::singleShot(50, [&] {
        RegisterWindow* main = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets()) {
          if (auto* shown = qobject_cast<RegisterWindow*>(window); shown && shown->isVisible())
            main = shown;
        }
        QVERIFY(main);
        test::onNextModal([&](QDialog* location) {
          child<QLineEdit>(location, "Path")->setText(other.path());
          test::onNextModal([&](QDialog* again) {
            ++logins;
            test::click(again, "CancelBtn");
          });
          test::click(location, "ApplyBtn");
        });
        child<QAction>(main, "DataBasePathBtn")->trigger();
      });
    });
    QCOMPARE(vh::runProgram(*qApp, data.folder()), 0);
    QCOMPARE(logins, 2);
    QCOMPARE(AppConfig(data.folder()).configuredDatabasePath(), other.path());
    QCOMPARE(other.count(QStringLiteral("Протокол"), QStringLiteral("Действие LIKE 'Изменение расположения%'")), 1);
  }
};

VH_TEST_MAIN(TestMaintenanceCommands)
#include "tst_maintenancecommands.moc"
