#pragma once

#include "core/register/registerrepository.h"
#include "core/register/viewsettingsrepository.h"
#include "gui/app/commandhost.h"

#include <QMainWindow>

#include <optional>

class QLineEdit;
class QMenu;
class QToolBar;

namespace vh {

class AppContext;
class ChangeWatcher;
class FilterCommands;
class FindDialog;
class MaintenanceCommands;
class OrderCommands;
class QuickSearch;
class RegisterModel;
class RegisterSortProxy;
class RegisterStatusBar;
class RegisterView;
struct FindRequest;

// The order register: menus, toolbar and pop-up menu sharing one set of
// commands, the grid of orders, and the status bar counters. Created after a
// successful login with the user's rights and view settings. It shows what
// the order events announce, and hosts the commands of the other features.
class RegisterWindow final : public QMainWindow, public CommandHost {
  Q_OBJECT

public:
  RegisterWindow(AppContext& context, const ViewSettings& view, QWidget* parent = nullptr);
  ~RegisterWindow() override;

  // Fills the grid from the active orders or, filtered, from the filter's
  // conditions; keeps the selected order selected when it is still listed.
  // With the statement of the rows shown, only the orders changed since they
  // were read are read and applied in place.
  void reloadRegister(bool filtered);
  // Reads every row afresh, whatever changed: what a reload falls back to.
  // keepSort keeps the rows sorted as the user sorted them.
  void readAll(bool filtered, bool keepSort = true);
  // "Обновить": reload with the filter state as it is.
  void refresh() { reloadRegister(filterOn()); }

  // The filter: conditions to reload with, and whether they apply.
  bool filterOn() const { return m_filterOn; }
  void setFilter(const RegisterConditions& conditions) { m_filter = conditions; }
  void setFilterOn(bool on) { m_filterOn = on; }

  std::optional<qint64> selectedOrder() const override;
  QList<qint64> selectedOrders() const override;
  // Makes the order the current row; a quick search that hides it is given up.
  void selectOrder(qint64 id);

  const ViewSettings& viewSettings() const { return m_view; }
  AppContext& context() override { return m_context; }
  QMainWindow* window() override { return this; }
  OrderCommands& orderCommands() { return *m_orders; }
  RegisterView* grid() const { return m_grid; }
  RegisterModel* registerModel() const { return m_model; }
  QuickSearch* quickSearch() const { return m_quickSearch; }
  ChangeWatcher* changeWatcher() const { return m_watcher; }
  // The text of a status bar panel, 1 to 5.
  QString statusText(int panel) const;

  using CommandHost::addCommand;
  QAction* addCommand(QMenu* menu, const char* name, const QString& caption, const QString& icon,
                      const QKeySequence& shortcut) override;
  void openPayment(qint64 orderId) override;
  void showOrders(const RegisterConditions& conditions) override;

  // Writes the user's view settings; closing the window does it too.
  Result<void> saveSettings() override;
  // The view settings were stored before.
  void closeForRelogin() override;
  bool reloginRequested() const { return m_relogin; }
  MaintenanceCommands& maintenance() { return *m_maintenance; }
  // Runs one search of the find dialog; exposed for tests.
  bool findNext(const FindRequest& request);

protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void createCommands();
  void createViewMenu(QMenu* menu);
  void buildToolbarAndPopup();
  void createQuickSearch();
  void applyColumnLayout();
  void applyStartColumnRight();
  void updateVisibleCount();
  void updateSelectedCount();
  void setFilterPanel(bool filtered, int count);
  void clearSort();
  // Status panel 1 with the count of active orders, or why it cannot be had.
  Result<void> showActiveCount(RegisterRepository& repository);
  Result<void> showCounts(RegisterRepository& repository);
  // Reads and applies what changed since the rows shown were read; false
  // when a full read is due instead.
  bool readChanges();
  // Shows what another workplace changed, without a word when it fails.
  void followChanges();
  // Shows an error of a reload the user asked for.
  void report(const Error& error);
  // A saved order shown as a reload would show it; a new one selected.
  void orderSaved(qint64 id, bool created);
  void showColumn(int column, bool checked);
  void showAllColumns();
  void fitColumnsToContents();
  void fitColumnsToWindow();
  void showBands(bool checked);
  void openFind();
  // From the quick search to the first order it found.
  void goToFirstRow();
  void openJournal();
  void headerClicked(int column);
  void sectionResized(int column, int oldSize, int newSize);

  AppContext& m_context;
  ViewSettings m_view;
  OrderCommands* m_orders = nullptr;
  MaintenanceCommands* m_maintenance = nullptr;
  RegisterModel* m_model = nullptr;
  RegisterSortProxy* m_proxy = nullptr;
  RegisterView* m_grid = nullptr;
  QToolBar* m_toolbar = nullptr;
  QMenu* m_gridMenu = nullptr;
  QMenu* m_columnsMenu = nullptr;
  QList<QAction*> m_columnItems;
  RegisterStatusBar* m_statusBar = nullptr;
  FindDialog* m_findDialog = nullptr;
  FilterCommands* m_filterCommands = nullptr;
  QLineEdit* m_searchEdit = nullptr;
  QuickSearch* m_quickSearch = nullptr;
  // Whether the rows shown came from the filter, for the count panel.
  bool m_rowsFiltered = false;
  // The last match of the find command, in view row and visual column.
  int m_findRow = -1;
  int m_findColumn = -1;

  RegisterConditions m_filter;
  bool m_filterOn = false;
  // The statement the rows shown were read with, and how far they reach.
  struct Shown {
    bool filtered = false;
    RegisterConditions conditions;
    ChangeMark mark;
  };
  std::optional<Shown> m_shown;
  ChangeWatcher* m_watcher = nullptr;
  bool m_following = false;
  // More changes than this are read as a whole register.
  static constexpr size_t kMostChangesInPlace = 500;
  // Set while the program itself sizes or hides columns, so that only the
  // user's own dragging changes the stored widths.
  bool m_layingOut = false;
  bool m_headerPressed = false;
  bool m_relogin = false;
};

} // namespace vh
