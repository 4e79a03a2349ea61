#include "gui/order/documentspage.h"

#include "core/common/clock.h"
#include "gui/common/datefields.h"
#include "gui/common/datemark.h"
#include "gui/common/messages.h"
#include "gui/common/moneyfield.h"
#include "gui/common/paymenttermsfields.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vh {

namespace {

QLabel* dueLabel(const QString& name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  return label;
}

// The VAT rates a document may carry, in the order the list offers them.
const QList<int> kVatRates = {20, 10, 7, 5, 0, kNoVat};

QString vatText(int rate) {
  return rate == kNoVat ? QStringLiteral("Без НДС") : QStringLiteral("НДС %1%").arg(rate);
}

} // namespace

DocumentsPage::DocumentsPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("DocumentsSheet"));
  const auto side = [this](const QString& title, const QString& name) {
    auto* box = new QGroupBox(title, this);
    box->setObjectName(name);
    auto* form = new QFormLayout(box);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return std::pair(box, form);
  };
  auto [client, clientForm] = side(QStringLiteral("Клиент"), QStringLiteral("ClientDocumentsGroup"));
  m_clientTerms = new PaymentTermsFields(QStringLiteral("Client"), client);
  clientForm->addRow(QStringLiteral("Условия оплаты:"), m_clientTerms);
  m_clientInvoice = new DateMark(QStringLiteral("ClientInvoiceDate"), QStringLiteral("Счет выставлен"), client);
  m_originalsSent =
      new DateMark(QStringLiteral("OriginalsSent"), QStringLiteral("Оригиналы отправлены клиенту"), client);
  m_originalsDelivered =
      new DateMark(QStringLiteral("OriginalsDelivered"), QStringLiteral("Оригиналы доставлены клиенту"), client);
  for (DateMark* mark : {m_clientInvoice, m_originalsSent, m_originalsDelivered})
    clientForm->addRow(mark);
  m_clientDue = dueLabel(QStringLiteral("ClientDueDate"), client);
  clientForm->addRow(QStringLiteral("Срок оплаты:"), m_clientDue);

  auto [carrier, carrierForm] = side(QStringLiteral("Исполнитель"), QStringLiteral("WorkerDocumentsGroup"));
  m_carrierTerms = new PaymentTermsFields(QStringLiteral("Worker"), carrier);
  carrierForm->addRow(QStringLiteral("Условия оплаты:"), m_carrierTerms);
  m_carrierInvoice = new DateMark(QStringLiteral("WorkerInvoiceDate"), QStringLiteral("Счет получен"), carrier);
  m_scans = new DateMark(QStringLiteral("ScansReceived"), QStringLiteral("Сканы документов получены"), carrier);
  m_originalsReceived =
      new DateMark(QStringLiteral("OriginalsReceived"), QStringLiteral("Оригиналы получены"), carrier);
  for (DateMark* mark : {m_carrierInvoice, m_scans, m_originalsReceived})
    carrierForm->addRow(mark);
  m_carrierDue = dueLabel(QStringLiteral("WorkerDueDate"), carrier);
  carrierForm->addRow(QStringLiteral("Срок оплаты:"), m_carrierDue);

  auto* columns = new QHBoxLayout;
  columns->addWidget(client, 1);
  columns->addWidget(carrier, 1);
  auto* page = new QVBoxLayout(this);
  page->addLayout(columns);
  page->addWidget(makeDocumentsBox(), 1);

  for (PaymentTermsFields* terms : {m_clientTerms, m_carrierTerms})
    connect(terms, &PaymentTermsFields::changed, this, &DocumentsPage::showDueDates);
  for (DateMark* mark :
       {m_clientInvoice, m_originalsSent, m_originalsDelivered, m_carrierInvoice, m_scans, m_originalsReceived})
    connect(mark, &DateMark::changed, this, &DocumentsPage::showDueDates);
}

QWidget* DocumentsPage::makeDocumentsBox() {
  auto* box = new QGroupBox(QStringLiteral("Документы исполнителя"), this);
  box->setObjectName(QStringLiteral("WorkerDocumentsBox"));
  m_kind = new QComboBox(box);
  m_kind->setObjectName(QStringLiteral("WorkerDocumentKind"));
  m_kind->setEditable(true);
  m_kind->addItems(kCarrierDocumentKinds);
  m_kind->setAccessibleName(QStringLiteral("Вид документа"));
  m_number = new QLineEdit(box);
  m_number->setObjectName(QStringLiteral("WorkerDocumentNumber"));
  m_number->setPlaceholderText(QStringLiteral("Номер"));
  m_number->setAccessibleName(QStringLiteral("Номер документа"));
  m_date = new TypedField<QDateEdit>(box);
  m_date->setObjectName(QStringLiteral("WorkerDocumentDate"));
  m_date->setCalendarPopup(true);
  m_date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  m_date->setDate(Clock::today());
  m_date->setAccessibleName(QStringLiteral("Дата документа"));
  m_amount = new MoneyField(box);
  m_amount->setObjectName(QStringLiteral("WorkerDocumentAmount"));
  m_amount->setRange(0, 1e12);
  m_amount->setAccessibleName(QStringLiteral("Сумма документа"));
  m_vat = new QComboBox(box);
  m_vat->setObjectName(QStringLiteral("WorkerDocumentVat"));
  for (const int rate : kVatRates)
    m_vat->addItem(vatText(rate), rate);
  m_add = new QPushButton(QStringLiteral("Добавить"), box);
  m_add->setObjectName(QStringLiteral("AddWorkerDocumentBtn"));
  m_remove = new QPushButton(QStringLiteral("Удалить"), box);
  m_remove->setObjectName(QStringLiteral("DeleteWorkerDocumentBtn"));
  m_table = new QTableWidget(0, 5, box);
  m_table->setObjectName(QStringLiteral("WorkerDocuments"));
  m_table->setHorizontalHeaderLabels({QStringLiteral("Вид"), QStringLiteral("Номер"), QStringLiteral("Дата"),
                                      QStringLiteral("Сумма"), QStringLiteral("НДС")});
  m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_table->setSelectionMode(QAbstractItemView::SingleSelection);
  m_table->verticalHeader()->hide();
  m_table->horizontalHeader()->setStretchLastSection(true);
  m_table->setMinimumHeight(fontMetrics().lineSpacing() * 6);

  auto* entry = new QHBoxLayout;
  entry->addWidget(m_kind, 2);
  entry->addWidget(m_number, 2);
  entry->addWidget(m_date, 1);
  entry->addWidget(m_amount, 2);
  entry->addWidget(m_vat, 1);
  entry->addWidget(m_add);
  entry->addWidget(m_remove);
  auto* layout = new QVBoxLayout(box);
  layout->addLayout(entry);
  layout->addWidget(m_table, 1);
  connect(m_add, &QPushButton::clicked, this, &DocumentsPage::addDocument);
  connect(m_remove, &QPushButton::clicked, this, &DocumentsPage::removeDocument);
  return box;
}

void DocumentsPage::setCarrierDocuments(const QList<CarrierDocument>& documents) {
  m_documents = documents;
  showDocuments();
}

void DocumentsPage::addDocument() {
  CarrierDocument d;
  d.kind = m_kind->currentText().trimmed();
  d.number = m_number->text().trimmed();
  d.date = m_date->date();
  d.amount = m_amount->amount();
  d.vatRate = m_vat->currentData().toInt();
  if (d.kind.isEmpty() || d.number.isEmpty()) {
    msg::warning(this, QStringLiteral("Укажите вид и номер документа исполнителя."));
    (d.kind.isEmpty() ? static_cast<QWidget*>(m_kind) : m_number)->setFocus();
    return;
  }
  m_documents.append(d);
  showDocuments();
  m_table->selectRow(int(m_documents.size()) - 1);
  m_number->clear();
  m_amount->setAmount(Money());
  m_number->setFocus();
}

void DocumentsPage::removeDocument() {
  const int row = m_table->currentRow();
  if (row < 0 || row >= m_documents.size())
    return;
  m_documents.removeAt(row);
  showDocuments();
}

void DocumentsPage::showDocuments() {
  m_table->setRowCount(int(m_documents.size()));
  for (int row = 0; row < m_documents.size(); ++row) {
    const CarrierDocument& d = m_documents.at(row);
    const QStringList cells = {d.kind, d.number,
                               d.date.isValid() ? d.date.toString(QStringLiteral("dd.MM.yyyy")) : QString(),
                               d.amount.toString(), vatText(d.vatRate)};
    for (int column = 0; column < cells.size(); ++column) {
      auto* item = new QTableWidgetItem(cells.at(column));
      if (column == 3)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      m_table->setItem(row, column, item);
    }
  }
  m_table->resizeColumnsToContents();
  m_remove->setEnabled(!m_documents.isEmpty());
}

void DocumentsPage::fill(const OrderRecord& order) {
  m_clientTerms->setTerms(termsOf(order, PaymentSide::Client));
  m_carrierTerms->setTerms(termsOf(order, PaymentSide::Carrier));
  m_clientInvoice->setDate(order.clientInvoiceDate);
  m_originalsSent->setDate(order.originalsSent);
  m_originalsDelivered->setDate(order.originalsDelivered);
  m_carrierInvoice->setDate(order.carrierInvoiceDate);
  m_scans->setDate(order.scansReceived);
  m_originalsReceived->setDate(order.originalsReceived);
  showDueDates();
}

void DocumentsPage::collect(OrderRecord& order) const {
  vh::setTerms(order, PaymentSide::Client, m_clientTerms->terms());
  vh::setTerms(order, PaymentSide::Carrier, m_carrierTerms->terms());
  order.clientInvoiceDate = m_clientInvoice->date();
  order.originalsSent = m_originalsSent->date();
  order.originalsDelivered = m_originalsDelivered->date();
  order.carrierInvoiceDate = m_carrierInvoice->date();
  order.scansReceived = m_scans->date();
  order.originalsReceived = m_originalsReceived->date();
}

void DocumentsPage::setTerms(PaymentSide side, const PaymentTerms& terms) {
  (side == PaymentSide::Client ? m_clientTerms : m_carrierTerms)->setTerms(terms);
  showDueDates();
}

QString DocumentsPage::dueText(const QDateTime& due, PaymentSide side, TermEvent event) {
  if (due.isValid())
    return due.toString(QStringLiteral("dd.MM.yyyy"));
  switch (event) {
  case TermEvent::Unloading: return QStringLiteral("не определен: нет даты выгрузки");
  case TermEvent::Invoice: return QStringLiteral("не определен: нет даты счета");
  case TermEvent::Originals:
    return side == PaymentSide::Client ? QStringLiteral("не определен: оригиналы не доставлены")
                                       : QStringLiteral("не определен: оригиналы не получены");
  }
  return {};
}

void DocumentsPage::showDueDates() {
  OrderRecord order;
  collect(order);
  if (m_unloading)
    order.end = m_unloading();
  for (const auto& [side, label] :
       {std::pair(PaymentSide::Client, m_clientDue), std::pair(PaymentSide::Carrier, m_carrierDue)})
    label->setText(dueText(dueMomentOf(order, side), side, termsOf(order, side).from));
}

void DocumentsPage::showEvent(QShowEvent* event) {
  // The end may have changed on the first page meanwhile.
  showDueDates();
  QWidget::showEvent(event);
}

} // namespace vh
