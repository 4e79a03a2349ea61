#pragma once

#include "gui/directories/personeditor.h"

namespace vh {

// A client's contact person. Opened by the client editor and by the order
// editor: construct it for the client, prepare(Create, "Новый заказчик",
// "Создать"), exec(), then read name().
class ContactPersonEditor final : public PersonEditor {
  Q_OBJECT

public:
  ContactPersonEditor(AppContext& context, qint64 clientId, const QString& organization, QWidget* parent = nullptr);
};

} // namespace vh
