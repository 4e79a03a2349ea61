// The clients window; its editor is ClientEditor.
#include "core/directories/clientrepository.h"
#include "gui/directories/clienteditor.h"
#include "gui/directories/directories.h"
#include "gui/directories/editoropening.h"
#include "gui/directories/namedlistactions.h"
#include "gui/documents/documentcommands.h"

namespace vh {

DirectoryDescription clientsDirectory() {
  DirectoryDescription d;
  d.windowClass = QStringLiteral("TClientManagerForm");
  d.caption = QStringLiteral("Менеджер Клиентов");
  d.listName = QStringLiteral("ClientListBox");
  d.listLabel = QStringLiteral("Список Клиентов:");
  d.countLabel = QStringLiteral("Всего Клиентов: ");
  d.table = ClientRepository::table();
  useEntryEditor<ClientEditor>(d, {QStringLiteral("Создание Клиента"), QStringLiteral("Создать"),
                                   QStringLiteral("Редактирование Клиента"), QStringLiteral("Сохранить")});
  // Its contact persons and orders keep the client's ID.
  useConfirmedDelete(
      d, {QStringLiteral("Вы действительно хотите удалить Клиента?"), QStringLiteral("Подтверждение удаления")});
  d.extras.append({{QStringLiteral("ExportBtn"), QStringLiteral("Экспорт в Word")},
                   [](DirectoryWindow& window, const QString&) { exportClientList(window); },
                   false});
  return d;
}

} // namespace vh
