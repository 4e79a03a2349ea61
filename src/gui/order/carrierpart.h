#pragma once

#include "core/order/orderlookups.h"

#include <QGroupBox>

#include <optional>

class QComboBox;

namespace Ui {
class OrderEditor;
}

namespace vh {

class AppContext;

// The carrier side of the order editor: the carrier with its vehicle, the
// vehicle's driver and the carrier's manager, each list following the one it
// depends on, the carrier picker, the adding of carriers, vehicles and
// drivers, and the carriers' directory. (The box also holds the vehicle type
// and the transport's description, which the editor fills.) Its fill methods
// throw Failure: the editor runs them guarded.
class CarrierPart final : public QGroupBox {
  Q_OBJECT

public:
  explicit CarrierPart(QWidget* parent = nullptr);

  // Takes its controls from the editor's form.
  void attach(AppContext& context, const Ui::OrderEditor& ui);

  // The carriers afresh, nothing chosen.
  void fillLists();

  // Chooses the carrier's row and lists its vehicles and managers; a row
  // deleted meanwhile leaves its list unchosen.
  qint64 carrierId() const;
  void setCarrierId(qint64 id);
  // Chooses the vehicle and lists its drivers.
  qint64 vehicleId() const;
  void setVehicleId(qint64 id);
  qint64 driverId() const;
  void setDriverId(qint64 id);
  qint64 managerId() const;
  void setManagerId(qint64 id);

  QString carrierText() const;
  QString vehicleText() const;
  QString driverText() const;
  QString managerText() const;

Q_SIGNALS:
  // The carriers' directory window was opened from here.
  void directoryOpened();

private:
  void carrierChanged();
  void vehicleChanged();
  void driverChanged();
  void managerChanged();
  void searchCarrier();
  void addCarrier();
  void addVehicle();
  void addDriver();
  // After a carrier or vehicle was added here: its lists holding one entry are chosen.
  void chooseOnlyEntries();
  void openCarriers();

  AppContext* m_context = nullptr;
  std::optional<OrderLookups> m_lookups;
  QComboBox* m_carrier = nullptr;
  QComboBox* m_vehicle = nullptr;
  QComboBox* m_driver = nullptr;
  QComboBox* m_manager = nullptr;
};

} // namespace vh
