#include "gui/directories/contactpersoneditor.h"

namespace vh {

namespace {
PersonEditorTexts contactPersonTexts() {
  PersonEditorTexts t;
  t.windowClass = QStringLiteral("TCustomerEditForm");
  t.nameField = QStringLiteral("CustomerName");
  t.phoneField = QStringLiteral("CustomerPhone");
  t.nameLength = 60;
  t.phoneLength = 50;
  t.emptyName = QStringLiteral("Поле ФИО должно быть заполнено.");
  t.duplicate = QStringLiteral("Заказчик с данным ФИО уже существует!");
  t.duplicateIcon = QMessageBox::Warning;
  t.table = PersonTable::contactPersons();
  return t;
}
} // namespace

ContactPersonEditor::ContactPersonEditor(AppContext& context, qint64 clientId, const QString& organization,
                                         QWidget* parent) :
    PersonEditor(context, contactPersonTexts(), {clientId, organization}, parent) {}

} // namespace vh
