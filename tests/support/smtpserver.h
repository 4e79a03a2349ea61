#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace vh::test {

// An SMTP server of the test's own on 127.0.0.1 and a free port (aiosmtpd
// under Debian's /usr/bin/python3, see smtpserver.py). It asks for AUTH LOGIN
// with one account and keeps what it accepts for the test to read. Stops with
// the object.
class SmtpTestServer final {
public:
  static constexpr const char* kUser = "dispatch@verholm.test";
  static constexpr const char* kPassword = "Пароль-42";

  enum class Mode {
    Plain,
    // STARTTLS, required before the login, with a certificate for 127.0.0.1
    // issued by certificateAuthority().
    StartTls,
    // TLS from the first byte, with the same certificate.
    ImplicitTls,
    // Accepts connections and never says a word.
    Silent,
  };

  // The server refuses the rejected recipients with a 550; its account is
  // user (kUser unless given) with kPassword.
  explicit SmtpTestServer(Mode mode = Mode::Plain, const QStringList& rejected = {}, const QString& user = {});
  ~SmtpTestServer();
  SmtpTestServer(const SmtpTestServer&) = delete;
  SmtpTestServer& operator=(const SmtpTestServer&) = delete;

  quint16 port() const { return m_port; }
  // The PEM file of the throwaway authority that issued the server's certificate.
  QString certificateAuthority() const;

  // The messages accepted so far, each as the server's own MIME reader saw
  // it (smtpserver.py names the fields).
  QList<QJsonObject> messages() const;
  // The raw message as it arrived.
  QByteArray rawMessage(int index) const;
  // An attachment's bytes, by the "payload" field of a part.
  static QByteArray payload(const QJsonObject& part);

  // A port on 127.0.0.1 where nothing listens.
  static quint16 closedPort();

private:
  QTemporaryDir m_dir;
  QProcess m_process;
  quint16 m_port = 0;
};

} // namespace vh::test
