#pragma once

#include "core/common/result.h"
#include "core/mail/mailmessage.h"
#include "core/mail/smtpclient.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <stop_token>

namespace vh {

// The order request on its way to the carrier: the saved document attached
// to an otherwise empty message "Заявка № {ID}" from the chosen firm.
struct RequestMail final {
  qint64 orderId = 0;
  QString firm; // the sender's name
  QString senderAddress;
  QStringList recipients;
  QString documentPath;
  QDateTime date;
};

OutgoingMail requestMessage(const RequestMail& request, const QByteArray& document);

// Reads the document, composes the message and sends it; see sendMail.
// Touches neither the database nor a widget, so it may run on any thread.
Result<void> sendRequestMail(const SmtpServer& server, const RequestMail& request, std::stop_token stop = {});

// The journal's words for a request sent: "Отправка заявки № {ID} на {e-mail}".
QString requestMailAction(qint64 orderId, const QString& recipients);

} // namespace vh
