#pragma once

#include <QObject>

class QAction;
class QMenu;

namespace vh {

class AppContext;
class CommandHost;
class DirectoryWindow;
class InvoiceDialog;
class OrderRequestDialog;

// The register's documents: the order request and the invoice of the
// selected order, and the summary report of the selected rows. The windows
// are created once, on first use, and reused.
class DocumentCommands final : public QObject {
  Q_OBJECT

public:
  explicit DocumentCommands(CommandHost& host);

  void makeOrderRequest();
  void makeInvoice();
  void makeSummaryReport();
  // The act of services of the selected order; issued again, it is
  // reprinted under its number or corrected under a new one.
  void makeAct();
  // Enables the closing documents the firm of the selected order issues.
  void updateClosingCommands();

  OrderRequestDialog& requestWindow();
  InvoiceDialog& invoiceWindow();

private:
  friend void addDocumentCommands(CommandHost& host, QMenu* reports);

  CommandHost& m_host;
  AppContext& m_context;
  // Children of the main window, which deletes them.
  OrderRequestDialog* m_request = nullptr;
  InvoiceDialog* m_invoice = nullptr;
  QAction* m_act = nullptr;
};

// "Заявка", "Счет", "Акт" and "Сводный отчет по выделенным заказам" in the menu "Отчеты".
void addDocumentCommands(CommandHost& host, QMenu* reports);

// The client directory's "Экспорт в Word": every client of the window's
// list, with contacts and contact persons, saved as "Клиенты_{date}.docx"
// and opened.
void exportClientList(DirectoryWindow& window);

} // namespace vh
