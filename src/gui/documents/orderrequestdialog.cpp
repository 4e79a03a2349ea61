#include "gui/documents/orderrequestdialog.h"

#include "core/common/clock.h"
#include "core/documents/documentfile.h"
#include "core/documents/documentsettingsrepository.h"
#include "core/documents/orderrequest.h"
#include "core/mail/requestmail.h"
#include "core/order/orderrepository.h"
#include "gui/app/appcontext.h"
#include "gui/common/backgroundjob.h"
#include "gui/common/comboutil.h"
#include "gui/common/messages.h"
#include "gui/documents/documentjob.h"
#include "gui/documents/documentwindow.h"
#include "gui/documents/maildialog.h"

#include "ui_orderrequestdialog.h"

#include <QDir>
#include <QProgressDialog>

namespace vh {

OrderRequestDialog::OrderRequestDialog(AppContext& context, QWidget* parent) :
    QDialog(parent), m_ui(std::make_unique<Ui::OrderRequestDialog>()), m_context(context),
    m_sending(new BackgroundJob(this)) {
  m_ui->setupUi(this);
  setObjectName(QStringLiteral("TOrderToWordForm"));
  setUpDocumentWindow(this);
  connect(m_ui->ReportBtn, &QPushButton::clicked, this, &OrderRequestDialog::reportBtnClick);
  connect(m_ui->SendToMailBtn, &QPushButton::clicked, this, &OrderRequestDialog::sendToMailBtnClick);
  connect(m_ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

OrderRequestDialog::~OrderRequestDialog() = default;

bool OrderRequestDialog::prepare(qint64 orderId) {
  m_orderId = orderId;
  if (!showFirms(parentWidget(), m_ui->Company, m_context))
    return false;
  const auto penalties = DocumentSettingsRepository(m_context.db()).values(kPenaltyKeys);
  if (!penalties) {
    msg::failure(parentWidget(), penalties.error());
    return false;
  }
  QLineEdit* const boxes[] = {m_ui->DELAY, m_ui->EXPIRATION, m_ui->DOWNTIME};
  for (int i = 0; i < 3; ++i) {
    boxes[i]->setText(penalties->value(kPenaltyKeys[i]));
    // A long text shows its beginning.
    boxes[i]->setCursorPosition(0);
  }
  m_ui->ReportBtn->setFocus();
  return true;
}

std::optional<QString> OrderRequestDialog::buildRequest() {
  const Penalties penalties{m_ui->DELAY->text(), m_ui->EXPIRATION->text(), m_ui->DOWNTIME->text()};
  // The texts are kept also when the request cannot be made.
  const Result<void> stored = DocumentSettingsRepository(m_context.db())
                                  .store({{kPenaltyKeys[0], penalties.delay},
                                          {kPenaltyKeys[1], penalties.expiration},
                                          {kPenaltyKeys[2], penalties.downtime}});
  if (!stored) {
    msg::failure(this, stored.error());
    return std::nullopt;
  }
  const auto order = OrderRequestRepository(m_context.db()).load(m_orderId, selectedComboText(m_ui->Company));
  if (!order) {
    msg::failure(this, order.error());
    return std::nullopt;
  }
  if (!order->has_value()) {
    msg::warning(this, OrderRepository::notFoundText(m_orderId));
    return std::nullopt;
  }
  const Placeholders values = requestPlaceholders(**order, penalties);
  const QString templatePath = QDir(m_context.config().programFolder()).filePath(kRequestTemplateName);
  const Result<QString> saved = runDocumentJob(
      this, QStringLiteral("Формирование заявки…"), m_context.config().documentsFolder(), requestFileName(m_orderId),
      [templatePath, values] { return buildOrderRequest(templatePath, values); });
  if (!saved) {
    msg::error(this, saved.error().text);
    return std::nullopt;
  }
  m_lastDocument = *saved;
  return m_lastDocument;
}

void OrderRequestDialog::reportBtnClick() {
  const std::optional<QString> path = buildRequest();
  if (!path)
    return;
  deliverDocument(this, m_context, *path, QStringLiteral("Выгрузка заявки № %1").arg(m_orderId));
  accept();
}

void OrderRequestDialog::sendToMailBtnClick() {
  if (!m_mail)
    m_mail = new MailDialog(m_context, this);
  if (!m_mail->prepare(m_orderId) || m_mail->exec() != QDialog::Accepted)
    return;
  const std::optional<QString> path = buildRequest();
  if (!path)
    return;
  const MailAccount& account = m_mail->account();
  const QString recipients = m_mail->recipientsText();
  const RequestMail request{
      m_orderId, selectedComboText(m_ui->Company), account.senderAddress, account.recipients, *path, Clock::now()};

  // The window keeps painting and can be moved; the only thing to press is "Прервать".
  auto* progress = new QProgressDialog(QStringLiteral("Отправка заявки № %1 на %2…").arg(m_orderId).arg(recipients),
                                       QStringLiteral("Прервать"), 0, 0, this);
  progress->setObjectName(QStringLiteral("MailProgress"));
  progress->setWindowTitle(QStringLiteral("Отправить на E-mail"));
  progress->setWindowModality(Qt::WindowModal);
  progress->setAutoClose(false);
  progress->setAutoReset(false);
  progress->setMinimumDuration(0);
  connect(progress, &QProgressDialog::canceled, m_sending, &BackgroundJob::cancel);
  connect(m_sending, &BackgroundJob::busyChanged, progress, [progress](bool busy) {
    if (busy)
      return;
    progress->hide();
    progress->deleteLater();
  });
  m_sending->start(
      [server = account.server, request](std::stop_token stop) { return sendRequestMail(server, request, stop); },
      [this, recipients](const Result<void>& sent) {
        if (!sent) {
          msg::error(this, sent.error().text);
          return;
        }
        // The mail is gone: a journal that cannot be written is told, and the window closes all the same.
        const Result<void> recorded = m_context.journal().write(requestMailAction(m_orderId, recipients));
        if (!recorded)
          msg::failure(this, recorded.error());
        accept();
      });
  progress->show();
}

} // namespace vh
