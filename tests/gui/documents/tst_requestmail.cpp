#include "core/common/clock.h"
#include "core/journal/journalwriter.h"
#include "core/order/orderrepository.h"
#include "gui/register/registerwindow.h"
#include "support/fakes.h"
#include "support/orderfixture.h"
#include "support/smtpserver.h"
#include "support/testdatabase.h"
#include "support/testmain.h"
#include "support/windowdriver.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLineEdit>
#include <QProgressDialog>
#include <QSettings>
#include <QTabWidget>

using namespace vh;
using namespace vh::test;

namespace {

const QString kCarrierMail = QStringLiteral("dispatch@carrier.test");
const QString kLogin = QString::fromUtf8(SmtpTestServer::kUser);
const QString kPassword = QString::fromUtf8(SmtpTestServer::kPassword);
constexpr int kWaitMs = 30000;

// A register of one order whose carrier has an e-mail address, the request
// template and config.ini in the program's folder, and a mail account
// stored for the given server.
struct MailOffice {
  MailOffice(quint16 port, int timeoutSeconds, const QString& caFile = {}) : fixture(session.data()) {
    Clock::setNow([] { return QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)); });
    JournalWriter journal(session.db(), QStringLiteral("Administrator"));
    id = *OrderRepository(session.db()).insert(fixture.order(), session.data().adminId(), journal);
    data().exec("INSERT INTO Фирмы (Фирма, Телефон, Реквизиты, Умолчание) VALUES ('ООО «Верхольм»', '1', '2', True)");
    data().exec("UPDATE Исполнители SET EMAIL=:m WHERE ID=:id", {{"m", kCarrierMail}, {"id", fixture.carrierId}});
    storeSetting("SMTP", QStringLiteral("127.0.0.1"));
    storeSetting("PORT", QString::number(port));
    storeSetting("MAIL_LOGIN", kLogin);
    storeSetting("MAIL_PASS", kPassword);
    QFile::copy(QFINDTESTDATA("../../../resources/БланкЗаявки.docx"),
                program.filePath(QStringLiteral("БланкЗаявки.docx")));
    {
      QSettings ini(program.filePath(QStringLiteral("config.ini")), QSettings::IniFormat);
      ini.setValue(QStringLiteral("Mail/TimeoutSeconds"), timeoutSeconds);
      if (!caFile.isEmpty())
        ini.setValue(QStringLiteral("Mail/CaFile"), caFile);
    }
    context = std::make_unique<AppContext>(session.db(), AppConfig(program.path()));
    context->startSession(session.context().session());
    main = std::make_unique<RegisterWindow>(*context, ViewSettings());
    main->reloadRegister(false);
    main->selectOrder(id);
  }
  ~MailOffice() { Clock::reset(); }

  TestDatabase& data() { return session.data(); }
  void storeSetting(const char* key, const QString& value) {
    data().exec("UPDATE Константы SET Значение=:v WHERE Ключ=:k", {{"v", value}, {"k", QString::fromLatin1(key)}});
  }
  QString setting(const char* key) {
    return data().scalar("SELECT Значение FROM Константы WHERE Ключ=:k", {{"k", QString::fromLatin1(key)}}).toString();
  }
  QString document() const {
    return QDir(program.filePath(QStringLiteral("Отчеты"))).filePath(QStringLiteral("Заявка_%1.docx").arg(id));
  }
  qint64 journalSize() { return data().count(QStringLiteral("Протокол")); }

  // Opens the request window and presses "Отправить на E-mail"; fill answers
  // the mail window, then during (when given) sees the sending under way.
  // True when the request window closed.
  bool sendRequest(const std::function<void(QDialog*)>& fill,
                   const std::function<void(QDialog*, QProgressDialog*)>& during = {}) {
    NextModal request([&](QDialog* dialog) {
      onNextModal(fill);
      click(dialog, "SendToMailBtn");
      auto* progress = dialog->findChild<QProgressDialog*>(QStringLiteral("MailProgress"));
      if (progress && during)
        during(dialog, progress);
      // The sending goes on in the background until the server answers.
      QTRY_VERIFY_WITH_TIMEOUT(!dialog->findChild<QProgressDialog*>(QStringLiteral("MailProgress")), kWaitMs);
    });
    main->findChild<QAction*>(QStringLiteral("WordReportBtn"))->trigger();
    return !request.leftOpen();
  }

  TestSession session;
  OrderFixture fixture;
  QTemporaryDir program;
  RecordingMessages messages;
  RecordingDesktop desktop;
  qint64 id = 0;
  std::unique_ptr<AppContext> context;
  std::unique_ptr<RegisterWindow> main;
};

void chooseCarrier(QDialog* mail, const QString& name) {
  auto* carriers = child<QComboBox>(mail, "WorkerName");
  const int index = carriers->findText(name);
  QVERIFY(index >= 0);
  carriers->setCurrentIndex(index);
  emit carriers->activated(index);
}

} // namespace

class TestRequestMail : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void initTestCase() { qputenv("no_proxy", "127.0.0.1,localhost"); }

  // The request reaches the carrier's address through the stored account:
  // over plain SMTP, and over STARTTLS vouched for by the CA file of config.ini.
  void sendsTheRequest_data() {
    QTest::addColumn<bool>("tls");
    QTest::newRow("plain") << false;
    QTest::newRow("STARTTLS") << true;
  }
  void sendsTheRequest() {
    QFETCH(bool, tls);
    SmtpTestServer server(tls ? SmtpTestServer::Mode::StartTls : SmtpTestServer::Mode::Plain);
    MailOffice office(server.port(), 10, tls ? server.certificateAuthority() : QString());
    QStringList carriers;
    bool okWithoutRecipient = true;
    const bool closed = office.sendRequest([&](QDialog* mail) {
      QCOMPARE(mail->objectName(), QStringLiteral("TSendToMailForm"));
      QCOMPARE(mail->windowTitle(), QStringLiteral("Отправить на E-mail"));
      auto* list = child<QComboBox>(mail, "WorkerName");
      for (int i = 0; i < list->count(); ++i)
        carriers.append(list->itemText(i));
      QCOMPARE(list->currentIndex(), -1);
      QCOMPARE(child<QLineEdit>(mail, "SMTP")->text(), QStringLiteral("127.0.0.1"));
      QCOMPARE(child<QLineEdit>(mail, "Port")->text(), QString::number(server.port()));
      QCOMPARE(child<QLineEdit>(mail, "Login")->text(), kLogin);
      QCOMPARE(child<QLineEdit>(mail, "Password")->echoMode(), QLineEdit::Password);
      // No address yet: the carrier is chosen first.
      QCOMPARE(mail->focusWidget(), list);
      okWithoutRecipient = child(mail, "OKBtn")->isEnabled();
      chooseCarrier(mail, QString::fromUtf8(OrderFixture::kCarrier));
      QCOMPARE(child<QLineEdit>(mail, "EMAIL")->text(), kCarrierMail);
      QCOMPARE(mail->focusWidget(), child(mail, "OKBtn"));
      click(mail, "OKBtn");
    });
    QVERIFY2(closed, qPrintable(office.messages.texts().join(u'\n')));
    QVERIFY(office.messages.shown.isEmpty());
    QCOMPARE(carriers,
             (QStringList{QString::fromUtf8(OrderFixture::kOtherCarrier), QString::fromUtf8(OrderFixture::kCarrier)}));
    QVERIFY(!okWithoutRecipient);

    const QList<QJsonObject> received = server.messages();
    QCOMPARE(received.size(), 1);
    const QJsonObject mail = received.first();
    QCOMPARE(mail["tls"].toBool(), tls);
    QCOMPARE(mail["rcpt_tos"].toArray().first().toString(), kCarrierMail);
    QCOMPARE(mail["subject"].toString(), QStringLiteral("Заявка № %1").arg(office.id));
    QCOMPARE(mail["from_name"].toString(), QStringLiteral("ООО «Верхольм»"));
    QCOMPARE(mail["date"].toString().left(25), QStringLiteral("Thu, 05 Mar 2026 14:07:09"));
    const QJsonObject attachment = mail["parts"].toArray()[1].toObject();
    QCOMPARE(attachment["filename_rfc2231"].toString(), QStringLiteral("Заявка_%1.docx").arg(office.id));
    QFile document(office.document());
    QVERIFY(document.open(QIODevice::ReadOnly));
    QVERIFY(SmtpTestServer::payload(attachment) == document.readAll());

    QCOMPARE(lastAction(office.data()), QStringLiteral("Отправка заявки № %1 на %2").arg(office.id).arg(kCarrierMail));
    // Mailed, not opened.
    QVERIFY(office.desktop.opened.isEmpty());
  }

  // The mail window: a typed address drops the carrier chosen, a carrier
  // without an address leaves none, a port that is no port is named before
  // anything is stored or sent, and the address typed last is offered again.
  void mailWindowRules() {
    MailOffice office(SmtpTestServer::closedPort(), 10);
    const qint64 journal = office.journalSize();
    const bool closed = office.sendRequest([&](QDialog* mail) {
      auto* list = child<QComboBox>(mail, "WorkerName");
      chooseCarrier(mail, QString::fromUtf8(OrderFixture::kCarrier));
      QTest::keyClick(child<QLineEdit>(mail, "EMAIL"), Qt::Key_Backspace);
      QCOMPARE(list->currentIndex(), -1);
      chooseCarrier(mail, QString::fromUtf8(OrderFixture::kOtherCarrier));
      QCOMPARE(child<QLineEdit>(mail, "EMAIL")->text(), QString());
      QVERIFY(!child(mail, "OKBtn")->isEnabled());

      type(mail, "EMAIL", QStringLiteral("boss@carrier.test"));
      type(mail, "Port", QStringLiteral("58x"));
      type(mail, "Password", QStringLiteral("новый"));
      click(mail, "OKBtn");
      QVERIFY(mail->isVisible());
      QCOMPARE(office.messages.texts(),
               QStringList{QStringLiteral("Порт почтового сервера должен быть числом от 1 до 65535.")});
      QCOMPARE(child<QTabWidget>(mail, "Pages")->currentWidget()->objectName(), QStringLiteral("SettingsPage"));
      QCOMPARE(mail->focusWidget(), child<QLineEdit>(mail, "Port"));
      click(mail, "CancelBtn");
    });
    QVERIFY(!closed);
    QCOMPARE(office.setting("MAIL_PASS"), kPassword);
    QCOMPARE(office.journalSize(), journal);
    QVERIFY(!QFile::exists(office.document()));

    QString offered;
    QWidget* focused = nullptr;
    office.sendRequest([&](QDialog* mail) {
      offered = child<QLineEdit>(mail, "EMAIL")->text();
      focused = mail->focusWidget();
      click(mail, "CancelBtn");
    });
    QCOMPARE(offered, QStringLiteral("boss@carrier.test"));
    QCOMPARE(focused->objectName(), QStringLiteral("OKBtn"));
  }

  // A failed sending says why in Russian with the server's answer; the
  // request window stays open, nothing is journalled, and what the user
  // typed is kept: the settings and penalties stored, the request made.
  void failureKeepsTheRequestWindowOpen_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("wrong password") << "password"
                                    << "Почтовый сервер не принял логин или пароль.\n\nОтвет сервера: 535";
    QTest::newRow("refused connection") << "refused"
                                        << "Не удалось соединиться с почтовым сервером 127.0.0.1:%1.";
    QTest::newRow("silent server") << "silent"
                                   << "Почтовый сервер 127.0.0.1:%1 не ответил за 1 с.";
  }
  void failureKeepsTheRequestWindowOpen() {
    QFETCH(QString, kind);
    QFETCH(QString, sentence);
    SmtpTestServer server(kind == "silent" ? SmtpTestServer::Mode::Silent : SmtpTestServer::Mode::Plain);
    const quint16 port = kind == "refused" ? SmtpTestServer::closedPort() : server.port();
    MailOffice office(0, 1);
    const qint64 journal = office.journalSize();
    const bool closed = office.sendRequest([&](QDialog* mail) {
      type(mail, "EMAIL", kCarrierMail);
      type(mail, "Port", QString::number(port));
      if (kind == "password")
        type(mail, "Password", QStringLiteral("неверный"));
      mail->parentWidget()->findChild<QLineEdit*>(QStringLiteral("DELAY"))->setText(QStringLiteral("штраф"));
      click(mail, "OKBtn");
    });
    QVERIFY(!closed);
    QCOMPARE(office.messages.shown.size(), 1);
    QCOMPARE(office.messages.last().caption, QStringLiteral("Ошибка"));
    QVERIFY2(office.messages.last().text.startsWith(sentence.arg(port)), qPrintable(office.messages.last().text));
    QCOMPARE(office.journalSize(), journal);
    QCOMPARE(office.setting("PORT"), QString::number(port));
    QCOMPARE(office.setting("MAIL_PASS"), kind == "password" ? QStringLiteral("неверный") : kPassword);
    QCOMPARE(office.setting("DELAY"), QStringLiteral("штраф"));
    QVERIFY(QFile::exists(office.document()));
    QVERIFY(server.messages().isEmpty());
  }

  // While the server keeps silent the window says what it waits for, and
  // "Прервать" ends the wait: nothing sent, nothing said, nothing journalled.
  void sendingCanBeCancelled() {
    SmtpTestServer server(SmtpTestServer::Mode::Silent);
    MailOffice office(server.port(), 120);
    const qint64 journal = office.journalSize();
    QString label;
    const bool closed = office.sendRequest(
        [](QDialog* mail) {
          type(mail, "EMAIL", kCarrierMail);
          click(mail, "OKBtn");
        },
        [&](QDialog* request, QProgressDialog* progress) {
          QVERIFY(progress->isVisible());
          QVERIFY(progress->isModal());
          QVERIFY(request->isVisible());
          label = progress->labelText();
          auto* cancel = progress->findChild<QPushButton*>();
          QCOMPARE(cancel->text(), QStringLiteral("Прервать"));
          cancel->click();
        });
    QVERIFY(!closed);
    QCOMPARE(label, QStringLiteral("Отправка заявки № %1 на %2…").arg(office.id).arg(kCarrierMail));
    QVERIFY(office.messages.shown.isEmpty());
    QCOMPARE(office.journalSize(), journal);
  }
};

VH_TEST_MAIN(TestRequestMail)
#include "tst_requestmail.moc"
