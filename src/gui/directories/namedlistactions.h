#pragma once

#include "core/directories/namedlistrepository.h"
#include "gui/directories/directorydescription.h"

#include <functional>

namespace vh {

// Texts of a directory whose entries are created and renamed through the
// one-line input box.
struct InputBoxTexts final {
  QString createCaption;
  QString createPrompt = QStringLiteral("Наименование:");
  QString createDuplicate;
  QString renameCaption = QStringLiteral("Переименование");
  QString renamePrompt = QStringLiteral("Новое наименование:");
  QString renameDuplicate;
  // The input box takes at most this many characters (the width of the
  // name column); a longer answer is cut before it is checked and stored.
  int maxLength = 255;
};

// Asks a name, refuses one that exists already (letter case ignored), stores
// it with the journal entry its table describes and adds it to the list. Returns the stored name,
// or an empty text when nothing was stored.
QString createByInputBox(DirectoryWindow& window, const InputBoxTexts& texts);
// Asks the new name of the selected entry and renames it likewise.
void renameByInputBox(DirectoryWindow& window, const QString& name, const InputBoxTexts& texts);

struct DeleteTexts final {
  QString question;
  QString caption;
  // For an entry orders point at: their column of Заявки, and the question
  // that names how many orders there are (the entry's name, all orders,
  // active ones). Without it the question above is asked.
  QString orderColumn = {};
  std::function<QString(const QString& name, const OrderReferences& orders)> ordersQuestion = {};
};

// "12 заказов", "1 заказ", "3 активных", "1 активный": a count with its word.
QString orderCount(int count);
QString activeCount(int count);

// Asks for confirmation, then deletes (or deactivates) the entry by its name.
void deleteConfirmed(DirectoryWindow& window, const QString& name, const DeleteTexts& texts);

// Wires create, rename and delete of a description to the functions above.
void useInputBox(DirectoryDescription& description, const InputBoxTexts& texts);
void useConfirmedDelete(DirectoryDescription& description, const DeleteTexts& texts);

} // namespace vh
