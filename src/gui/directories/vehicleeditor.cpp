#include "gui/directories/vehicleeditor.h"

#include "core/directories/personrepository.h"
#include "core/directories/vehicletyperepository.h"
#include "gui/app/appcontext.h"
#include "gui/common/comboutil.h"
#include "gui/common/messages.h"
#include "gui/directories/dependentlist.h"
#include "gui/directories/drivereditor.h"
#include "gui/directories/editoropening.h"

#include "ui_vehicleeditor.h"

namespace vh {

VehicleEditor::VehicleEditor(AppContext& context, qint64 carrierId, const QString& carrierName, QWidget* parent) :
    EntryEditor(context, parent), m_ui(std::make_unique<Ui::VehicleEditor>()), m_carrierId(carrierId),
    m_carrierName(carrierName) {
  m_ui->setupUi(this);
  setObjectName(QStringLiteral("TAutoEditForm"));
  const auto drivers = [this] { return PersonRepository(m_context.db(), PersonTable::drivers()); };
  m_drivers = new DependentList(m_ui->AutoDrivers, m_ui->AddBtn, m_ui->EditBtn, m_ui->DelBtn, true);
  m_drivers->entries = [this, drivers] { return drivers().names(m_id); };
  useDependentEditor(*m_drivers,
                     {{QStringLiteral("Добавление водителя"), QStringLiteral("Добавить"),
                       QStringLiteral("Редактирование водителя"), QStringLiteral("Сохранить")},
                      QStringLiteral("Внимание! Удаление водителя отразится на существующих заказах с его "
                                     "участием!\nВы действительно хотите удалить водителя?"),
                      [this] { return m_id != 0 || storeBeforeFirstDriver(); },
                      [this, drivers](const ListEntry& driver) {
                        return drivers().remove({m_id, m_ui->AutoName->text()}, driver, m_context.journal());
                      }},
                     [this] { return std::make_unique<DriverEditor>(m_context, m_id, this); });
  const auto types = NamedListRepository(m_context.db(), vehicleTypesTable()).entries();
  if (succeeded(types))
    setComboEntries(m_ui->AutoType, *types, true);
  finishSetup(m_ui->AutoName);
}

VehicleEditor::~VehicleEditor() = default;

VehicleLabel VehicleEditor::label() const {
  return {m_ui->AutoName->text(), m_ui->AutoNumber->text()};
}

VehicleRecord VehicleEditor::record() const {
  return {m_id,
          m_carrierId,
          m_ui->AutoName->text(),
          m_ui->AutoNumber->text(),
          selectedComboId(m_ui->AutoType),
          selectedComboText(m_ui->AutoType),
          m_ui->AutoMemo->toPlainText()};
}

bool VehicleEditor::load(qint64 vehicleId) {
  const auto vehicle = VehicleRepository(m_context.db()).find(vehicleId);
  if (!succeeded(vehicle) || !*vehicle)
    return false;
  m_id = (*vehicle)->id;
  m_ui->AutoName->setText((*vehicle)->make);
  m_ui->AutoNumber->setText((*vehicle)->number);
  // No type is chosen when the vehicle's type was deleted.
  selectComboId(m_ui->AutoType, (*vehicle)->typeId);
  m_ui->AutoMemo->setPlainText((*vehicle)->description);
  m_drivers->reload();
  return true;
}

bool VehicleEditor::checkFields(const VehicleRecord& vehicle) {
  if (!requireFilled({m_ui->AutoName, m_ui->AutoNumber, m_ui->AutoType},
                     QStringLiteral("Все обязательные поля должны быть заполнены.")))
    return false;
  const auto taken = VehicleRepository(m_context.db()).taken(vehicle.make, vehicle.number, m_id);
  if (!succeeded(taken))
    return false;
  if (*taken) {
    msg::information(this, QStringLiteral("Автомобиль данной марки уже существует у исполнителя."));
    return false;
  }
  return true;
}

bool VehicleEditor::storeBeforeFirstDriver() {
  const VehicleRecord vehicle = record();
  if (!checkFields(vehicle))
    return false;
  const auto id = VehicleRepository(m_context.db()).insert(vehicle, m_carrierName, m_context.journal());
  if (!succeeded(id))
    return false;
  m_id = *id;
  return true;
}

bool VehicleEditor::save() {
  const VehicleRecord vehicle = record();
  if (!checkFields(vehicle))
    return false;
  VehicleRepository vehicles(m_context.db());
  if (m_id == 0) {
    const auto id = vehicles.insert(vehicle, m_carrierName, m_context.journal());
    if (!succeeded(id))
      return false;
    m_id = *id;
    return true;
  }
  return succeeded(vehicles.update(vehicle, m_carrierName, m_context.journal(), createdWhileAdding()));
}

} // namespace vh
