#include "core/mail/mailsettings.h"

#include "core/documents/documentsettingsrepository.h"
#include "core/mail/mailaddress.h"

namespace vh {

namespace {
const QString kHostKey = QStringLiteral("SMTP");
const QString kPortKey = QStringLiteral("PORT");
const QString kLoginKey = QStringLiteral("MAIL_LOGIN");
const QString kPasswordKey = QStringLiteral("MAIL_PASS");
const QString kSenderKey = QStringLiteral("MAIL_FROM");
const QString kUnencryptedKey = QStringLiteral("MAIL_UNENCRYPTED");
} // namespace

Result<MailSettings> MailSettingsRepository::load() {
  const auto values = DocumentSettingsRepository(m_db).values(
      {kHostKey, kPortKey, kLoginKey, kPasswordKey, kSenderKey, kUnencryptedKey});
  if (!values)
    return values.error();
  return MailSettings{values->value(kHostKey),     values->value(kPortKey),   values->value(kLoginKey),
                      values->value(kPasswordKey), values->value(kSenderKey), values->value(kUnencryptedKey) == u"1"};
}

Result<void> MailSettingsRepository::store(const MailSettings& settings) {
  return DocumentSettingsRepository(m_db).store(
      {{kHostKey, settings.host},
       {kPortKey, settings.port},
       {kLoginKey, settings.login},
       {kPasswordKey, settings.password},
       {kSenderKey, settings.sender},
       {kUnencryptedKey, settings.allowUnencrypted ? QStringLiteral("1") : QStringLiteral("0")}});
}

std::variant<MailAccount, MailMistake> checkMailSettings(const MailSettings& settings, const QString& recipients,
                                                         std::chrono::seconds timeout, const QString& caFile) {
  const Result<QStringList> to = mailAddressList(recipients);
  if (!to)
    return MailMistake{MailField::Recipients, to.error().text};
  if (settings.host.trimmed().isEmpty())
    return MailMistake{MailField::Host, QStringLiteral("Укажите адрес почтового сервера SMTP.")};
  const std::optional<QString> host = smtpHost(settings.host);
  if (!host)
    return MailMistake{MailField::Host,
                       QStringLiteral("«%1» не является адресом почтового сервера.").arg(settings.host.trimmed())};
  const std::optional<int> port = smtpPort(settings.port);
  if (!port)
    return MailMistake{MailField::Port, QStringLiteral("Порт почтового сервера должен быть числом от 1 до 65535.")};
  if (settings.login.trimmed().isEmpty())
    return MailMistake{MailField::Login, QStringLiteral("Укажите логин почтового ящика.")};
  // Stored settings from before there was a sender box have the address as the login.
  const QString typedSender = settings.sender.trimmed();
  const std::optional<QString> sender = mailAddress(typedSender.isEmpty() ? settings.login : typedSender);
  if (!sender && typedSender.isEmpty())
    return MailMistake{MailField::Sender, QStringLiteral("Укажите адрес отправителя: логин «%1» не является адресом "
                                                         "электронной почты.")
                                              .arg(settings.login.trimmed())};
  if (!sender)
    return MailMistake{
        MailField::Sender,
        QStringLiteral("Адрес отправителя «%1» не является адресом электронной почты.").arg(typedSender)};
  SmtpServer server{*host,   *port,  securityForPort(*port),   settings.login.trimmed(), settings.password,
                    timeout, caFile, settings.allowUnencrypted};
  return MailAccount{std::move(server), *sender, *to};
}

} // namespace vh
