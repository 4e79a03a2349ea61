#include "core/mail/mailaddress.h"
#include "core/mail/mailmessage.h"
#include "core/mail/mailsettings.h"
#include "core/mail/requestmail.h"
#include "core/mail/smtpclient.h"
#include "support/smtpserver.h"
#include "support/testdatabase.h"
#include "support/testmain.h"

#include <QJsonArray>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <thread>

using namespace vh;
using test::SmtpTestServer;
using namespace std::chrono_literals;

namespace {

const QString kLogin = QString::fromUtf8(SmtpTestServer::kUser);
const QDateTime kDate(QDate(2026, 3, 5), QTime(14, 7, 9), Qt::OffsetFromUTC, 3 * 3600);

// The test server speaks plain SMTP unless told otherwise: allowed here, refused by default (see below).
SmtpServer serverAt(quint16 port, const QString& password = QString::fromUtf8(SmtpTestServer::kPassword)) {
  return SmtpServer{
      QStringLiteral("127.0.0.1"), port, MailSecurity::StartTlsWhenOffered, kLogin, password, 10s, {}, true};
}

QStringList strings(const QJsonValue& value) {
  QStringList out;
  for (const QJsonValue& item : value.toArray())
    out.append(item.toString());
  return out;
}

// Bytes of every value, so that base64 and line handling meet all of them.
QByteArray someDocument(qsizetype size) {
  QByteArray bytes(size, Qt::Uninitialized);
  for (qsizetype i = 0; i < size; ++i)
    bytes[i] = static_cast<char>(QRandomGenerator::global()->bounded(256));
  return bytes.prepend(".\r\n.\n\r\n"); // a dot at a line's start must reach the server unchanged
}

// A message with the given names sent through the server; what the server read.
QJsonObject deliver(SmtpTestServer& server, const QString& firm, const QString& fileName) {
  OutgoingMail mail;
  mail.subject = QStringLiteral("Заявка № 1");
  mail.senderName = firm;
  mail.senderAddress = kLogin;
  mail.recipients = {QStringLiteral("carrier@example.test")};
  mail.date = kDate;
  mail.attachments.append({fileName, "application/octet-stream", "abc"});
  const Result<void> sent = sendMail(serverAt(server.port()), kLogin, mail.recipients, composeMail(mail));
  if (!sent)
    qWarning() << sent.error().text;
  return server.messages().value(server.messages().size() - 1);
}

} // namespace

class TestMail : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void initTestCase() { qputenv("no_proxy", "127.0.0.1,localhost"); }

  // The order request as a mail program reads it: every header in its
  // place, the names decoded, the document byte for byte.
  void requestArrivesWhole() {
    SmtpTestServer server;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Заявка_57.docx"));
    const QByteArray document = someDocument(150 * 1024);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(document);
    file.close();
    const QString firm = QStringLiteral("ООО «Верхольм»");
    const QStringList recipients{QStringLiteral("dispatch@carrier.test"), QStringLiteral("boss@carrier.test")};

    VH_VERIFY_OK(sendRequestMail(serverAt(server.port()), {57, firm, kLogin, recipients, path, kDate}));

    const QList<QJsonObject> received = server.messages();
    QCOMPARE(received.size(), 1);
    const QJsonObject mail = received.first();
    QCOMPARE(mail["login"].toString(), kLogin);
    QCOMPARE(mail["tls"].toBool(), false);
    QCOMPARE(mail["mail_from"].toString(), kLogin);
    QCOMPARE(strings(mail["rcpt_tos"]), recipients);
    QCOMPARE(strings(mail["header_names"]),
             (QStringList{"Date", "From", "Sender", "To", "Subject", "Message-ID", "MIME-Version", "Content-Type",
                          "X-Priority", "X-MSMail-Priority", "X-Mailer", "X-MimeOLE", "X-Antivirus-Scanner"}));
    QCOMPARE(mail["subject"].toString(), QStringLiteral("Заявка № 57"));
    QCOMPARE(mail["from_name"].toString(), firm);
    QCOMPARE(mail["from_address"].toString(), kLogin);
    QCOMPARE(mail["sender"].toString(), QStringLiteral("%1 <%2>").arg(firm, kLogin));
    QCOMPARE(strings(mail["to"]), recipients);
    QCOMPARE(mail["date"].toString(), QStringLiteral("Thu, 05 Mar 2026 14:07:09 +0300"));
    QVERIFY(QRegularExpression(QStringLiteral("^<[0-9a-f]{32}@verholm\\.test>$"))
                .match(mail["message_id"].toString())
                .hasMatch());
    const QJsonObject headers = mail["headers"].toObject();
    QCOMPARE(headers["X-Priority"].toString(), QStringLiteral("3"));
    QCOMPARE(headers["X-MSMail-Priority"].toString(), QStringLiteral("Normal"));
    QCOMPARE(headers["X-Mailer"].toString(), QStringLiteral("Microsoft Outlook Express 6.00.2900.2180"));
    QCOMPARE(headers["X-MimeOLE"].toString(), QStringLiteral("Produced By Microsoft MimeOLE V6.00.2900.2180"));
    QCOMPARE(headers["X-Antivirus-Scanner"].toString(),
             QStringLiteral("Clean mail though you should still use an Antivirus"));

    const QJsonArray parts = mail["parts"].toArray();
    QCOMPARE(parts.size(), 2);
    const QJsonObject body = parts[0].toObject();
    QCOMPARE(body["content_type"].toString(), QStringLiteral("text/plain"));
    QCOMPARE(body["charset"].toString(), QStringLiteral("utf-8"));
    QCOMPARE(SmtpTestServer::payload(body), QByteArray());
    const QJsonObject attachment = parts[1].toObject();
    QCOMPARE(attachment["content_type"].toString(),
             QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document"));
    QCOMPARE(attachment["disposition"].toString(), QStringLiteral("attachment"));
    QCOMPARE(attachment["transfer_encoding"].toString(), QStringLiteral("base64"));
    QCOMPARE(attachment["filename_rfc2231"].toString(), QStringLiteral("Заявка_57.docx"));
    QCOMPARE(attachment["filename_rfc2047"].toString(), QStringLiteral("Заявка_57.docx"));
    QCOMPARE(attachment["name_rfc2047"].toString(), QStringLiteral("Заявка_57.docx"));
    QVERIFY(SmtpTestServer::payload(attachment) == document);

    QCOMPARE(mail["bare_line_feeds"].toInt(), 0);
    // Nothing but ASCII travels: every text was encoded.
    const QByteArray raw = server.rawMessage(0);
    QVERIFY(std::all_of(raw.cbegin(), raw.cend(), [](char c) { return static_cast<unsigned char>(c) < 128; }));
  }

  // Names of any length and make: split into encoded words at character
  // boundaries, no line longer than 78 characters, read back as they were.
  void namesOfEveryKind_data() {
    QTest::addColumn<QString>("firm");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("plain ASCII with quotes") << "Trans \"Nord\" \\ Ltd"
                                             << "request.docx";
    QTest::newRow("long Cyrillic") << QStringLiteral("Общество с ограниченной ответственностью «Международные "
                                                     "грузовые перевозки и экспедирование Северо-Запад»")
                                   << QStringLiteral("Заявка_на_перевозку_груза_по_маршруту_Санкт-Петербург_—_"
                                                     "Хельсинки_№_123456.docx");
    QTest::newRow("characters beyond the basic plane")
        << QStringLiteral("Перевозки 🚚🚚🚚🚚🚚🚚🚚🚚🚚🚚🚚🚚🚚🚚🚚🚚🚚") << QStringLiteral("🚚 заявка; «№ 5» (копия) 100%.docx");
    QTest::newRow("looks like an encoded word") << "=?UTF-8?B?SGk=?= Ltd"
                                                << "=?x?.docx";
  }
  void namesOfEveryKind() {
    QFETCH(QString, firm);
    QFETCH(QString, fileName);
    SmtpTestServer server;
    const QJsonObject mail = deliver(server, firm, fileName);
    QCOMPARE(mail["from_name"].toString(), firm);
    const QJsonObject attachment = mail["parts"].toArray()[1].toObject();
    QCOMPARE(attachment["filename_rfc2231"].toString(), fileName);
    QCOMPARE(attachment["filename_rfc2047"].toString(), fileName);
    QVERIFY2(mail["longest_line"].toInt() <= 78, qPrintable(server.rawMessage(0)));
  }

  // With STARTTLS the server is believed only on the word of a trusted
  // authority: the throwaway one given as the CA file, never by default.
  void tlsVerifiesTheServer() {
    SmtpTestServer server(SmtpTestServer::Mode::StartTls);
    SmtpServer account = serverAt(server.port());
    account.allowUnencrypted = false;
    const QStringList to{QStringLiteral("carrier@example.test")};

    const Result<void> untrusted = sendMail(account, kLogin, to, "Subject: x\r\n\r\nx\r\n");
    QVERIFY(!untrusted);
    QVERIFY2(untrusted.error().text.startsWith(
                 QStringLiteral("Сертификат почтового сервера 127.0.0.1:%1 не прошел проверку").arg(server.port())),
             qPrintable(untrusted.error().text));
    QVERIFY(server.messages().isEmpty());

    account.caFile = server.certificateAuthority();
    VH_VERIFY_OK(sendMail(account, kLogin, to, "Subject: x\r\n\r\nx\r\n"));
    QCOMPARE(server.messages().size(), 1);
    // The server takes no login before STARTTLS: the session was encrypted.
    QCOMPARE(server.messages().first()["tls"].toBool(), true);

    SmtpTestServer implicit(SmtpTestServer::Mode::ImplicitTls);
    account.port = implicit.port();
    account.security = MailSecurity::ImplicitTls;
    account.caFile = implicit.certificateAuthority();
    VH_VERIFY_OK(sendMail(account, kLogin, to, "Subject: x\r\n\r\nx\r\n"));
    QCOMPARE(implicit.messages().first()["tls"].toBool(), true);
    account.caFile.clear();
    QVERIFY(!sendMail(account, kLogin, to, "Subject: x\r\n\r\nx\r\n"));
    QCOMPARE(implicit.messages().size(), 1);
  }

  // A server that offers no STARTTLS (or whose offer was struck out on the
  // way) gets no password unless the office allowed plain text.
  void plainServerIsRefusedUnlessAllowed() {
    SmtpTestServer server;
    SmtpServer account = serverAt(server.port());
    account.allowUnencrypted = false;
    const QStringList to{QStringLiteral("carrier@example.test")};
    const Result<void> refused = sendMail(account, kLogin, to, "Subject: x\r\n\r\nx\r\n");
    QVERIFY(!refused);
    QVERIFY2(
        refused.error().text.startsWith(
            QStringLiteral("Почтовый сервер 127.0.0.1:%1 не предлагает шифрование (STARTTLS).").arg(server.port())),
        qPrintable(refused.error().text));
    QVERIFY(refused.error().text.contains(QStringLiteral("«Разрешить без шифрования»")));
    QVERIFY(server.messages().isEmpty());

    account.allowUnencrypted = true;
    VH_VERIFY_OK(sendMail(account, kLogin, to, "Subject: x\r\n\r\nx\r\n"));
    QCOMPARE(server.messages().size(), 1);
    QCOMPARE(server.messages().first()["tls"].toBool(), false);
  }

  // Each failure in Russian, with the server's answer when it gave one;
  // nothing is delivered.
  void failuresAreExplained_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QString>("detail");
    QTest::newRow("wrong password") << "password"
                                    << "Почтовый сервер не принял логин или пароль."
                                    << "Ответ сервера: 535 5.7.8 Authentication credentials invalid";
    QTest::newRow("rejected recipient") << "recipient"
                                        << "Почтовый сервер отклонил адрес получателя nobody@example.test."
                                        << "Ответ сервера: 550 5.1.1 <nobody@example.test>: Recipient address "
                                           "rejected: User unknown";
    QTest::newRow("refused connection") << "refused"
                                        << "Не удалось соединиться с почтовым сервером 127.0.0.1:%1."
                                        << "Подробности: ";
    QTest::newRow("silent server") << "silent"
                                   << "Почтовый сервер 127.0.0.1:%1 не ответил за 1 с."
                                   << "Подробности: ";
  }
  void failuresAreExplained() {
    QFETCH(QString, kind);
    QFETCH(QString, sentence);
    QFETCH(QString, detail);
    SmtpTestServer server(kind == "silent" ? SmtpTestServer::Mode::Silent : SmtpTestServer::Mode::Plain,
                          {QStringLiteral("nobody@example.test")});
    SmtpServer account = serverAt(kind == "refused" ? SmtpTestServer::closedPort() : server.port(),
                                  kind == "password" ? QStringLiteral("неверный") : SmtpTestServer::kPassword);
    account.timeout = 1s;
    const QStringList to{kind == "recipient" ? QStringLiteral("nobody@example.test")
                                             : QStringLiteral("carrier@example.test")};
    const Result<void> sent = sendMail(account, kLogin, to, "Subject: x\r\n\r\nx\r\n");
    QVERIFY(!sent);
    const QString text = sent.error().text;
    QVERIFY2(text.startsWith(sentence.arg(account.port) + QStringLiteral("\n\n") + detail), qPrintable(text));
    QVERIFY2(!text.contains(QString::fromUtf8(SmtpTestServer::kPassword)), qPrintable(text));
    QVERIFY(server.messages().isEmpty());
  }

  // A stop request ends the wait on a silent server at once.
  void stopsOnRequest() {
    SmtpTestServer server(SmtpTestServer::Mode::Silent);
    SmtpServer account = serverAt(server.port());
    account.timeout = 120s;
    std::stop_source stop;
    std::thread stopper([&stop] {
      std::this_thread::sleep_for(300ms);
      stop.request_stop();
    });
    const Result<void> sent = sendMail(account, kLogin, {QStringLiteral("a@example.test")}, "x", stop.get_token());
    stopper.join();
    QVERIFY(!sent);
    QCOMPARE(sent.error().text, kMailCancelled);
  }

  void settingsAreCheckedBeforeConnecting_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("recipients");
    QTest::addColumn<int>("field"); // -1: no mistake
    QTest::addColumn<QString>("text");
    const QString ok = QStringLiteral("smtp.verholm.test");
    const QString me = QStringLiteral("me@verholm.test");
    const QString to = QStringLiteral("carrier@example.test");
    const auto portText = QStringLiteral("Порт почтового сервера должен быть числом от 1 до 65535.");
    QTest::newRow("no recipient") << ok << "587" << me << ""
                                  << "  " << int(MailField::Recipients) << "Укажите e-mail получателя.";
    QTest::newRow("a name for a recipient")
        << ok << "587" << me << ""
        << "Иван <ivan@x.ru>" << int(MailField::Recipients) << "«Иван» не является адресом электронной почты.";
    QTest::newRow("no host") << ""
                             << "587" << me << "" << to << int(MailField::Host)
                             << "Укажите адрес почтового сервера SMTP.";
    QTest::newRow("host with a blank") << "smtp server"
                                       << "587" << me << "" << to << int(MailField::Host)
                                       << "«smtp server» не является адресом почтового сервера.";
    QTest::newRow("port not a number") << ok << "25a" << me << "" << to << int(MailField::Port) << portText;
    QTest::newRow("port 0") << ok << "0" << me << "" << to << int(MailField::Port) << portText;
    QTest::newRow("port 65536") << ok << "65536" << me << "" << to << int(MailField::Port) << portText;
    QTest::newRow("empty port") << ok << "" << me << "" << to << int(MailField::Port) << portText;
    QTest::newRow("no login") << ok << "587"
                              << " "
                              << "" << to << int(MailField::Login) << "Укажите логин почтового ящика.";
    QTest::newRow("a user name, no sender") << ok << "587"
                                            << "dispatch"
                                            << "" << to << int(MailField::Sender)
                                            << "Укажите адрес отправителя: логин «dispatch» не является адресом "
                                               "электронной почты.";
    QTest::newRow("a user name and a sender") << ok << "587"
                                              << "dispatch" << me << to << -1 << "";
    QTest::newRow("a sender that is no address") << ok << "587" << me << "отдел" << to << int(MailField::Sender)
                                                 << "Адрес отправителя «отдел» не является адресом электронной почты.";
    QTest::newRow("all good") << ok << "2525" << me << "" << to << -1 << "";
  }
  void settingsAreCheckedBeforeConnecting() {
    QFETCH(QString, host);
    QFETCH(QString, port);
    QFETCH(QString, login);
    QFETCH(QString, sender);
    QFETCH(QString, recipients);
    QFETCH(int, field);
    const auto checked = checkMailSettings({host, port, login, QStringLiteral("x"), sender}, recipients, 30s, {});
    if (field < 0) {
      QVERIFY(std::holds_alternative<MailAccount>(checked));
      return;
    }
    QVERIFY(std::holds_alternative<MailMistake>(checked));
    QCOMPARE(int(std::get<MailMistake>(checked).field), field);
    QTEST(std::get<MailMistake>(checked).text, "text");
  }

  void accountFromSettings() {
    const auto checked =
        checkMailSettings({QStringLiteral(" почта.рф "), QStringLiteral(" 465 "), QStringLiteral(" Я@почта.рф "),
                           QStringLiteral(" pass ")},
                          QStringLiteral("a@x.ru; b@пример.рф,\nA@x.ru"), 30s, QStringLiteral("/ca.pem"));
    QVERIFY(std::holds_alternative<MailMistake>(checked)); // a Cyrillic local part is no address here

    const auto account = std::get<MailAccount>(
        checkMailSettings({QStringLiteral(" почта.рф "), QStringLiteral(" 465 "), QStringLiteral(" me@почта.рф "),
                           QStringLiteral(" pass ")},
                          QStringLiteral("a@x.ru; b@пример.рф,\nA@x.ru"), 30s, QStringLiteral("/ca.pem")));
    QCOMPARE(account.server.host, QStringLiteral("xn--80a1acny.xn--p1ai"));
    QCOMPARE(account.server.port, 465);
    QCOMPARE(account.server.security, MailSecurity::ImplicitTls);
    QCOMPARE(account.server.login, QStringLiteral("me@почта.рф"));
    QCOMPARE(account.server.password, QStringLiteral(" pass ")); // a password is taken as typed
    QCOMPARE(account.server.timeout, 30s);
    QCOMPARE(account.server.caFile, QStringLiteral("/ca.pem"));
    QCOMPARE(account.senderAddress, QStringLiteral("me@xn--80a1acny.xn--p1ai"));
    QCOMPARE(account.recipients, (QStringList{"a@x.ru", "b@xn--e1afmkfd.xn--p1ai"}));
    QVERIFY(!account.server.allowUnencrypted);

    const auto named = std::get<MailAccount>(
        checkMailSettings({QStringLiteral("smtp.x.ru"), QStringLiteral("25"), QStringLiteral(" dispatch "),
                           QStringLiteral("p"), QStringLiteral(" office@x.ru "), true},
                          QStringLiteral("a@x.ru"), 30s, {}));
    QCOMPARE(named.server.login, QStringLiteral("dispatch"));
    QCOMPARE(named.senderAddress, QStringLiteral("office@x.ru"));
    QVERIFY(named.server.allowUnencrypted);
    QCOMPARE(securityForPort(587), MailSecurity::StartTlsWhenOffered);
    QCOMPARE(smtpHost(QStringLiteral("[::1]")), std::optional<QString>(QStringLiteral("::1")));
  }

  // Settings of a database from before the sender and the plain-text choice
  // read as no sender and no plain text; all of them are kept as typed.
  void settingsAreKept() {
    test::TestDatabase data;
    MailSettingsRepository repository(data.db());
    const auto stored = repository.load();
    VH_VERIFY_OK(stored);
    QCOMPARE(stored->sender, QString());
    QVERIFY(!stored->allowUnencrypted);
    const MailSettings settings{QStringLiteral("smtp.x.ru"),   QStringLiteral("2525"),    QStringLiteral("dispatch"),
                                QStringLiteral("pa'ss\"word"), QStringLiteral("me@x.ru"), true};
    VH_VERIFY_OK(repository.store(settings));
    const auto loaded = repository.load();
    VH_VERIFY_OK(loaded);
    QCOMPARE(loaded->host, settings.host);
    QCOMPARE(loaded->port, settings.port);
    QCOMPARE(loaded->login, settings.login);
    QCOMPARE(loaded->password, settings.password);
    QCOMPARE(loaded->sender, settings.sender);
    QVERIFY(loaded->allowUnencrypted);
  }
};

VH_TEST_MAIN(TestMail)
#include "tst_mail.moc"
