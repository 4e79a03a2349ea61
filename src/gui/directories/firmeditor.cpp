#include "gui/directories/firmeditor.h"

#include "gui/app/appcontext.h"
#include "gui/directories/directories.h"
#include "gui/directories/editoropening.h"
#include "gui/directories/namedlistactions.h"
#include "gui/directories/requisitespart.h"

#include "ui_firmeditor.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>

namespace vh {

FirmEditor::FirmEditor(AppContext& context, QWidget* parent) :
    EntryEditor(context, parent), m_ui(std::make_unique<Ui::FirmEditor>()) {
  m_ui->setupUi(this);
  setObjectName(QStringLiteral("TFirmEditForm"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  m_requisites = RequisitesPart::insertInto(this, m_ui->BankDetails);
  QWidget* settings = buildDocumentSettings();
  auto* box = qobject_cast<QBoxLayout*>(layout());
  box->insertWidget(box->count() - 1, settings);
  setTabOrder(m_requisites->lastField(), m_vatPayer);
  setTabOrder(m_closingDocuments, m_ui->OKBtn);
  finishSetup(m_ui->FirmName);
}

QWidget* FirmEditor::buildDocumentSettings() {
  auto* group = new QGroupBox(QStringLiteral("Закрывающие документы"), this);
  auto* columns = new QHBoxLayout(group);
  auto* left = new QFormLayout;
  auto* right = new QFormLayout;
  columns->addLayout(left, 1);
  columns->addLayout(right, 1);
  const auto line = [this](const QString& name, int maxLength = 255) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    return edit;
  };
  m_vatPayer = new QCheckBox(QStringLiteral("Плательщик НДС"), this);
  m_vatPayer->setObjectName(QStringLiteral("VatPayer"));
  m_vatRate = new QSpinBox(this);
  m_vatRate->setObjectName(QStringLiteral("VatRate"));
  m_vatRate->setRange(0, 100);
  m_vatRate->setSuffix(QStringLiteral("%"));
  m_vatRate->setToolTip(QStringLiteral("Ставка НДС международной перевозки и экспедирования при ней (обычно 0%)"));
  m_closingDocuments = new QComboBox(this);
  m_closingDocuments->setObjectName(QStringLiteral("ClosingDocuments"));
  m_closingDocuments->addItems({QStringLiteral("Акт и счет-фактура"), QStringLiteral("УПД")});
  m_prefix = line(QStringLiteral("NumberPrefix"), 20);
  m_director = line(QStringLiteral("Director"));
  m_directorPosition = line(QStringLiteral("DirectorPosition"));
  m_accountant = line(QStringLiteral("Accountant"));
  m_accountantPosition = line(QStringLiteral("AccountantPosition"));
  left->addRow(m_vatPayer);
  left->addRow(QStringLiteral("НДС международных услуг:"), m_vatRate);
  left->addRow(QStringLiteral("Документы:"), m_closingDocuments);
  left->addRow(QStringLiteral("Префикс номеров:"), m_prefix);
  right->addRow(QStringLiteral("Руководитель:"), m_director);
  right->addRow(QStringLiteral("Должность:"), m_directorPosition);
  right->addRow(QStringLiteral("Главный бухгалтер:"), m_accountant);
  right->addRow(QStringLiteral("Должность:"), m_accountantPosition);
  // The rate of international services applies to a VAT payer only.
  m_vatRate->setEnabled(false);
  connect(m_vatPayer, &QCheckBox::toggled, m_vatRate, &QWidget::setEnabled);
  QWidget* previous = m_vatPayer;
  for (QWidget* w : std::initializer_list<QWidget*>{m_vatRate, m_closingDocuments, m_prefix, m_director,
                                                    m_directorPosition, m_accountant, m_accountantPosition}) {
    setTabOrder(previous, w);
    previous = w;
  }
  const Firm defaults;
  m_directorPosition->setText(defaults.directorPosition);
  m_accountantPosition->setText(defaults.accountantPosition);
  return group;
}

FirmEditor::~FirmEditor() = default;

bool FirmEditor::load(const QString& name) {
  const auto firm = FirmRepository(m_context.db()).byName(name);
  if (!succeeded(firm) || !*firm)
    return false;
  m_stored = **firm;
  m_ui->FirmName->setText(m_stored.name);
  m_ui->Phones->setText(m_stored.phones);
  m_ui->BankDetails->setPlainText(m_stored.bankDetails);
  m_vatPayer->setChecked(m_stored.vatPayer);
  m_vatRate->setValue(m_stored.internationalVatRate);
  m_director->setText(m_stored.director);
  m_directorPosition->setText(m_stored.directorPosition);
  m_accountant->setText(m_stored.accountant);
  m_accountantPosition->setText(m_stored.accountantPosition);
  m_prefix->setText(m_stored.numberPrefix);
  m_closingDocuments->setCurrentIndex(int(m_stored.closingDocuments));
  const auto requisites = RequisitesRepository(m_context.db(), RequisitesRepository::Party::Firm).read(m_stored.id);
  if (succeeded(requisites))
    m_requisites->setRequisites(*requisites);
  return true;
}

QString FirmEditor::storedName() const {
  return result() == QDialog::Accepted ? m_ui->FirmName->text() : QString();
}

bool FirmEditor::save() {
  if (!requireFilled({m_ui->FirmName}, QStringLiteral("Не задано наименование фирмы.")) || !m_requisites->acceptable())
    return false;
  Firm firm = m_stored;
  firm.name = m_ui->FirmName->text();
  firm.phones = m_ui->Phones->text();
  firm.bankDetails = m_ui->BankDetails->toPlainText();
  firm.vatPayer = m_vatPayer->isChecked();
  firm.internationalVatRate = m_vatRate->value();
  firm.director = m_director->text().trimmed();
  firm.directorPosition = m_directorPosition->text().trimmed();
  firm.accountant = m_accountant->text().trimmed();
  firm.accountantPosition = m_accountantPosition->text().trimmed();
  firm.numberPrefix = m_prefix->text().trimmed();
  firm.closingDocuments = ClosingDocuments(m_closingDocuments->currentIndex());
  FirmRepository firms(m_context.db());
  return succeeded(RequisitesRepository(m_context.db(), RequisitesRepository::Party::Firm)
                       .saveWith(m_requisites->requisites(), [&]() -> Result<qint64> {
                         if (mode() == Mode::Create)
                           return firms.create(firm, m_context.journal());
                         if (auto updated = firms.update(firm, m_stored.name, m_context.journal()); !updated)
                           return updated.error();
                         return firm.id;
                       }));
}

namespace {
void makeDefault(DirectoryWindow& window, const QString& name) {
  const auto marked = FirmRepository(window.context().db()).setDefault(name);
  if (!marked) {
    msg::failure(&window, marked.error());
    return;
  }
  msg::plain(&window, QStringLiteral("Фирма %1 установлена по умолчанию.").arg(name));
  if (auto* list = window.findChild<QListWidget*>(window.description().listName))
    list->setFocus();
}
} // namespace

DirectoryDescription firmsDirectory() {
  DirectoryDescription d;
  d.windowClass = QStringLiteral("TFirmManagerForm");
  d.caption = QStringLiteral("Фирмы и реквизиты");
  d.listName = QStringLiteral("FirmList");
  d.listLabel = QStringLiteral("Наименования фирм:");
  d.countLabel = QStringLiteral("Всего фирм: ");
  d.table = firmsTable();
  d.createButton = {QStringLiteral("AddBtn"), QStringLiteral("Добавить...")};
  d.deleteButton.name = QStringLiteral("DelBtn");
  d.closeButton.name = QStringLiteral("CancelBtn");
  useEntryEditor<FirmEditor>(
      d, {QStringLiteral("Добавление фирмы"), QStringLiteral("Добавить"), QStringLiteral("Редактирование фирмы")});
  useConfirmedDelete(d, {QStringLiteral("Вы действительно хотите удалить фирму?"), QStringLiteral("Удаление")});
  d.extras.append({{QStringLiteral("ToDefaultBtn"), QStringLiteral("По умолчанию")}, &makeDefault});
  return d;
}

} // namespace vh
