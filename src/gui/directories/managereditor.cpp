#include "gui/directories/managereditor.h"

namespace vh {

namespace {
PersonEditorTexts managerTexts() {
  PersonEditorTexts t;
  t.windowClass = QStringLiteral("TManagerEditForm");
  t.nameField = QStringLiteral("ManagerName");
  t.phoneField = QStringLiteral("ManagerPhone");
  t.nameLength = 255;
  t.phoneLength = 0;
  t.emptyName = QStringLiteral("Не задано имя менеджера.");
  t.duplicate = QStringLiteral("Менеджер с данным именем уже существует.");
  t.duplicateIcon = QMessageBox::Information;
  t.table = PersonTable::managers();
  return t;
}
} // namespace

ManagerEditor::ManagerEditor(AppContext& context, qint64 carrierId, const QString& carrierName, QWidget* parent) :
    PersonEditor(context, managerTexts(), {carrierId, carrierName}, parent) {}

} // namespace vh
