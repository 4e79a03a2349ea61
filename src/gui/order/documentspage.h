#pragma once

#include "core/order/orderdata.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace vh {

class DateMark;
class MoneyField;
class PaymentTermsFields;

// The order's "Документы" page: each side's payment terms and the due date
// they give, and the paper trail: our invoice and the originals sent on to
// the client; the carrier's invoice, scans and originals, and the carrier's
// own documents (`WorkerDocuments`), added from the line above the table.
class DocumentsPage final : public QWidget {
  Q_OBJECT

public:
  explicit DocumentsPage(QWidget* parent = nullptr);

  // Where the page reads the order's unloading (its end) for the due dates.
  void setUnloading(std::function<QDateTime()> unloading) { m_unloading = std::move(unloading); }

  void fill(const OrderRecord& order);
  void collect(OrderRecord& order) const;
  // The side's terms, as when its party is chosen.
  void setTerms(PaymentSide side, const PaymentTerms& terms);
  // The due dates afresh.
  void showDueDates();

  QList<CarrierDocument> carrierDocuments() const { return m_documents; }
  void setCarrierDocuments(const QList<CarrierDocument>& documents);

  // What the due date's line says ("15.01.2027", or why there is none yet).
  static QString dueText(const QDateTime& due, PaymentSide side, TermEvent event);

protected:
  void showEvent(QShowEvent* event) override;

private:
  QWidget* makeDocumentsBox();
  void addDocument();
  void removeDocument();
  void showDocuments();

  PaymentTermsFields* m_clientTerms = nullptr;
  PaymentTermsFields* m_carrierTerms = nullptr;
  DateMark* m_clientInvoice = nullptr;
  DateMark* m_originalsSent = nullptr;
  DateMark* m_originalsDelivered = nullptr;
  DateMark* m_carrierInvoice = nullptr;
  DateMark* m_scans = nullptr;
  DateMark* m_originalsReceived = nullptr;
  QLabel* m_clientDue = nullptr;
  QLabel* m_carrierDue = nullptr;
  std::function<QDateTime()> m_unloading;
  QComboBox* m_kind = nullptr;
  QLineEdit* m_number = nullptr;
  QDateEdit* m_date = nullptr;
  MoneyField* m_amount = nullptr;
  QComboBox* m_vat = nullptr;
  QPushButton* m_add = nullptr;
  QPushButton* m_remove = nullptr;
  QTableWidget* m_table = nullptr;
  QList<CarrierDocument> m_documents;
};

} // namespace vh
