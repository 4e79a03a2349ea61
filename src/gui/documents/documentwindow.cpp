#include "gui/documents/documentwindow.h"

#include "core/directories/firmrepository.h"
#include "gui/app/appcontext.h"
#include "gui/common/comboutil.h"
#include "gui/common/messages.h"

#include <QComboBox>
#include <QDialog>
#include <QLayout>

namespace vh {

void setUpDocumentWindow(QDialog* window) {
  window->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint);
  window->layout()->setSizeConstraint(QLayout::SetFixedSize);
}

bool showFirms(QWidget* parent, QComboBox* combo, AppContext& context) {
  const auto firms = FirmRepository(context.db()).choice();
  if (!firms) {
    msg::failure(parent, firms.error());
    return false;
  }
  setComboItems(combo, firms->names, true);
  selectComboText(combo, firms->defaultName);
  return true;
}

std::optional<qint64> orderForDocument(QWidget* parent, std::optional<qint64> selected) {
  if (!selected)
    msg::information(parent, QStringLiteral("Выберите заказ в списке."));
  return selected;
}

} // namespace vh
