#include "gui/directories/namedlistactions.h"

#include "core/common/wordforms.h"
#include "gui/app/appcontext.h"
#include "gui/common/dialogs.h"
#include "gui/common/messages.h"
#include "gui/directories/directorywindow.h"

namespace vh {

namespace {

QString cut(const QString& name, int maxLength) {
  return name.left(maxLength);
}

// True when the name is free; shows the duplicate message otherwise.
bool nameIsFree(DirectoryWindow& window, const QString& name, const QString& duplicateMessage) {
  const auto exists = NamedListRepository(window.context().db(), window.description().table).exists(name);
  if (!exists) {
    msg::failure(&window, exists.error());
    return false;
  }
  if (*exists) {
    MessageBoxes::instance().show(&window, {QMessageBox::Warning, QStringLiteral("Ошибка"), duplicateMessage});
    return false;
  }
  return true;
}

} // namespace

QString createByInputBox(DirectoryWindow& window, const InputBoxTexts& texts) {
  const auto typed =
      InputBox::instance().getText(&window, texts.createCaption, texts.createPrompt, QString(), texts.maxLength);
  // Used exactly as typed: a name of blanks is a name.
  if (!typed || typed->isEmpty())
    return {};
  const QString name = cut(*typed, texts.maxLength);
  if (!nameIsFree(window, name, texts.createDuplicate))
    return {};
  AppContext& context = window.context();
  const auto inserted = NamedListRepository(context.db(), window.description().table).insert(name, context.journal());
  if (!inserted) {
    msg::failure(&window, inserted.error());
    return {};
  }
  window.addName(name);
  return name;
}

void renameByInputBox(DirectoryWindow& window, const QString& name, const InputBoxTexts& texts) {
  const auto typed =
      InputBox::instance().getText(&window, texts.renameCaption, texts.renamePrompt, name, texts.maxLength);
  if (!typed || typed->isEmpty() || *typed == name)
    return;
  const QString newName = cut(*typed, texts.maxLength);
  if (!nameIsFree(window, newName, texts.renameDuplicate))
    return;
  AppContext& context = window.context();
  const auto renamed =
      NamedListRepository(context.db(), window.description().table).rename(name, newName, context.journal());
  if (!renamed) {
    msg::failure(&window, renamed.error());
    return;
  }
  window.replaceName(name, newName);
}

QString orderCount(int count) {
  return counted(count, "заказ", "заказа", "заказов");
}

QString activeCount(int count) {
  return counted(count, "активный", "активных", "активных");
}

void deleteConfirmed(DirectoryWindow& window, const QString& name, const DeleteTexts& texts) {
  AppContext& context = window.context();
  NamedListRepository repository(context.db(), window.description().table);
  QString question = texts.question;
  if (texts.ordersQuestion) {
    // The user learns what the deletion does to the orders before he answers.
    const auto orders = repository.orderReferences(name, texts.orderColumn);
    if (!orders) {
      msg::failure(&window, orders.error());
      return;
    }
    if (orders->total > 0)
      question = texts.ordersQuestion(name, *orders);
  }
  if (!msg::confirm(&window, question, texts.caption))
    return;
  const auto removed = repository.remove(name, context.journal());
  if (!removed) {
    msg::failure(&window, removed.error());
    return;
  }
  window.removeName(name);
}

void useInputBox(DirectoryDescription& description, const InputBoxTexts& texts) {
  description.onCreate = [texts](DirectoryWindow& window) { createByInputBox(window, texts); };
  description.onEdit = [texts](DirectoryWindow& window, const QString& name) { renameByInputBox(window, name, texts); };
}

void useConfirmedDelete(DirectoryDescription& description, const DeleteTexts& texts) {
  description.onDelete = [texts](DirectoryWindow& window, const QString& name) {
    deleteConfirmed(window, name, texts);
  };
}

} // namespace vh
