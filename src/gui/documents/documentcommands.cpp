#include "gui/documents/documentcommands.h"

#include "core/common/clock.h"
#include "core/documents/clientlist.h"
#include "core/documents/closingdocument.h"
#include "core/documents/documentfile.h"
#include "core/documents/documentregister.h"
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

void DocumentCommands::updateClosingCommands() {
  bool act = true;
  if (const std::optional<qint64> id = m_host.selectedOrder()) {
    ClosingDocumentRepository closing(m_context.db());
    if (const auto firmId = closing.firmOfOrder(*id); firmId && *firmId != 0) {
      if (const auto firm = closing.firm(*firmId); firm && firm->has_value())
        act = (*firm)->closingDocuments == ClosingDocuments::ActAndVatInvoice;
    }
  }
  if (m_act)
    m_act->setEnabled(act);
}

void DocumentCommands::makeAct() {
  QWidget* window = m_host.window();
  const std::optional<qint64> id = orderForDocument(window, m_host.selectedOrder());
  if (!id)
    return;
  ClosingDocumentRepository closing(m_context.db());
  const auto firmId = closing.firmOfOrder(*id);
  if (!firmId) {
    msg::failure(window, firmId.error());
    return;
  }
  if (*firmId == 0) {
    msg::warning(window, QStringLiteral("Не выбрана фирма, от которой выдаются документы: отметьте фирму по "
                                        "умолчанию в справочнике «Фирмы и реквизиты»."));
    return;
  }
  const auto firm = closing.firm(*firmId);
  if (!firm || !firm->has_value()) {
    msg::failure(window, firm ? Error(QStringLiteral("Фирма не найдена.")) : firm.error());
    return;
  }
  if ((*firm)->closingDocuments != ClosingDocuments::ActAndVatInvoice) {
    msg::information(window, QStringLiteral("Фирма %1 оформляет закрывающие документы в виде УПД.").arg((*firm)->name));
    return;
  }
  DocumentRegister documents(m_context.db());
  const auto existing = documents.current(*id, DocumentKind::Act);
  if (!existing) {
    msg::failure(window, existing.error());
    return;
  }
  bool reprint = false;
  if (existing->has_value()) {
    const IssuedDocument& issued = **existing;
    const auto answer = MessageBoxes::instance().show(
        window, {QMessageBox::Question, QStringLiteral("Акт"),
                 QStringLiteral("По заказу № %1 уже выдан акт № %2 от %3.\n\n«Да» — напечатать его повторно под тем "
                                "же номером, «Нет» — выдать исправленный акт под новым номером.")
                     .arg(*id)
                     .arg(issued.numberText, issued.date.toString(QStringLiteral("dd.MM.yyyy"))),
                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes});
    if (answer == QMessageBox::Cancel)
      return;
    reprint = answer == QMessageBox::Yes;
  }
  const QDate date = reprint ? (*existing)->date : Clock::today();
  auto loaded = closing.load(*id, *firmId, date);
  if (!loaded || !loaded->has_value()) {
    if (!loaded)
      msg::failure(window, loaded.error());
    else
      msg::warning(window, QStringLiteral("Заказ № %1 не найден: возможно, его удалили.").arg(*id));
    return;
  }
  const ClosingData data = **loaded;
  const Result<QString> words = invoiceAmountInWords(data.order, m_context.config().programFolder());
  if (!words) {
    msg::error(window, words.error().text);
    return;
  }
  const QString folder = m_context.config().documentsFolder();
  const auto write = [&](const IssuedDocument& document) -> Result<QString> {
    ClosingData numbered = data;
    numbered.number = document.numberText;
    const Result<QByteArray> bytes = writeAct(numbered, *words);
    return bytes ? saveDocument(folder, actFileName(document.numberText, *id), *bytes) : Result<QString>(bytes.error());
  };
  const InvoiceTotals totals = closingTotals(data);
  const Result<IssuedDocument> issued = reprint
                                            ? documents.reprint(**existing, m_context.journal(), write)
                                            : documents.issue({DocumentKind::Act, *firmId, *id, date, totals.total,
                                                               totals.vat, existing->has_value() ? (*existing)->id : 0},
                                                              m_context.journal(), write);
  if (!issued) {
    msg::failure(window, issued.error());
    return;
  }
  openDocument(window, issued->file);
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
  commands->m_act = host.addCommand(reports, "ActBtn", QStringLiteral("Акт"), QStringLiteral("invoice"));
  commands->m_act->setToolTip(QStringLiteral("Акт об оказании услуг по заказу"));
  QObject::connect(commands->m_act, &QAction::triggered, commands, &DocumentCommands::makeAct);
  QObject::connect(reports, &QMenu::aboutToShow, commands, &DocumentCommands::updateClosingCommands);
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
