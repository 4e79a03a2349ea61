#pragma once

#include "core/common/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>
#include <stop_token>

namespace vh {

enum class MailSecurity {
  // TLS from the first byte (port 465, "smtps").
  ImplicitTls,
  // STARTTLS before the login. A server that offers no STARTTLS gets the
  // login only when SmtpServer::allowUnencrypted says so; one that offers it
  // and then fails to start it never does.
  StartTlsWhenOffered,
};

// Port 465 speaks TLS from the start; every other port upgrades with STARTTLS.
MailSecurity securityForPort(int port);

// Where and as whom a message is sent. The password is only ever handed to
// the server: it is written to no log and no error text.
struct SmtpServer final {
  QString host; // a host name in ASCII or an IP address, see smtpHost()
  int port = 0;
  MailSecurity security = MailSecurity::StartTlsWhenOffered;
  QString login;
  QString password;
  // How long the server may keep silent at any step, connecting included.
  std::chrono::seconds timeout{180};
  // PEM file of the certificate authorities to trust; empty: the system's.
  QString caFile;
  // The office allows plain text to a server that offers no encryption (a
  // server inside its own network); otherwise such a server is refused, since
  // anyone on the way could have struck the offer out.
  bool allowUnencrypted = false;
};

// The host as libcurl and the certificate check want it: the ASCII form of
// the name, or an IP address; nothing when the text is no host name.
std::optional<QString> smtpHost(const QString& text);
// A port typed by the user: a whole number from 1 to 65535.
std::optional<int> smtpPort(const QString& text);

// The text of the error returned when the sending was stopped on request.
inline const QString kMailCancelled = QStringLiteral("Отправка письма прервана.");

// Sends a composed message (see composeMail) to the recipients, logging in
// with AUTH LOGIN; the server's certificate is always verified. Blocks until
// the server has accepted the message, has refused it or has been silent for
// the timeout, or until stop is requested. A failure is told in Russian with
// the server's own answer when there was one.
Result<void> sendMail(const SmtpServer& server, const QString& from, const QStringList& recipients,
                      const QByteArray& message, std::stop_token stop = {});

} // namespace vh
