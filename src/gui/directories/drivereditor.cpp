#include "gui/directories/drivereditor.h"

namespace vh {

namespace {
PersonEditorTexts driverTexts() {
  PersonEditorTexts t;
  t.windowClass = QStringLiteral("TDriverEditForm");
  t.nameField = QStringLiteral("DriverName");
  t.phoneField = QStringLiteral("DriverPhone");
  t.nameLength = 60;
  t.phoneLength = 50;
  t.emptyName = QStringLiteral("Поле ФИО должно быть заполнено.");
  t.duplicate = QStringLiteral("Водитель с данным ФИО уже существует!");
  t.duplicateIcon = QMessageBox::Warning;
  t.table = PersonTable::drivers();
  return t;
}
} // namespace

DriverEditor::DriverEditor(AppContext& context, qint64 vehicleId, QWidget* parent) :
    PersonEditor(context, driverTexts(), {vehicleId, {}}, parent) {}

} // namespace vh
