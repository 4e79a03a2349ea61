// The directories whose entries are only a name, kept through the input box.
#include "core/directories/namedlistrepository.h"
#include "gui/directories/directories.h"
#include "gui/directories/namedlistactions.h"

namespace vh {

DirectoryDescription clientGroupsDirectory() {
  DirectoryDescription d;
  d.windowClass = QStringLiteral("TGroupManagerForm");
  d.caption = QStringLiteral("Группы Клиентов");
  d.listName = QStringLiteral("GroupList");
  d.listLabel = QStringLiteral("Список групп Клиентов:");
  d.countLabel = QStringLiteral("Всего групп: ");
  d.table = clientGroupsTable();
  d.editButton.caption = QStringLiteral("Переименовать");
  InputBoxTexts texts;
  texts.createCaption = QStringLiteral("Новая группа");
  texts.createDuplicate = texts.renameDuplicate = QStringLiteral("Группа с данным наименованием уже существует!");
  useInputBox(d, texts);
  useConfirmedDelete(d, {QStringLiteral("Вы действительно хотите удалить группу?"), QStringLiteral("Удаление группы")});
  return d;
}

DirectoryDescription orderSourcesDirectory() {
  DirectoryDescription d;
  d.windowClass = QStringLiteral("TSourceManagerForm");
  d.caption = QStringLiteral("Источники заказов");
  d.listName = QStringLiteral("SourceList");
  d.listLabel = QStringLiteral("Список источников заказов:");
  d.countLabel = QStringLiteral("Всего источников: ");
  d.table = orderSourcesTable();
  d.editButton.caption = QStringLiteral("Переименовать");
  InputBoxTexts texts;
  texts.createCaption = QStringLiteral("Новый источник");
  texts.createDuplicate = texts.renameDuplicate = QStringLiteral("Источник с данным наименованием уже существует!");
  useInputBox(d, texts);
  useConfirmedDelete(
      d, {QStringLiteral("Вы действительно хотите удалить источник?"), QStringLiteral("Удаление источника")});
  return d;
}

DirectoryDescription advertsDirectory() {
  DirectoryDescription d;
  d.windowClass = QStringLiteral("TAdvManagerForm");
  d.caption = QStringLiteral("Реклама");
  d.listName = QStringLiteral("AdvList");
  d.listLabel = QStringLiteral("Виды рекламы:");
  d.countLabel = QStringLiteral("Всего видов рекламы: ");
  d.table = advertsTable();
  d.editButton.caption = QStringLiteral("Переименовать");
  InputBoxTexts texts;
  texts.createCaption = QStringLiteral("Новая реклама");
  texts.createDuplicate = QStringLiteral("Вид рекламы с данным наименованием уже существует!");
  texts.renameDuplicate = QStringLiteral("Вариант рекламы с данным наименованием уже существует!");
  useInputBox(d, texts);
  useConfirmedDelete(d, {QStringLiteral("Вы действительно хотите удалить вид рекламы?"), QStringLiteral("Удаление")});
  return d;
}

} // namespace vh
