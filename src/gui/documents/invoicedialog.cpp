#include "gui/documents/invoicedialog.h"

#include "core/common/clock.h"
#include "core/documents/documentfile.h"
#include "core/documents/invoice.h"
#include "core/order/orderrepository.h"
#include "gui/app/appcontext.h"
#include "gui/common/comboutil.h"
#include "gui/common/messages.h"
#include "gui/common/waitwork.h"
#include "gui/documents/documentjob.h"
#include "gui/documents/documentwindow.h"

#include "ui_invoicedialog.h"

#include <optional>

namespace vh {

InvoiceDialog::InvoiceDialog(AppContext& context, QWidget* parent) :
    QDialog(parent), m_ui(std::make_unique<Ui::InvoiceDialog>()), m_context(context) {
  m_ui->setupUi(this);
  setObjectName(QStringLiteral("TActReportForm"));
  setUpDocumentWindow(this);
  connect(m_ui->ReportBtn, &QPushButton::clicked, this, &InvoiceDialog::makeInvoice);
  connect(m_ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

InvoiceDialog::~InvoiceDialog() = default;

bool InvoiceDialog::prepare(qint64 orderId) {
  m_orderId = orderId;
  if (!showFirms(parentWidget(), m_ui->Company, m_context))
    return false;
  const auto proposal = InvoiceRepository(m_context.db()).proposal();
  if (!proposal) {
    msg::failure(parentWidget(), proposal.error());
    return false;
  }
  m_lastIssued = proposal->lastIssued;
  m_ui->Number->setValue(proposal->number);
  m_ui->NDS->setValue(proposal->vatRate);
  m_ui->Director->setText(proposal->director);
  m_ui->Accountant->setText(proposal->accountant);
  m_ui->ReportBtn->setFocus();
  return true;
}

void InvoiceDialog::makeInvoice() {
  InvoiceSettings settings;
  settings.number = m_ui->Number->value();
  settings.vatRate = m_ui->NDS->value();
  settings.director = m_ui->Director->text();
  settings.accountant = m_ui->Accountant->text();
  settings.lastIssued = m_lastIssued;
  InvoiceRepository invoices(m_context.db());
  // Rate and signatories are kept also when the invoice cannot be made.
  const Result<void> remembered = invoices.remember(settings);
  if (!remembered) {
    msg::failure(this, remembered.error());
    return;
  }
  auto loaded = invoices.load(m_orderId, selectedComboText(m_ui->Company));
  if (!loaded) {
    msg::failure(this, loaded.error());
    return;
  }
  if (!loaded->has_value()) {
    msg::warning(this, OrderRepository::notFoundText(m_orderId));
    return;
  }
  InvoiceData invoice = std::move(**loaded);
  invoice.settings = settings;
  invoice.date = Clock::today();
  const Result<QString> words = invoiceAmountInWords(invoice, m_context.config().programFolder());
  if (!words) {
    msg::error(this, words.error().text);
    return;
  }
  // Made for the number asked for off the GUI thread; made again, briefly,
  // only when that number was taken meanwhile.
  std::optional<Result<QByteArray>> built;
  runAndWait(this, QStringLiteral("Формирование счета…"), [&] { built = writeInvoice(invoice, *words); });
  if (!built || !*built) {
    msg::error(this, built ? built->error().text : QStringLiteral("Документ не создан."));
    return;
  }
  const QString folder = m_context.config().documentsFolder();
  const auto issued = invoices.issue(invoice, m_context.journal(), [&](int number) -> Result<QString> {
    if (number == settings.number)
      return saveDocument(folder, invoiceFileName(number, m_orderId), built->value());
    InvoiceData renumbered = invoice;
    renumbered.settings.number = number;
    const Result<QByteArray> again = writeInvoice(renumbered, *words);
    return again ? saveDocument(folder, invoiceFileName(number, m_orderId), *again) : Result<QString>(again.error());
  });
  if (!issued) {
    msg::failure(this, issued.error());
    return;
  }
  if (issued->renumbered)
    msg::information(this, QStringLiteral("Счет № %1 тем временем выставил другой пользователь. Этот счет выставлен "
                                          "под следующим свободным номером: № %2.")
                               .arg(settings.number)
                               .arg(issued->number));
  openDocument(this, issued->path);
  accept();
}

} // namespace vh
