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
  useConfirmedDelete(
      d, {QStringLiteral("Вы действительно хотите удалить Исполнителя?"), QStringLiteral("Подтверждение удаления")});
  return d;
}

} // namespace vh
