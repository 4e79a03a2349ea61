#include "core/mail/requestmail.h"

#include <QFile>
#include <QFileInfo>

namespace vh {

OutgoingMail requestMessage(const RequestMail& request, const QByteArray& document) {
  OutgoingMail mail;
  mail.subject = QStringLiteral("Заявка № %1").arg(request.orderId);
  mail.senderName = request.firm;
  mail.senderAddress = request.senderAddress;
  mail.recipients = request.recipients;
  mail.date = request.date;
  // The lines the request mail has always carried.
  mail.extraHeaders = {
      {"X-Priority", "3"},
      {"X-MSMail-Priority", "Normal"},
      {"X-Mailer", "Microsoft Outlook Express 6.00.2900.2180"},
      {"X-MimeOLE", "Produced By Microsoft MimeOLE V6.00.2900.2180"},
      {"X-Antivirus-Scanner", "Clean mail though you should still use an Antivirus"},
  };
  mail.attachments.append({QFileInfo(request.documentPath).fileName(),
                           QByteArrayLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document"),
                           document});
  return mail;
}

Result<void> sendRequestMail(const SmtpServer& server, const RequestMail& request, std::stop_token stop) {
  QFile file(request.documentPath);
  if (!file.open(QIODevice::ReadOnly))
    return Error{QStringLiteral("Не удалось прочитать заявку %1: %2").arg(request.documentPath, file.errorString())};
  const QByteArray message = composeMail(requestMessage(request, file.readAll()));
  return sendMail(server, request.senderAddress, request.recipients, message, std::move(stop));
}

QString requestMailAction(qint64 orderId, const QString& recipients) {
  return QStringLiteral("Отправка заявки № %1 на %2").arg(orderId).arg(recipients);
}

} // namespace vh
