#include "gui/documents/maildialog.h"

#include "core/directories/carrierrepository.h"
#include "core/directories/namedlistrepository.h"
#include "gui/app/appcontext.h"
#include "gui/common/comboutil.h"
#include "gui/common/messages.h"
#include "gui/documents/documentwindow.h"

#include "ui_maildialog.h"

namespace vh {

MailDialog::MailDialog(AppContext& context, QWidget* parent) :
    QDialog(parent), m_ui(std::make_unique<Ui::MailDialog>()), m_context(context) {
  m_ui->setupUi(this);
  setObjectName(QStringLiteral("TSendToMailForm"));
  setUpDocumentWindow(this);
  m_ui->OKBtn->setEnabled(false);
  connect(m_ui->OKBtn, &QPushButton::clicked, this, &MailDialog::okBtnClick);
  connect(m_ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_ui->WorkerName, &QComboBox::activated, this, &MailDialog::workerNameChange);
  // A typed address is nobody's from the list.
  connect(m_ui->EMAIL, &QLineEdit::textEdited, this, [this] { m_ui->WorkerName->setCurrentIndex(-1); });
  // Without a recipient there is nothing to send.
  connect(m_ui->EMAIL, &QLineEdit::textChanged, this,
          [this](const QString& text) { m_ui->OKBtn->setEnabled(!text.trimmed().isEmpty()); });
}

MailDialog::~MailDialog() = default;

bool MailDialog::prepare(qint64 orderId) {
  m_account.reset();
  const auto carriers = NamedListRepository(m_context.db(), CarrierRepository::table()).names();
  if (!carriers) {
    msg::failure(parentWidget(), carriers.error());
    return false;
  }
  const auto own = CarrierRepository(m_context.db()).ofOrder(orderId);
  if (!own) {
    msg::failure(parentWidget(), own.error());
    return false;
  }
  const auto settings = MailSettingsRepository(m_context.db()).load();
  if (!settings) {
    msg::failure(parentWidget(), settings.error());
    return false;
  }
  setComboItems(m_ui->WorkerName, *carriers, true);
  // This order's carrier: an address left from another order would send
  // this request to someone else with one press of Enter.
  if (own->has_value())
    selectComboText(m_ui->WorkerName, (*own)->name);
  m_ui->EMAIL->setText(own->has_value() ? (*own)->email.trimmed() : QString());
  m_ui->SMTP->setText(settings->host);
  m_ui->Port->setText(settings->port);
  m_ui->Login->setText(settings->login);
  m_ui->Password->setText(settings->password);
  m_ui->Sender->setText(settings->sender);
  m_ui->AllowUnencrypted->setChecked(settings->allowUnencrypted);
  m_ui->Pages->setCurrentWidget(m_ui->ToPage);
  // Ready to send to the carrier's address; else its address or a carrier is asked for.
  if (m_ui->OKBtn->isEnabled())
    m_ui->OKBtn->setFocus();
  else if (own->has_value())
    m_ui->EMAIL->setFocus();
  else
    m_ui->WorkerName->setFocus();
  return true;
}

QString MailDialog::recipientsText() const {
  return m_ui->EMAIL->text().trimmed();
}

MailSettings MailDialog::typedSettings() const {
  return {m_ui->SMTP->text().trimmed(), m_ui->Port->text().trimmed(),   m_ui->Login->text().trimmed(),
          m_ui->Password->text(),       m_ui->Sender->text().trimmed(), m_ui->AllowUnencrypted->isChecked()};
}

void MailDialog::workerNameChange(int index) {
  if (index < 0)
    return;
  const auto carrier = CarrierRepository(m_context.db()).find(m_ui->WorkerName->itemText(index));
  if (!carrier) {
    msg::failure(this, carrier.error());
    return;
  }
  m_ui->EMAIL->setText(carrier->has_value() ? (*carrier)->email.trimmed() : QString());
  m_ui->OKBtn->setFocus();
}

void MailDialog::showMistake(const MailMistake& mistake) {
  msg::warning(this, mistake.text);
  QLineEdit* box = nullptr;
  switch (mistake.field) {
  case MailField::Recipients: box = m_ui->EMAIL; break;
  case MailField::Host: box = m_ui->SMTP; break;
  case MailField::Port: box = m_ui->Port; break;
  case MailField::Login: box = m_ui->Login; break;
  case MailField::Sender: box = m_ui->Sender; break;
  }
  m_ui->Pages->setCurrentWidget(box == m_ui->EMAIL ? m_ui->ToPage : m_ui->SettingsPage);
  box->setFocus();
  box->selectAll();
}

void MailDialog::okBtnClick() {
  if (recipientsText().isEmpty())
    return;
  const MailSettings settings = typedSettings();
  auto checked =
      checkMailSettings(settings, recipientsText(), m_context.config().mailTimeout(), m_context.config().mailCaFile());
  if (const auto* mistake = std::get_if<MailMistake>(&checked)) {
    showMistake(*mistake);
    return;
  }
  // Kept before anything is sent, so that a failed sending loses nothing typed.
  const Result<void> stored = MailSettingsRepository(m_context.db()).store(settings);
  if (!stored) {
    msg::failure(this, stored.error());
    return;
  }
  m_account = std::get<MailAccount>(std::move(checked));
  accept();
}

} // namespace vh
