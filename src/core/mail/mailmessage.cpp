#include "core/mail/mailmessage.h"

#include <QLocale>
#include <QUuid>

namespace vh {

namespace {

constexpr qsizetype kLineLimit = 76; // RFC 5322 asks for 78 at most; room for the folding blank and a separator
constexpr qsizetype kBase64Line = 76;
const QByteArray kCrlf = QByteArrayLiteral("\r\n");
const QByteArray kWordStart = QByteArrayLiteral("=?UTF-8?B?");
const QByteArray kWordEnd = QByteArrayLiteral("?=");

bool isPlainAscii(const QString& text) {
  return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; });
}

// The text as encoded words, each no longer than the room left on its line;
// a word never splits a character. Words after the first start a folded line.
QList<QByteArray> encodedWords(const QString& text, qsizetype firstLineUsed) {
  QList<QByteArray> words;
  QByteArray pending;
  qsizetype used = firstLineUsed;
  const auto roomFor = [&](qsizetype lineUsed) {
    const qsizetype base64Chars = kLineLimit - lineUsed - kWordStart.size() - kWordEnd.size();
    return std::max<qsizetype>(base64Chars / 4 * 3, 4);
  };
  const auto flush = [&] {
    words.append(kWordStart + pending.toBase64() + kWordEnd);
    pending.clear();
    used = 1; // the next word starts a folded line
  };
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QByteArray character = text.mid(i, length).toUtf8();
    if (!pending.isEmpty() && pending.size() + character.size() > roomFor(used))
      flush();
    pending += character;
    i += length;
  }
  if (!pending.isEmpty() || words.isEmpty())
    flush();
  return words;
}

QByteArray folded(const QList<QByteArray>& words) {
  return words.join(kCrlf + ' ');
}

QByteArray quoted(const QString& text) {
  QByteArray out = text.toLatin1();
  out.replace('\\', "\\\\").replace('"', "\\\"");
  return '"' + out + '"';
}

// "Name <address>", the name as a quoted string or encoded words.
QByteArray mailbox(const QString& name, const QString& address, qsizetype used) {
  const QByteArray angle = '<' + address.toLatin1() + '>';
  if (name.trimmed().isEmpty())
    return angle;
  QByteArray phrase;
  if (isPlainAscii(name) && !name.contains(QStringLiteral("=?")))
    phrase = quoted(name);
  else
    phrase = folded(encodedWords(name, used));
  const qsizetype newline = phrase.lastIndexOf('\n');
  const qsizetype lastLine = newline < 0 ? used + phrase.size() : phrase.size() - newline - 1;
  return phrase + (lastLine + 1 + angle.size() > kLineLimit ? kCrlf + ' ' : QByteArray(" ")) + angle;
}

// The address list, one address a line after the first.
QByteArray addressList(const QStringList& addresses) {
  QList<QByteArray> parts;
  for (const QString& address : addresses)
    parts.append(address.toLatin1());
  return parts.join(',' + kCrlf + ' ');
}

// An RFC 2231 parameter: name*=UTF-8''value, or numbered continuations
// (name*0*=, name*1*=, ...) when it would not fit a line. A %XX triplet is
// never split.
QByteArray extendedParameter(const QByteArray& name, const QString& value) {
  static const QByteArray attributeChars = QByteArrayLiteral("!#$&+-.^_`|~");
  QList<QByteArray> pieces; // each an encoded character
  for (const char byte : value.toUtf8()) {
    const auto c = static_cast<unsigned char>(byte);
    if ((c < 128 && std::isalnum(c)) || attributeChars.contains(byte))
      pieces.append(QByteArray(1, byte));
    else
      pieces.append('%' + QByteArray::number(c, 16).toUpper().rightJustified(2, '0'));
  }
  const QByteArray charset = QByteArrayLiteral("UTF-8''");
  constexpr qsizetype kChunk = 60;
  QList<QByteArray> chunks{charset};
  for (const QByteArray& piece : pieces) {
    if (chunks.last().size() + piece.size() > kChunk)
      chunks.append(QByteArray());
    chunks.last() += piece;
  }
  if (chunks.size() == 1)
    return name + "*=" + chunks.first();
  QList<QByteArray> parameters;
  for (qsizetype i = 0; i < chunks.size(); ++i)
    parameters.append(name + '*' + QByteArray::number(i) + "*=" + chunks[i]);
  return parameters.join(';' + kCrlf + ' ');
}

QByteArray base64Lines(const QByteArray& data) {
  const QByteArray encoded = data.toBase64();
  QByteArray out;
  out.reserve(encoded.size() + encoded.size() / kBase64Line * 2 + 2);
  for (qsizetype i = 0; i < encoded.size(); i += kBase64Line)
    out += encoded.mid(i, kBase64Line) + kCrlf;
  return out;
}

QByteArray header(const QByteArray& name, const QByteArray& value) {
  return name + ": " + value + kCrlf;
}

QByteArray attachmentPart(const MailAttachment& attachment) {
  // The RFC 2047 name in quotes, for readers that know no RFC 2231.
  const auto quotedWords = [&](const QByteArray& parameter) {
    const QByteArray start = ' ' + parameter + "=\"";
    return start + folded(encodedWords(attachment.fileName, start.size())) + '"';
  };
  QByteArray part;
  part += header("Content-Type", attachment.contentType + ';' + kCrlf + quotedWords("name"));
  part += header("Content-Transfer-Encoding", "base64");
  part += header("Content-Disposition", "attachment;" + kCrlf + quotedWords("filename") + ';' + kCrlf + ' ' +
                                            extendedParameter("filename", attachment.fileName));
  part += kCrlf + base64Lines(attachment.data);
  return part;
}

QByteArray textPart(const QString& body) {
  QByteArray part;
  part += header("Content-Type", "text/plain; charset=UTF-8");
  part += header("Content-Transfer-Encoding", "base64");
  part += kCrlf + base64Lines(body.toUtf8());
  return part;
}

QByteArray domainOf(const QString& address) {
  const qsizetype at = address.lastIndexOf(u'@');
  return at < 0 ? QByteArrayLiteral("localhost") : address.mid(at + 1).toLatin1();
}

} // namespace

QByteArray encodedHeaderText(const QString& text, int firstLineUsed) {
  if (isPlainAscii(text) && !text.contains(QStringLiteral("=?")) && firstLineUsed + text.size() <= kLineLimit)
    return text.toLatin1();
  return folded(encodedWords(text, firstLineUsed));
}

QByteArray mailDate(const QDateTime& at) {
  const int offset = at.offsetFromUtc() / 60;
  const int absolute = std::abs(offset);
  const QString zone =
      QString(offset < 0 ? u'-' : u'+') +
      QStringLiteral("%1%2").arg(absolute / 60, 2, 10, QChar(u'0')).arg(absolute % 60, 2, 10, QChar(u'0'));
  // Day and month names in English whatever the user's language.
  return (QLocale::c().toString(at, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")) + zone).toLatin1();
}

QByteArray composeMail(const OutgoingMail& mail) {
  const QByteArray boundary = "=_Part_" + QUuid::createUuid().toByteArray(QUuid::Id128);
  const QByteArray messageId =
      '<' + QUuid::createUuid().toByteArray(QUuid::Id128) + '@' + domainOf(mail.senderAddress) + '>';
  QByteArray out;
  out += header("Date", mailDate(mail.date));
  out += header("From", mailbox(mail.senderName, mail.senderAddress, 6));
  out += header("Sender", mailbox(mail.senderName, mail.senderAddress, 8));
  out += header("To", addressList(mail.recipients));
  out += header("Subject", encodedHeaderText(mail.subject, 9));
  out += header("Message-ID", messageId);
  out += header("MIME-Version", "1.0");
  out += header("Content-Type", "multipart/mixed;" + kCrlf + " boundary=\"" + boundary + '"');
  for (const auto& [name, value] : mail.extraHeaders)
    out += header(name, value);
  out += kCrlf;
  out += "--" + boundary + kCrlf + textPart(mail.body);
  for (const MailAttachment& attachment : mail.attachments)
    out += "--" + boundary + kCrlf + attachmentPart(attachment);
  out += "--" + boundary + "--" + kCrlf;
  return out;
}

} // namespace vh
