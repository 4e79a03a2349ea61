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
  DeleteTexts deleting{QStringLiteral("Вы действительно хотите удалить Клиента?"),
                       QStringLiteral("Подтверждение удаления")};
  deleting.orderColumn = QStringLiteral("Клиент_ID");
  deleting.ordersQuestion = [](const QString& name, const OrderReferences& orders) {
    return QStringLiteral("У клиента «%1» %2 (%3). В них поле «Клиент» станет пустым. Удалить клиента?")
        .arg(name, orderCount(orders.total), activeCount(orders.active));
  };
  useConfirmedDelete(d, deleting);
  d.extras.append({{QStringLiteral("ExportBtn"), QStringLiteral("Экспорт в Word")},
                   [](DirectoryWindow& window, const QString&) { exportClientList(window); },
                   false});
  return d;
}

} // namespace vh
