// The carriers window; its editor is CarrierEditor.
#include "core/directories/carrierrepository.h"
#include "gui/directories/carriereditor.h"
#include "gui/directories/directories.h"
#include "gui/directories/editoropening.h"
#include "gui/directories/namedlistactions.h"

namespace vh {

DirectoryDescription carriersDirectory() {
  DirectoryDescription d;
  d.windowClass = QStringLiteral("TWorkerManagerForm");
  d.caption = QStringLiteral("Транспортные компании");
  d.listName = QStringLiteral("WorkerListBox");
  d.listLabel = QStringLiteral("Наименования транспортных компаний:");
  d.countLabel = QStringLiteral("Всего транспортных компаний: ");
  d.table = CarrierRepository::table();
  useEntryEditor<CarrierEditor>(d,
                                {QStringLiteral("Создание транспортной компании"), QStringLiteral("Создать"),
                                 QStringLiteral("Редактирование транспортной компании"), QStringLiteral("Сохранить")});
  // Its vehicles, managers and orders keep the carrier's ID.
  DeleteTexts deleting{QStringLiteral("Вы действительно хотите удалить Исполнителя?"),
                       QStringLiteral("Подтверждение удаления")};
  deleting.orderColumn = QStringLiteral("Исполнитель_ID");
  deleting.ordersQuestion = [](const QString& name, const OrderReferences& orders) {
    return QStringLiteral("У исполнителя «%1» %2 (%3). В них поле «Исполнитель» станет пустым. Удалить исполнителя?")
        .arg(name, orderCount(orders.total), activeCount(orders.active));
  };
  useConfirmedDelete(d, deleting);
  return d;
}

} // namespace vh
