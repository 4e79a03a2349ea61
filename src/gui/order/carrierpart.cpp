#include "gui/order/carrierpart.h"

#include "gui/app/appcontext.h"
#include "gui/common/comboutil.h"
#include "gui/common/formstyle.h"
#include "gui/common/guarded.h"
#include "gui/common/listsearch.h"
#include "gui/directories/carriereditor.h"
#include "gui/directories/directories.h"
#include "gui/directories/drivereditor.h"
#include "gui/directories/vehicleeditor.h"
#include "gui/order/partypicker.h"

#include "ui_ordereditor.h"

namespace vh {

CarrierPart::CarrierPart(QWidget* parent) : QGroupBox(parent) {}

void CarrierPart::attach(AppContext& context, const Ui::OrderEditor& ui) {
  m_context = &context;
  m_lookups.emplace(context.db());
  m_carrier = ui.WorkerName;
  m_vehicle = ui.AutoCombo;
  m_driver = ui.DriverCombo;
  m_manager = ui.WorkerManagerCombo;
  keepHintsLonger({m_carrier, m_driver, m_manager});
  new ListSearch(m_carrier);

  const auto changed = &QComboBox::currentIndexChanged;
  connect(m_carrier, changed, this, &CarrierPart::carrierChanged);
  connect(m_vehicle, changed, this, &CarrierPart::vehicleChanged);
  connect(m_driver, changed, this, &CarrierPart::driverChanged);
  connect(m_manager, changed, this, &CarrierPart::managerChanged);
  const auto clicked = &QAbstractButton::clicked;
  connect(ui.SearchWorkerBtn, clicked, this, &CarrierPart::searchCarrier);
  connect(ui.AddWorkerBtn, clicked, this, &CarrierPart::addCarrier);
  connect(ui.AddAutoBtn, clicked, this, &CarrierPart::addVehicle);
  connect(ui.AddDriverBtn, clicked, this, &CarrierPart::addDriver);
  connect(ui.WorkerManagerBtn, clicked, this, &CarrierPart::openCarriers);
}

void CarrierPart::fillLists() {
  setComboEntries(m_carrier, unwrap(m_lookups->carriers()), true);
}

qint64 CarrierPart::carrierId() const {
  return selectedComboId(m_carrier);
}

void CarrierPart::setCarrierId(qint64 id) {
  selectComboIdQuietly(m_carrier, id);
  const bool none = id == 0;
  setComboEntries(m_vehicle, none ? QList<ListEntry>() : unwrap(m_lookups->vehiclesOf(id)), true);
  setComboEntries(m_manager, none ? QList<ListEntry>() : unwrap(m_lookups->managersOf(id)), true);
  m_carrier->setToolTip(none ? QString() : unwrap(m_lookups->carrierPhones(id)).phone);
}

qint64 CarrierPart::vehicleId() const {
  return selectedComboId(m_vehicle);
}

void CarrierPart::setVehicleId(qint64 id) {
  selectComboIdQuietly(m_vehicle, id);
  setComboEntries(m_driver, id == 0 ? QList<ListEntry>() : unwrap(m_lookups->driversOf(id)), true);
}

qint64 CarrierPart::driverId() const {
  return selectedComboId(m_driver);
}

void CarrierPart::setDriverId(qint64 id) {
  selectComboIdQuietly(m_driver, id);
  m_driver->setToolTip(id == 0 ? QString() : unwrap(m_lookups->driverPhone(id)));
}

qint64 CarrierPart::managerId() const {
  return selectedComboId(m_manager);
}

void CarrierPart::setManagerId(qint64 id) {
  selectComboIdQuietly(m_manager, id);
  m_manager->setToolTip(id == 0 ? QString() : unwrap(m_lookups->managerPhone(id)));
}

QString CarrierPart::carrierText() const {
  return selectedComboText(m_carrier);
}

QString CarrierPart::vehicleText() const {
  return selectedComboText(m_vehicle);
}

QString CarrierPart::driverText() const {
  return selectedComboText(m_driver);
}

QString CarrierPart::managerText() const {
  return selectedComboText(m_manager);
}

void CarrierPart::carrierChanged() {
  const qint64 carrier = carrierId();
  guarded(window(), [&] {
    const CarrierPhones phones = unwrap(m_lookups->carrierPhones(carrier));
    m_carrier->setToolTip(QStringLiteral("Телефон: %1\nФакс: %2").arg(phones.phone, phones.fax));
    m_driver->clear();
    setComboEntries(m_vehicle, unwrap(m_lookups->vehiclesOf(carrier)), true);
    setComboEntries(m_manager, unwrap(m_lookups->managersOf(carrier)), true);
  });
  m_driver->setToolTip(QString());
  m_manager->setToolTip(QString());
}

void CarrierPart::vehicleChanged() {
  guarded(window(), [&] { setComboEntries(m_driver, unwrap(m_lookups->driversOf(vehicleId())), true); });
  m_driver->setToolTip(QString());
}

void CarrierPart::driverChanged() {
  guarded(window(), [&] { m_driver->setToolTip(unwrap(m_lookups->driverPhone(driverId()))); });
}

void CarrierPart::managerChanged() {
  guarded(window(), [&] { m_manager->setToolTip(unwrap(m_lookups->managerPhone(managerId()))); });
}

void CarrierPart::searchCarrier() {
  PartyPicker::pickInto(*m_context, PartyPicker::Kind::Carrier, m_carrier, window());
  carrierChanged();
}

void CarrierPart::addCarrier() {
  CarrierEditor editor(*m_context, window());
  editor.prepare(EntryEditor::Mode::Create, QStringLiteral("Создание Исполнителя"), QStringLiteral("Создать"));
  editor.exec();
  // A carrier is stored with its first vehicle or manager, even when the editor is cancelled afterwards.
  guarded(window(), [&] {
    fillLists();
    selectComboIdQuietly(m_carrier, editor.storedId());
  });
  carrierChanged();
  if (editor.storedId() != 0)
    chooseOnlyEntries();
}

void CarrierPart::chooseOnlyEntries() {
  if (chooseOnlyEntry(m_vehicle))
    vehicleChanged();
  if (chooseOnlyEntry(m_driver))
    driverChanged();
  if (chooseOnlyEntry(m_manager))
    managerChanged();
}

void CarrierPart::addVehicle() {
  const qint64 carrier = carrierId();
  if (carrier == 0)
    return;
  VehicleEditor editor(*m_context, carrier, carrierText(), window());
  editor.prepare(EntryEditor::Mode::Create, QStringLiteral("Добавление автомобиля"), QStringLiteral("Добавить"));
  editor.exec();
  // The carrier's vehicles and managers afresh; the manager chosen before stays.
  const qint64 manager = managerId();
  carrierChanged();
  if (selectComboIdQuietly(m_manager, manager))
    managerChanged();
  if (editor.storedId() != 0) {
    selectComboIdQuietly(m_vehicle, editor.storedId());
    vehicleChanged();
    chooseOnlyEntries();
  }
}

void CarrierPart::addDriver() {
  const qint64 vehicle = vehicleId();
  if (vehicle == 0)
    return;
  DriverEditor editor(*m_context, vehicle, window());
  editor.prepare(EntryEditor::Mode::Create, QStringLiteral("Добавление водителя"), QStringLiteral("Добавить"));
  editor.exec();
  vehicleChanged();
  if (editor.storedId() != 0) {
    selectComboIdQuietly(m_driver, editor.storedId());
    driverChanged();
  }
}

void CarrierPart::openCarriers() {
  Q_EMIT directoryOpened();
  openDirectory(*m_context, carriersDirectory(), window());
  guarded(window(), [&] { fillLists(); });
}

} // namespace vh
