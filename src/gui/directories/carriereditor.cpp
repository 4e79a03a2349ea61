#include "gui/directories/carriereditor.h"

#include "core/directories/personrepository.h"
#include "core/directories/vehiclerepository.h"
#include "core/mail/mailaddress.h"
#include "gui/app/appcontext.h"
#include "gui/common/messages.h"
#include "gui/directories/dependentlist.h"
#include "gui/directories/editoropening.h"
#include "gui/directories/managereditor.h"
#include "gui/directories/paymenttermsbox.h"
#include "gui/directories/requisitespart.h"
#include "gui/directories/vehicleeditor.h"

#include "ui_carriereditor.h"

namespace vh {

namespace {
const QString kNoName = QStringLiteral("Не указано наименование транспортной компании.");
const QString kDuplicate = QStringLiteral("Транспортная компания с данным наименованием уже существует.");
} // namespace

CarrierEditor::CarrierEditor(AppContext& context, QWidget* parent) :
    EntryEditor(context, parent), m_ui(std::make_unique<Ui::CarrierEditor>()) {
  m_ui->setupUi(this);
  setObjectName(QStringLiteral("TWorkerEditForm"));
  m_vehicles = new DependentList(m_ui->AutoList, m_ui->AddAutoBtn, m_ui->EditAutoBtn, m_ui->DeleteAutoBtn, true);
  m_vehicles->entries = [this] { return VehicleRepository(m_context.db()).labels(m_id); };
  useDependentEditor(*m_vehicles,
                     {{QStringLiteral("Добавление транспорта"), QStringLiteral("Добавить"),
                       QStringLiteral("Редактирование транспорта"), QStringLiteral("Сохранить")},
                      QStringLiteral("Вы действительно хотите удалить транспорт?"),
                      [this] { return m_id != 0 || storeBeforeAdding(Lower::Vehicle); },
                      [this](const ListEntry& vehicle) {
                        return VehicleRepository(m_context.db()).remove(vehicle, carrierName(), m_context.journal());
                      }},
                     [this] { return std::make_unique<VehicleEditor>(m_context, m_id, carrierName(), this); });

  const auto managers = [this] { return PersonRepository(m_context.db(), PersonTable::managers()); };
  m_managers =
      new DependentList(m_ui->ManagerList, m_ui->AddManagerBtn, m_ui->EditManagerBtn, m_ui->DeleteManagerBtn, true);
  m_managers->entries = [this, managers] { return managers().names(m_id); };
  useDependentEditor(*m_managers,
                     {{QStringLiteral("Добавление менеджера"), QStringLiteral("Добавить"),
                       QStringLiteral("Редактирование менеджера"), QStringLiteral("Сохранить")},
                      QStringLiteral("Внимание! Удаление менеджера отразится на существующих заказах с его "
                                     "участием!\nВы действительно хотите удалить менеджера?"),
                      [this] { return m_id != 0 || storeBeforeAdding(Lower::Manager); },
                      [this, managers](const ListEntry& manager) {
                        return managers().remove({m_id, carrierName()}, manager, m_context.journal());
                      }},
                     [this] { return std::make_unique<ManagerEditor>(m_context, m_id, carrierName(), this); });
  m_requisites = RequisitesPart::insertInto(this, m_ui->DeleteManagerBtn);
  m_terms = new PaymentTermsBox(m_context, PaymentSide::Carrier, this);
  m_terms->insertInto(m_ui->mainLayout, m_requisites->lastField(), m_ui->OKBtn);
  finishSetup(m_ui->WorkerName);
}

CarrierEditor::~CarrierEditor() = default;

QString CarrierEditor::carrierName() const {
  return m_ui->WorkerName->text();
}

CarrierRecord CarrierEditor::record() const {
  return {m_id, carrierName(), m_ui->Phone->text(), m_ui->Fax->text(), m_ui->EMAIL->text()};
}

bool CarrierEditor::load(const QString& name) {
  const auto carrier = CarrierRepository(m_context.db()).find(name);
  if (!succeeded(carrier) || !*carrier)
    return false;
  m_id = (*carrier)->id;
  m_storedName = (*carrier)->name;
  m_ui->WorkerName->setText((*carrier)->name);
  m_ui->Phone->setText((*carrier)->phone);
  m_ui->Fax->setText((*carrier)->fax);
  m_ui->EMAIL->setText((*carrier)->email);
  m_vehicles->reload();
  m_managers->reload();
  const auto requisites = RequisitesRepository(m_context.db(), RequisitesRepository::Party::Carrier).read(m_id);
  if (succeeded(requisites))
    m_requisites->setRequisites(*requisites);
  return m_terms->load(m_id);
}

// The texts differ by what is being added, as the users know them.
bool CarrierEditor::storeBeforeAdding(Lower lower) {
  const bool vehicle = lower == Lower::Vehicle;
  const QString name = carrierName();
  if (name.isEmpty()) {
    msg::warning(this, vehicle ? kNoName : QStringLiteral("Не указан Исполнитель."));
    return false;
  }
  CarrierRepository carriers(m_context.db());
  const auto taken = carriers.nameTaken(name);
  if (!succeeded(taken))
    return false;
  if (*taken) {
    msg::information(this, vehicle ? kDuplicate : QStringLiteral("Исполнитель с данным наименованием уже существует."));
    return false;
  }
  // Phone, fax and e-mail are written by OK.
  const auto id = carriers.insert({0, name, {}, {}, {}}, m_context.journal(), !vehicle);
  if (!succeeded(id))
    return false;
  m_id = *id;
  m_storedName = name;
  return true;
}

bool CarrierEditor::save() {
  if (!requireFilled({m_ui->WorkerName}, kNoName) || !m_requisites->acceptable())
    return false;
  // Requests are mailed to this address: one that does not parse is said now, not at the sending.
  if (const QString email = m_ui->EMAIL->text().trimmed(); !email.isEmpty()) {
    if (const Result<QStringList> addresses = mailAddressList(email); !addresses) {
      msg::warning(this, QStringLiteral("E-mail: %1 Адреса разделяются запятыми.").arg(addresses.error().text));
      m_ui->EMAIL->setFocus();
      return false;
    }
  }
  const CarrierRecord carrier = record();
  CarrierRepository carriers(m_context.db());
  // Orders and look-ups find a carrier by its name: two carriers must never share one.
  const auto taken = carriers.nameTaken(carrier.name, m_id);
  if (!succeeded(taken))
    return false;
  if (*taken) {
    msg::information(this, kDuplicate);
    return false;
  }
  const auto saved =
      RequisitesRepository(m_context.db(), RequisitesRepository::Party::Carrier)
          .saveWith(m_requisites->requisites(), [&]() -> Result<qint64> {
            if (m_id == 0)
              return carriers.insert(carrier, m_context.journal());
            if (auto updated = carriers.update(carrier, m_context.journal(), createdWhileAdding()); !updated)
              return updated.error();
            return m_id;
          });
  if (!succeeded(saved))
    return false;
  m_id = *saved;
  m_storedName = carrier.name;
  return m_terms->store(m_id, carrier.name);
}

} // namespace vh
