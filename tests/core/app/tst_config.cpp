#include "core/app/config.h"
#include "core/app/inifile.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

using namespace vh;

class TestConfig : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void resolvesDatabasePath_data() {
    QTest::addColumn<QString>("configured"); // "{dir}" stands for the program's folder
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty: default file in the program's folder") << ""
                                                                 << "{dir}/Verholm.db";
    QTest::newRow("existing file") << "{dir}/data/Офис.db"
                                   << "{dir}/data/Офис.db";
    QTest::newRow("folder ending in a separator") << "{dir}/data/"
                                                  << "{dir}/data/Verholm.db";
    QTest::newRow("folder without separator: appended as it stands") << "{dir}/data"
                                                                     << "{dir}/dataVerholm.db";
    QTest::newRow("deleted file: default name appended") << "{dir}/data/old.db"
                                                         << "{dir}/data/old.dbVerholm.db";
    QTest::newRow("relative existing file counts from the program's folder") << "data/Офис.db"
                                                                             << "{dir}/data/Офис.db";
    QTest::newRow("relative folder") << "data/"
                                     << "{dir}/data/Verholm.db";
  }
  void resolvesDatabasePath() {
    QFETCH(QString, configured);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    QFile file(dir.filePath(QStringLiteral("data/Офис.db")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    configured.replace(QStringLiteral("{dir}"), dir.path());
    expected.replace(QStringLiteral("{dir}"), dir.path());
    QCOMPARE(QDir::cleanPath(AppConfig::resolveDatabasePath(configured, dir.path())), QDir::cleanPath(expected));
  }

  // config.ini is read from the program's folder only; a missing one means the default.
  void readsConfigIniNextToProgram() {
    QTemporaryDir dir;
    QCOMPARE(AppConfig(dir.path()).databasePath(), dir.filePath(QStringLiteral("Verholm.db")));
    QFile ini(dir.filePath(QStringLiteral("config.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Common]\nDataBasePath=/srv/общие/базы/\n");
    ini.close();
    const AppConfig config(dir.path());
    QCOMPARE(config.configuredDatabasePath(), QStringLiteral("/srv/общие/базы/"));
    QCOMPARE(config.databasePath(), QStringLiteral("/srv/общие/базы/Verholm.db"));
  }

  // Backup, server and support keys: defaults for missing or unusable values.
  void readsBackupAndSupportKeys() {
    QTemporaryDir dir;
    const AppConfig standard(dir.path());
    QCOMPARE(standard.backups().folder, QStringLiteral("Backups"));
    QCOMPARE(standard.backups().keep, 14);
    QCOMPARE(standard.serverTimeouts().statement, std::chrono::seconds(30));
    QCOMPARE(standard.support().email, SupportAddresses().email);
    QFile ini(dir.filePath(QStringLiteral("config.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Backups]\nFolder=/mnt/копии\nKeep=0\n[Server]\nStatementTimeoutSeconds=120\n[Support]\n"
              "Email=help@example.org\nSite=\n");
    ini.close();
    const AppConfig config(dir.path());
    QCOMPARE(config.backups().folder, QStringLiteral("/mnt/копии"));
    QCOMPARE(config.backups().keep, 14);
    QCOMPARE(config.serverTimeouts().statement, std::chrono::seconds(120));
    QCOMPARE(config.support().email, QStringLiteral("help@example.org"));
    QCOMPARE(config.support().site, SupportAddresses().site);
  }

  // config.ini as an office writes it in Notepad: the value stands as typed.
  void readsHandWrittenLines_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Windows folder") << QByteArray("[Common]\r\nDataBasePath=D:\\Verholm\\\r\n") << "D:\\Verholm\\";
    QTest::newRow("UNC path") << QByteArray("[Common]\nDataBasePath=\\\\server\\share\\Verholm.db\n")
                              << "\\\\server\\share\\Verholm.db";
    QTest::newRow("comma") << QByteArray("[Common]\nDataBasePath=D:\\Офис, 2026\\Verholm.db\n")
                           << "D:\\Офис, 2026\\Verholm.db";
    QTest::newRow("semicolon") << QByteArray("[Common]\nDataBasePath=D:\\Офис;2026\\Verholm.db\n")
                               << "D:\\Офис;2026\\Verholm.db";
    QTest::newRow("Cyrillic, byte order mark")
        << QByteArray("\xEF\xBB\xBF[Common]\nDataBasePath=/srv/общие/базы/\n") << "/srv/общие/базы/";
    const QByteArray cyrillic =
        QStringEncoder("windows-1251").encode(QStringLiteral("[Common]\r\nDataBasePath=D:\\Базы\\\r\n"));
    QTest::newRow("Cyrillic, windows-1251") << cyrillic << "D:\\Базы\\";
    QTest::newRow("quotes removed") << QByteArray("[Common]\nDataBasePath=\"C:\\Program Files\\Verholm\\\"\n")
                                    << "C:\\Program Files\\Verholm\\";
    QTest::newRow("quoted, with \" ;\" inside and a comment")
        << QByteArray("[Common]\nDataBasePath=\"D:\\a ;b\\\"   ; old copy\n") << "D:\\a ;b\\";
    QTest::newRow("comment after blanks")
        << QByteArray("[Common]\nDataBasePath=D:/Verholm/      ; the file\n") << "D:/Verholm/";
    QTest::newRow("blanks around, other letter case")
        << QByteArray("; settings\n[common]\n  databasepath =  D:\\Verholm\\  \n") << "D:\\Verholm\\";
    QTest::newRow("written by an earlier version")
        << QByteArray("[Common]\nDataBasePath=\"/tmp/Офис, 2026/Verholm.db\"\n") << "/tmp/Офис, 2026/Verholm.db";
    QTest::newRow("other section") << QByteArray("[Rates]\nDataBasePath=D:\\x\\\n[Common]\n") << "";
  }
  void readsHandWrittenLines() {
    QFETCH(QByteArray, file);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("config.ini")), file);
    QCOMPARE(AppConfig(dir.path()).configuredDatabasePath(), expected);
  }

  // Whatever a value holds, it reads back as it was written.
  void valuesReadBackAsWritten_data() {
    QTest::addColumn<QString>("value");
    int row = 0;
    for (const char* value : {"D:\\Verholm\\", "\\\\server\\share\\Verholm.db", "Офис, 2026;копия", "a ;b",
                              "\"quoted\"", "\"", " blank around ", "x\"y\" ; z", "", "#1"})
      QTest::addRow("%d: %s", ++row, value) << QString::fromUtf8(value);
  }
  void valuesReadBackAsWritten() {
    QFETCH(QString, value);
    IniFile ini;
    ini.setValue(QStringLiteral("Common"), QStringLiteral("Key"), value);
    QCOMPARE(IniFile::parse(ini.bytes()).value(QStringLiteral("common"), QStringLiteral("KEY")), value);
  }

  // The location window writes the path; the other keys, comments and line
  // breaks stay, and the path reads back exactly.
  void storesTheDatabasePath() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("config.ini"));
    writeFile(file, "; Verholm\r\n[Common]\r\nDataBasePath=D:\\old\\\r\n\r\n[Rates]\r\nTimeoutSeconds=7\r\n");
    const QString path = QStringLiteral("\\\\server\\Офис, 2026 ;копия\\Verholm.db");
    VH_VERIFY_OK(AppConfig::storeDatabasePath(dir.path(), path));
    const AppConfig config(dir.path());
    QCOMPARE(config.configuredDatabasePath(), path);
    QCOMPARE(config.ratesTimeout(), std::chrono::seconds(7));
    QCOMPARE(QString::fromUtf8(readFile(file)),
             QStringLiteral("; Verholm\r\n[Common]\r\nDataBasePath=\"%1\"\r\n\r\n[Rates]\r\nTimeoutSeconds=7\r\n")
                 .arg(path));

    // A file without the section gets it at its end; a new file is made.
    writeFile(file, "[Rates]\nTimeoutSeconds=7");
    VH_VERIFY_OK(AppConfig::storeDatabasePath(dir.path(), QStringLiteral("D:\\Verholm\\")));
    QCOMPARE(readFile(file), QByteArray("[Rates]\nTimeoutSeconds=7\n\n[Common]\nDataBasePath=D:\\Verholm\\\n"));
    QVERIFY(QFile::remove(file));
    VH_VERIFY_OK(AppConfig::storeDatabasePath(dir.path(), QStringLiteral("D:\\Verholm\\")));
    QCOMPARE(AppConfig(dir.path()).configuredDatabasePath(), QStringLiteral("D:\\Verholm\\"));
  }
};

VH_TEST_MAIN(TestConfig)
#include "tst_config.moc"
