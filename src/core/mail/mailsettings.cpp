#include "core/mail/mailsettings.h"

#include "core/common/sharedsettingsrepository.h"
#include "core/mail/mailaddress.h"

namespace vh {

namespace {
const QString kHostKey = QStringLiteral("SMTP");
const QString kPortKey = QStringLiteral("PORT");
const QString kLoginKey = QStringLiteral("MAIL_LOGIN");
const QString kPasswordKey = QStringLiteral("MAIL_PASS");
} // namespace

Result<MailSettings> MailSettingsRepository::load() {
  const auto values = SharedSettingsRepository(m_db).values({kHostKey, kPortKey, kLoginKey, kPasswordKey});
  if (!values)
    return values.error();
  return MailSettings{values->value(kHostKey), values->value(kPortKey), values->value(kLoginKey),
                      values->value(kPasswordKey)};
}

Result<void> MailSettingsRepository::store(const MailSettings& settings) {
  return SharedSettingsRepository(m_db).store({{kHostKey, settings.host},
                                               {kPortKey, settings.port},
                                               {kLoginKey, settings.login},
                                               {kPasswordKey, settings.password}});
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
  const std::optional<QString> sender = mailAddress(settings.login);
  if (!sender)
    return MailMistake{MailField::Login, QStringLiteral("Логин должен быть адресом электронной почты: письмо "
                                                        "отправляется с этого адреса.")};
  SmtpServer server{*host, *port, securityForPort(*port), settings.login.trimmed(), settings.password, timeout, caFile};
  return MailAccount{std::move(server), *sender, *to};
}

} // namespace vh
