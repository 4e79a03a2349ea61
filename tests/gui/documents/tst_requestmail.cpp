#include "core/app/inifile.h"
#include "core/common/clock.h"
#include "core/journal/journalwriter.h"
#include "core/mail/mailsettings.h"
#include "core/order/orderrepository.h"
#include "gui/register/registerwindow.h"
#include "support/fakes.h"
#include "support/orderfixture.h"
#include "support/smtpserver.h"
#include "support/testdatabase.h"
#include "support/testmain.h"
#include "support/windowdriver.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLineEdit>
#include <QProgressDialog>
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
    // The plain test server offers no encryption: the office allows it unless a test says otherwise.
    MailSettings mail = *MailSettingsRepository(session.db()).load();
    mail.allowUnencrypted = true;
    VH_VERIFY_OK(MailSettingsRepository(session.db()).store(mail));
    QFile::copy(QFINDTESTDATA("../../../resources/БланкЗаявки.docx"),
                program.filePath(QStringLiteral("БланкЗаявки.docx")));
    IniFile ini;
    ini.setValue(QStringLiteral("Mail"), QStringLiteral("TimeoutSeconds"), QString::number(timeoutSeconds));
    if (!caFile.isEmpty())
      ini.setValue(QStringLiteral("Mail"), QStringLiteral("CaFile"), caFile);
    VH_VERIFY_OK(ini.write(program.filePath(QStringLiteral("config.ini"))));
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

  // Opens the request window for the order and presses "Отправить на E-mail";
  // fill answers the mail window, then during (when given) sees the sending
  // under way. True when the request window closed.
  bool sendRequest(const std::function<void(QDialog*)>& fill,
                   const std::function<void(QDialog*, QProgressDialog*)>& during = {}, qint64 order = 0) {
    NextModal request([&](QDialog* dialog) {
      onNextModal(fill);
      click(dialog, "SendToMailBtn");
      auto* progress = dialog->findChild<QProgressDialog*>(QStringLiteral("MailProgress"));
      if (progress && during)
        during(dialog, progress);
      // The sending goes on in the background until the server answers.
      QTRY_VERIFY_WITH_TIMEOUT(!dialog->findChild<QProgressDialog*>(QStringLiteral("MailProgress")), kWaitMs);
    });
    main->selectOrder(order ? order : id);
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
    const bool closed = office.sendRequest([&](QDialog* mail) {
      QCOMPARE(mail->objectName(), QStringLiteral("TSendToMailForm"));
      QCOMPARE(mail->windowTitle(), QStringLiteral("Отправить на E-mail"));
      auto* list = child<QComboBox>(mail, "WorkerName");
      for (int i = 0; i < list->count(); ++i)
        carriers.append(list->itemText(i));
      QCOMPARE(child<QLineEdit>(mail, "SMTP")->text(), QStringLiteral("127.0.0.1"));
      QCOMPARE(child<QLineEdit>(mail, "Port")->text(), QString::number(server.port()));
      QCOMPARE(child<QLineEdit>(mail, "Login")->text(), kLogin);
      QCOMPARE(child<QLineEdit>(mail, "Password")->echoMode(), QLineEdit::Password);
      // The order's own carrier and its address are offered, ready to send.
      QCOMPARE(list->currentText(), QString::fromUtf8(OrderFixture::kCarrier));
      QCOMPARE(child<QLineEdit>(mail, "EMAIL")->text(), kCarrierMail);
      QCOMPARE(mail->focusWidget(), child(mail, "OKBtn"));
      click(mail, "OKBtn");
    });
    QVERIFY2(closed, qPrintable(office.messages.texts().join(u'\n')));
    QVERIFY(office.messages.shown.isEmpty());
    QCOMPARE(carriers,
             (QStringList{QString::fromUtf8(OrderFixture::kOtherCarrier), QString::fromUtf8(OrderFixture::kCarrier)}));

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
  // anything is stored or sent, and the next time the order's own carrier is
  // offered again, not the address typed last.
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
    QString carrier;
    QWidget* focused = nullptr;
    office.sendRequest([&](QDialog* mail) {
      offered = child<QLineEdit>(mail, "EMAIL")->text();
      carrier = child<QComboBox>(mail, "WorkerName")->currentText();
      focused = mail->focusWidget();
      click(mail, "CancelBtn");
    });
    QCOMPARE(offered, kCarrierMail);
    QCOMPARE(carrier, QString::fromUtf8(OrderFixture::kCarrier));
    QCOMPARE(focused->objectName(), QStringLiteral("OKBtn"));
  }

  // Each order offers its own carrier: never the one of the order mailed
  // before, and none for an order without a carrier (the list is asked first).
  void eachOrderOffersItsOwnCarrier() {
    SmtpTestServer server;
    MailOffice office(server.port(), 10);
    const QString otherMail = QStringLiteral("desk@eurotruck.test");
    office.data().exec("UPDATE Исполнители SET EMAIL=:m WHERE ID=:id",
                       {{"m", otherMail}, {"id", office.fixture.otherCarrierId}});
    JournalWriter journal(office.session.db(), QStringLiteral("Administrator"));
    // Orders of another carrier and of none, without vehicles, drivers and managers.
    const auto orderOf = [&](qint64 carrierId, const char* carrier) {
      OrderInput order = office.fixture.order();
      order.carrierId = carrierId;
      order.vehicleId = order.driverId = order.managerId = 0;
      order.shown.carrier = QString::fromUtf8(carrier);
      order.shown.vehicle.clear();
      order.shown.driver.clear();
      order.shown.manager.clear();
      return OrderRepository(office.session.db()).insert(order, office.data().adminId(), journal);
    };
    const Result<qint64> otherId = orderOf(office.fixture.otherCarrierId, OrderFixture::kOtherCarrier);
    VH_VERIFY_OK(otherId);
    const Result<qint64> noneId = orderOf(0, "");
    VH_VERIFY_OK(noneId);
    office.main->reloadRegister(false);

    QVERIFY(office.sendRequest([](QDialog* mail) { click(mail, "OKBtn"); }));
    QStringList seen;
    for (const qint64 order : {*otherId, *noneId}) {
      office.sendRequest(
          [&](QDialog* mail) {
            seen << child<QComboBox>(mail, "WorkerName")->currentText() << child<QLineEdit>(mail, "EMAIL")->text()
                 << mail->focusWidget()->objectName();
            click(mail, "CancelBtn");
          },
          {}, order);
    }
    QCOMPARE(seen, (QStringList{QString::fromUtf8(OrderFixture::kOtherCarrier), otherMail, "OKBtn", QString(),
                                QString(), "WorkerName"}));
    QCOMPARE(server.messages().size(), 1);
  }

  // An address list of 120 characters, as the carrier editor now keeps it,
  // reaches both addresses.
  void addressListReachesEveryAddress() {
    SmtpTestServer server;
    MailOffice office(server.port(), 10);
    const QStringList addresses{QStringLiteral("dispatch07.international-road-haulage@carrier07.example"),
                                QStringLiteral("dispatch4.night-shift-desk-team-four@carrier4-logistics.example")};
    const QString list = addresses.join(QStringLiteral(", "));
    QCOMPARE(list.size(), 120);
    office.data().exec("UPDATE Исполнители SET EMAIL=:m WHERE ID=:id", {{"m", list}, {"id", office.fixture.carrierId}});
    QString offered;
    QVERIFY(office.sendRequest([&](QDialog* mail) {
      offered = child<QLineEdit>(mail, "EMAIL")->text();
      click(mail, "OKBtn");
    }));
    QCOMPARE(offered, list);
    QCOMPARE(server.messages().size(), 1);
    QCOMPARE(server.messages().first()["rcpt_tos"].toArray().toVariantList(),
             (QVariantList{addresses[0], addresses[1]}));
    QCOMPARE(lastAction(office.data()), QStringLiteral("Отправка заявки № %1 на %2").arg(office.id).arg(list));
  }

  // A server that offers no encryption gets neither the password nor the
  // request until the office ticks "Разрешить без шифрования"; the tick is
  // kept with the other mail settings.
  void plainServerNeedsTheOfficesConsent() {
    SmtpTestServer server;
    MailOffice office(server.port(), 10);
    office.storeSetting("MAIL_UNENCRYPTED", QString());
    const qint64 journal = office.journalSize();
    bool ticked = true;
    QVERIFY(!office.sendRequest([&](QDialog* mail) {
      ticked = child<QCheckBox>(mail, "AllowUnencrypted")->isChecked();
      click(mail, "OKBtn");
    }));
    QVERIFY(!ticked);
    QCOMPARE(office.messages.shown.size(), 1);
    QVERIFY2(office.messages.last().text.startsWith(
                 QStringLiteral("Почтовый сервер 127.0.0.1:%1 не предлагает шифрование (STARTTLS). Логин, пароль и "
                                "письмо не отправлены")
                     .arg(server.port())),
             qPrintable(office.messages.last().text));
    QVERIFY(server.messages().isEmpty());
    QCOMPARE(office.journalSize(), journal);
    QCOMPARE(office.setting("MAIL_UNENCRYPTED"), QStringLiteral("0"));

    QVERIFY(office.sendRequest([](QDialog* mail) {
      child<QCheckBox>(mail, "AllowUnencrypted")->setChecked(true);
      click(mail, "OKBtn");
    }));
    QCOMPARE(server.messages().size(), 1);
    QCOMPARE(server.messages().first()["tls"].toBool(), false);
    QCOMPARE(office.setting("MAIL_UNENCRYPTED"), QStringLiteral("1"));
  }

  // The login may be a user name of the server: the message then goes out
  // from the sender's address typed beside it.
  void loginMayBeAUserName() {
    SmtpTestServer server(SmtpTestServer::Mode::Plain, {}, QStringLiteral("dispatch"));
    MailOffice office(server.port(), 10);
    office.storeSetting("MAIL_LOGIN", QStringLiteral("dispatch"));
    QVERIFY(!office.sendRequest([](QDialog* mail) { click(mail, "OKBtn"); }));
    QCOMPARE(office.messages.texts(), QStringList{QStringLiteral("Укажите адрес отправителя: логин «dispatch» не "
                                                                 "является адресом электронной почты.")});
    QVERIFY(office.sendRequest([](QDialog* mail) {
      type(mail, "Sender", QStringLiteral("office@verholm.test"));
      click(mail, "OKBtn");
    }));
    QCOMPARE(server.messages().size(), 1);
    QCOMPARE(server.messages().first()["login"].toString(), QStringLiteral("dispatch"));
    QCOMPARE(server.messages().first()["mail_from"].toString(), QStringLiteral("office@verholm.test"));
    QCOMPARE(server.messages().first()["from_address"].toString(), QStringLiteral("office@verholm.test"));
    QCOMPARE(office.setting("MAIL_FROM"), QStringLiteral("office@verholm.test"));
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
