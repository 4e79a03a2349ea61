#include "support/ownserver.h"

#include <QFile>
#include <QProcess>

#include <csignal>

namespace vh::test {

OwnServer::OwnServer() {
  script("start");
}

OwnServer::~OwnServer() {
  script("stop");
}

QString OwnServer::address() const {
  QFile file(m_state.filePath(QStringLiteral("address")));
  if (!file.open(QIODevice::ReadOnly))
    qFatal("the test's own server has no address");
  return QString::fromUtf8(file.readAll()).trimmed();
}

void OwnServer::restart() {
  script("restart");
}

void OwnServer::script(const char* action) {
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.start(qEnvironmentVariable("VERHOLM_TEST_SCRIPTS") + QStringLiteral("/test-postgres.sh"),
                {QString::fromLatin1(action), m_state.path()});
  if (!process.waitForFinished(120000) || process.exitCode() != 0)
    qFatal("test-postgres.sh %s failed", action);
}

PausedBackend::PausedBackend(qint64 pid) : m_pid(pid) {
  if (::kill(pid_t(pid), SIGSTOP) != 0)
    qFatal("cannot pause the server process %lld", pid);
}

PausedBackend::~PausedBackend() {
  ::kill(pid_t(m_pid), SIGCONT);
}

} // namespace vh::test
