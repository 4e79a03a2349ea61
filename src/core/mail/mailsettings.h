#pragma once

#include "core/common/result.h"
#include "core/mail/smtpclient.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <variant>

namespace vh {

class Database;

// The mail account shared by all users, as typed in the mail window and kept
// in Константы (the password as well: the program must hand it to the server).
struct MailSettings final {
  QString host;     // "SMTP"
  QString port;     // "PORT"
  QString login;    // "MAIL_LOGIN": an address, or a user name of the server
  QString password; // "MAIL_PASS"
  // "MAIL_FROM": the sender's address; empty: the login, when it is an address.
  QString sender = {};
  // "MAIL_UNENCRYPTED" ("1"): the office lets the login and the message go to
  // a server that offers no encryption.
  bool allowUnencrypted = false;
};

class MailSettingsRepository final {
public:
  explicit MailSettingsRepository(Database& db) : m_db(db) {}

  Result<MailSettings> load();
  // All of them or none.
  Result<void> store(const MailSettings& settings);

private:
  Database& m_db;
};

// Which box of the mail window holds a mistake.
enum class MailField { Recipients, Host, Port, Login, Sender };

struct MailMistake final {
  MailField field;
  QString text;
};

// What the mail window's settings mean, checked before anything is stored
// or any connection is made.
struct MailAccount final {
  SmtpServer server;
  QString senderAddress;
  QStringList recipients;
};

// The account for these settings and recipients, or the first mistake with a
// message for the user. timeout and caFile come from config.ini.
std::variant<MailAccount, MailMistake> checkMailSettings(const MailSettings& settings, const QString& recipients,
                                                         std::chrono::seconds timeout, const QString& caFile);

} // namespace vh
