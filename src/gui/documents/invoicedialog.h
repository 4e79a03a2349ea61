#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class InvoiceDialog;
}

namespace vh {

class AppContext;

// "Счет по заказу": the invoice to the client of one order. The user picks
// the firm, the invoice number, the VAT rate and the signatories, which are
// remembered for the next invoice; the invoice is saved as
// "Счет_{number}_заказ_{ID}.xlsx" and opened. The number is taken when the
// invoice is issued: one that another user took meanwhile gives way to the
// next free one, and the window says so.
class InvoiceDialog final : public QDialog {
  Q_OBJECT

public:
  explicit InvoiceDialog(AppContext& context, QWidget* parent = nullptr);
  ~InvoiceDialog() override;

  // Fills the window for the order: the firms with the default one chosen,
  // the next invoice number, the VAT rate and the signatories. False when
  // they cannot be read (the user was told).
  bool prepare(qint64 orderId);

  void makeInvoice();

private:
  std::unique_ptr<Ui::InvoiceDialog> m_ui;
  AppContext& m_context;
  qint64 m_orderId = 0;
  int m_lastIssued = 0; // when the number was proposed
};

} // namespace vh
