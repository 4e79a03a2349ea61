#pragma once

#include "gui/directories/personeditor.h"

namespace vh {

// A vehicle's driver. Opened by the vehicle editor and by the order editor:
// construct it for the vehicle, prepare(Create, "Добавление водителя",
// "Добавить"), exec(), then read name().
class DriverEditor final : public PersonEditor {
  Q_OBJECT

public:
  DriverEditor(AppContext& context, qint64 vehicleId, QWidget* parent = nullptr);
};

} // namespace vh
