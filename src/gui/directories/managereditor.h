#pragma once

#include "gui/directories/personeditor.h"

namespace vh {

// A carrier's manager, opened by the carrier editor for its carrier.
class ManagerEditor final : public PersonEditor {
  Q_OBJECT

public:
  ManagerEditor(AppContext& context, qint64 carrierId, const QString& carrierName, QWidget* parent = nullptr);
};

} // namespace vh
