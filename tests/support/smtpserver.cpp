#include "support/smtpserver.h"

#include "support/sockets.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace vh::test {

namespace {

constexpr int kStartMs = 20000;

QString script() {
  // Beside the test data, which ctest names.
  return QDir(qEnvironmentVariable("VERHOLM_TEST_DATA")).filePath(QStringLiteral("../support/smtpserver.py"));
}

// Runs the script to the end; a failure ends the test run, naming it.
void runScript(const QStringList& arguments) {
  QProcess process;
  process.start(QStringLiteral("/usr/bin/python3"), QStringList{script()} + arguments);
  if (!process.waitForFinished(kStartMs) || process.exitCode() != 0)
    qFatal("smtpserver.py %s failed: %s", qPrintable(arguments.join(u' ')), process.readAllStandardError().constData());
}

} // namespace

SmtpTestServer::SmtpTestServer(Mode mode, const QStringList& rejected, const QString& user) {
  if (!m_dir.isValid())
    qFatal("cannot create a temporary folder");
  QStringList arguments{script(), m_dir.path()};
  arguments << QStringLiteral("--user") << (user.isEmpty() ? QString::fromUtf8(kUser) : user)
            << QStringLiteral("--password") << QString::fromUtf8(kPassword);
  if (mode == Mode::StartTls || mode == Mode::ImplicitTls) {
    runScript({m_dir.path(), QStringLiteral("--make-certificates")});
    arguments << (mode == Mode::StartTls ? QStringLiteral("--starttls") : QStringLiteral("--implicit-tls"))
              << m_dir.filePath(QStringLiteral("server.pem")) << m_dir.filePath(QStringLiteral("server.key"));
  }
  for (const QString& address : rejected)
    arguments << QStringLiteral("--reject") << address;
  if (mode == Mode::Silent)
    arguments << QStringLiteral("--silent");
  m_process.setProcessChannelMode(QProcess::SeparateChannels);
  m_process.start(QStringLiteral("/usr/bin/python3"), arguments);
  while (m_process.waitForReadyRead(kStartMs)) {
    if (!m_process.canReadLine())
      continue;
    const QByteArray line = m_process.readLine().trimmed();
    if (line.startsWith("PORT "))
      m_port = static_cast<quint16>(line.mid(5).toUInt());
    break;
  }
  if (m_port == 0)
    qFatal("the test SMTP server did not start: %s", m_process.readAllStandardError().constData());
}

SmtpTestServer::~SmtpTestServer() {
  m_process.kill();
  m_process.waitForFinished();
}

QString SmtpTestServer::certificateAuthority() const {
  return m_dir.filePath(QStringLiteral("ca.pem"));
}

QList<QJsonObject> SmtpTestServer::messages() const {
  QList<QJsonObject> out;
  for (int index = 1;; ++index) {
    QFile file(m_dir.filePath(QStringLiteral("%1.json").arg(index)));
    if (!file.open(QIODevice::ReadOnly))
      return out;
    out.append(QJsonDocument::fromJson(file.readAll()).object());
  }
}

QByteArray SmtpTestServer::rawMessage(int index) const {
  QFile file(m_dir.filePath(QStringLiteral("%1.eml").arg(index + 1)));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray SmtpTestServer::payload(const QJsonObject& part) {
  QFile file(part.value(QStringLiteral("payload")).toString());
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

quint16 SmtpTestServer::closedPort() {
  // A port the system just handed out and took back: nobody listens there.
  const int probe = sockets::open(SOCK_STREAM);
  const quint16 port = sockets::bindLoopback(probe);
  sockets::close(probe);
  return port;
}

} // namespace vh::test
