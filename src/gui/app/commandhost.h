#pragma once

#include "core/common/result.h"
#include "core/register/registerrepository.h"

#include <QKeySequence>
#include <QList>
#include <QString>

#include <optional>

class QAction;
class QMainWindow;
class QMenu;

namespace vh {

class AppContext;

// What the commands of a feature (documents, debts, directories, the
// database's maintenance) get of the main window: a place for their
// commands, the orders the user selected, and the window their own windows
// belong to. The register window is the host.
class CommandHost {
public:
  virtual ~CommandHost() = default;

  virtual AppContext& context() = 0;
  virtual QMainWindow* window() = 0;
  // A command: a QAction named name, in menu (if any), with its shortcut
  // working wherever the command is shown.
  virtual QAction* addCommand(QMenu* menu, const char* name, const QString& caption, const QString& icon,
                              const QKeySequence& shortcut) = 0;
  QAction* addCommand(QMenu* menu, const char* name, const QString& caption, const QString& icon = {}) {
    return addCommand(menu, name, caption, icon, {});
  }

  // The order in the current row, if any.
  virtual std::optional<qint64> selectedOrder() const = 0;
  // The orders of the selected rows, in the order they are shown.
  virtual QList<qint64> selectedOrders() const = 0;
  // Opens an order on its payment page as the payment command does, and
  // returns once the editor closed.
  virtual void openPayment(qint64 orderId) = 0;
  // Lists in the register the orders that meet the conditions, as an applied
  // filter does, and brings the register to the front.
  virtual void showOrders(const RegisterConditions& conditions) = 0;

  // Writes the user's view settings.
  virtual Result<void> saveSettings() = 0;
  // Closes the main window for a new login, the program now working on
  // another database (or restored content).
  virtual void closeForRelogin() = 0;
};

} // namespace vh
