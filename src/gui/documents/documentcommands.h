#pragma once

#include <QObject>

class QMenu;

namespace vh {

class AppContext;
class DirectoryWindow;
class InvoiceDialog;
class OrderRequestDialog;
class RegisterWindow;

// The register's documents: the order request and the invoice of the
// selected order, and the summary report of the selected rows. The windows
// are created once, on first use, and reused.
class DocumentCommands final : public QObject {
  Q_OBJECT

public:
  DocumentCommands(RegisterWindow& main, AppContext& context);

  void wordReportBtnClick();
  void totalPriceBtnClick();
  void excelReportBtnClick();

  OrderRequestDialog& requestWindow();
  InvoiceDialog& invoiceWindow();

private:
  RegisterWindow& m_main;
  AppContext& m_context;
  // Children of the main window, which deletes them.
  OrderRequestDialog* m_request = nullptr;
  InvoiceDialog* m_invoice = nullptr;
};

// "Заявка", "Счет" and "Сводный отчет по выделенным заказам" in the menu "Отчеты".
void addDocumentCommands(RegisterWindow& main, QMenu* reports);

// The client directory's "Экспорт в Word": every client of the window's
// list, with contacts and contact persons, saved as "Клиенты_{date}.docx"
// and opened.
void exportClientList(DirectoryWindow& window);

} // namespace vh
