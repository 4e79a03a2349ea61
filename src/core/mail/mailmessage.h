#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace vh {

struct MailAttachment final {
  QString fileName;
  QByteArray contentType; // "application/pdf"
  QByteArray data;
};

// A message as the program sends it. Addresses are plain ASCII addresses
// (see mailAddress); every text may hold any character.
struct OutgoingMail final {
  QString subject;
  QString senderName; // may be empty
  QString senderAddress;
  QStringList recipients;
  QDateTime date;
  // Written after the standard header lines, in this order.
  QList<std::pair<QByteArray, QByteArray>> extraHeaders;
  QString body;
  QList<MailAttachment> attachments;
};

// The message as it goes over SMTP: UTF-8 throughout, names and subject as
// RFC 2047 encoded words, attachment names both as RFC 2047 words and RFC 2231
// parameters (older and newer mail programs each read one of them), contents
// in base64, lines ended by CRLF and none longer than 78 characters.
QByteArray composeMail(const OutgoingMail& mail);

// The pieces, for the tests.
// A header text as folded RFC 2047 "B" words (a plain ASCII text stays as it is).
QByteArray encodedHeaderText(const QString& text, int firstLineUsed);
// "Thu, 05 Mar 2026 14:07:09 +0300"
QByteArray mailDate(const QDateTime& at);

} // namespace vh
