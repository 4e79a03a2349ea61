#include "gui/documents/documentcommands.h"

#include "core/common/clock.h"
#include "core/documents/clientlist.h"
#include "core/documents/documentfile.h"
#include "core/documents/summaryreport.h"
#include "gui/app/appcontext.h"
#include "gui/app/commandhost.h"
#include "gui/common/messages.h"
#include "gui/directories/directorywindow.h"
#include "gui/documents/documentjob.h"
#include "gui/documents/documentwindow.h"
#include "gui/documents/invoicedialog.h"
#include "gui/documents/orderrequestdialog.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>

namespace vh {

DocumentCommands::DocumentCommands(CommandHost& host) :
    QObject(host.window()), m_host(host), m_context(host.context()) {}

OrderRequestDialog& DocumentCommands::requestWindow() {
  if (!m_request)
    m_request = new OrderRequestDialog(m_context, m_host.window());
  return *m_request;
}

InvoiceDialog& DocumentCommands::invoiceWindow() {
  if (!m_invoice)
    m_invoice = new InvoiceDialog(m_context, m_host.window());
  return *m_invoice;
}

void DocumentCommands::makeOrderRequest() {
  const std::optional<qint64> id = orderForDocument(m_host.window(), m_host.selectedOrder());
  if (id && requestWindow().prepare(*id))
    requestWindow().exec();
}

void DocumentCommands::makeInvoice() {
  const std::optional<qint64> id = orderForDocument(m_host.window(), m_host.selectedOrder());
  if (id && invoiceWindow().prepare(*id))
    invoiceWindow().exec();
}

void DocumentCommands::makeSummaryReport() {
  const QList<qint64> ids = m_host.selectedOrders();
  if (ids.isEmpty())
    return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const auto rows = SummaryRepository(m_context.db()).rows(ids);
  QApplication::restoreOverrideCursor();
  if (!rows) {
    msg::failure(m_host.window(), rows.error());
    return;
  }
  const Result<QString> saved = runDocumentJob(
      m_host.window(), QStringLiteral("Формирование сводного отчета…"), m_context.config().documentsFolder(),
      summaryFileName(Clock::now()), [rows = *rows] { return writeSummary(rows); }, ExistingDocument::Keep);
  if (!saved) {
    msg::error(m_host.window(), saved.error().text);
    return;
  }
  deliverDocument(m_host.window(), m_context, *saved, QStringLiteral("Выгрузка сводной таблицы заказов"));
}

void addDocumentCommands(CommandHost& host, QMenu* reports) {
  auto* commands = new DocumentCommands(host);
  QAction* request = host.addCommand(reports, "WordReportBtn", QStringLiteral("Заявка"), QStringLiteral("request"),
                                     QKeySequence(Qt::CTRL | Qt::Key_F2));
  request->setToolTip(QStringLiteral("Выгрузить заявку"));
  QObject::connect(request, &QAction::triggered, commands, &DocumentCommands::makeOrderRequest);
  QAction* invoice = host.addCommand(reports, "TotalPriceBtn", QStringLiteral("Счет"), QStringLiteral("invoice"),
                                     QKeySequence(Qt::CTRL | Qt::Key_F3));
  invoice->setToolTip(QStringLiteral("Счет по заказу"));
  QObject::connect(invoice, &QAction::triggered, commands, &DocumentCommands::makeInvoice);
  reports->addSeparator();
  QAction* summary = host.addCommand(reports, "ExcelReportBtn", QStringLiteral("Сводный отчет по выделенным заказам"),
                                     QStringLiteral("summary"), QKeySequence(Qt::CTRL | Qt::Key_F4));
  QObject::connect(summary, &QAction::triggered, commands, &DocumentCommands::makeSummaryReport);
}

void exportClientList(DirectoryWindow& window) {
  AppContext& context = window.context();
  const auto clients = ClientListRepository(context.db()).load(window.names());
  if (!clients) {
    msg::failure(&window, clients.error());
    return;
  }
  const QDate today = Clock::today();
  const Result<QString> saved = runDocumentJob(&window, QStringLiteral("Формирование списка клиентов…"),
                                               context.config().documentsFolder(), clientListFileName(today),
                                               [today, clients = *clients] { return writeClientList(today, clients); });
  if (!saved) {
    msg::error(&window, saved.error().text);
    return;
  }
  deliverDocument(&window, context, *saved, QStringLiteral("Выгрузка клиентов"));
}

} // namespace vh
