#include "core/mail/mailaddress.h"

#include <QRegularExpression>
#include <QUrl>

namespace vh {

namespace {

// The characters of an unquoted local part (RFC 5322 atext) besides letters and digits.
bool isAtomChar(QChar c) {
  static const QString specials = QStringLiteral("!#$%&'*+-/=?^_`{|}~");
  return (c.unicode() < 128 && c.isLetterOrNumber()) || specials.contains(c);
}

bool isLocalPart(const QString& local) {
  if (local.isEmpty() || local.size() > 64 || local.startsWith(u'.') || local.endsWith(u'.') ||
      local.contains(QStringLiteral("..")))
    return false;
  return std::all_of(local.cbegin(), local.cend(), [](QChar c) { return c == u'.' || isAtomChar(c); });
}

std::optional<QString> asciiDomain(const QString& domain) {
  if (domain.isEmpty())
    return std::nullopt;
  const QString ace = QString::fromLatin1(QUrl::toAce(domain, QUrl::AceTransitionalProcessing));
  static const QRegularExpression label(QStringLiteral("^[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"));
  if (ace.isEmpty() || ace.size() > 253)
    return std::nullopt;
  const QStringList labels = ace.split(u'.');
  for (const QString& part : labels) {
    if (!label.match(part).hasMatch())
      return std::nullopt;
  }
  return ace;
}

} // namespace

std::optional<QString> mailAddress(const QString& text) {
  QString address = text.trimmed();
  if (address.startsWith(u'<') && address.endsWith(u'>'))
    address = address.mid(1, address.size() - 2).trimmed();
  const qsizetype at = address.lastIndexOf(u'@');
  if (at <= 0)
    return std::nullopt;
  const QString local = address.left(at);
  if (!isLocalPart(local))
    return std::nullopt;
  const std::optional<QString> domain = asciiDomain(address.mid(at + 1));
  if (!domain)
    return std::nullopt;
  return local + u'@' + *domain;
}

Result<QStringList> mailAddressList(const QString& text) {
  static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
  const QStringList parts = text.split(separators, Qt::SkipEmptyParts);
  if (parts.isEmpty())
    return Error{QStringLiteral("Укажите e-mail получателя.")};
  QStringList addresses;
  for (const QString& part : parts) {
    const std::optional<QString> address = mailAddress(part);
    if (!address)
      return Error{QStringLiteral("«%1» не является адресом электронной почты.").arg(part)};
    if (!addresses.contains(*address, Qt::CaseInsensitive))
      addresses.append(*address);
  }
  return addresses;
}

} // namespace vh
