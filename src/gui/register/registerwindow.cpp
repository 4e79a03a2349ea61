#include "gui/register/registerwindow.h"

#include "core/register/changewatcher.h"
#include "gui/analytics/analyticscommands.h"
#include "gui/app/appcontext.h"
#include "gui/common/messages.h"
#include "gui/common/mnemonics.h"
#include "gui/common/rightsapplier.h"
#include "gui/common/windowplacement.h"
#include "gui/debts/debtcommands.h"
#include "gui/directories/directorycommands.h"
#include "gui/documents/documentcommands.h"
#include "gui/journal/journalwindow.h"
#include "gui/maintenance/maintenancecommands.h"
#include "gui/register/filtercommands.h"
#include "gui/register/finddialog.h"
#include "gui/register/ordercommands.h"
#include "gui/register/quicksearch.h"
#include "gui/register/registermodel.h"
#include "gui/register/registersortproxy.h"
#include "gui/register/registerstatusbar.h"
#include "gui/register/registerview.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vh {

namespace {

const QString kStartRight = QStringLiteral("_StartDateTime");

// Toolbar and pop-up menu, by command name: "|" a separator, ">" pushes the
// rest to the right end. Commands that do not exist (or that the user's rights
// removed) are left out.
const char* const kToolbarLayout[] = {"OrderCreateBtn",
                                      "OrderEditBtn",
                                      "|",
                                      "PaymentBtn",
                                      "|",
                                      "DublicateBtn",
                                      "|",
                                      "WordReportBtn",
                                      "TotalPriceBtn",
                                      "|",
                                      "FindBtn",
                                      "RefreshBtn",
                                      "|",
                                      "DelFilterBtn",
                                      ">",
                                      "QuickSearch",
                                      "FilterBtn"};
const char* const kCaptionedOnToolbar[] = {"OrderCreateBtn", "OrderEditBtn",  "PaymentBtn", "DublicateBtn",
                                           "WordReportBtn",  "TotalPriceBtn", "FilterBtn"};
const char* const kPopupLayout[] = {"OrderEditBtn",  "PaymentBtn", "DublicateBtn",  "|", "WordReportBtn",
                                    "TotalPriceBtn", "ActBtn",     "VatInvoiceBtn", "|", "RefreshBtn",
                                    "FindBtn",       "|",          "PropertiesBtn"};

QIcon icon(const QString& name) {
  return name.isEmpty() ? QIcon() : QIcon(QStringLiteral(":/icons/%1.svg").arg(name));
}

} // namespace

RegisterWindow::RegisterWindow(AppContext& context, const ViewSettings& view, QWidget* parent) :
    QMainWindow(parent), m_context(context), m_view(view) {
  setObjectName(QStringLiteral("TMainForm"));
  setWindowTitle(msg::kAppTitle);
  setWindowIcon(icon(QStringLiteral("logo")));
  resize(1024, 768);

  m_model = new RegisterModel(this);
  m_proxy = new RegisterSortProxy(m_model, this);
  m_grid = new RegisterView(this);
  m_grid->setModel(m_proxy);
  m_orders = new OrderCommands(*this);
  m_maintenance = new MaintenanceCommands(*this);
  // The grid with the link line under it.
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(m_grid, 1);
  column->addWidget(m_maintenance->createLinkLine(central));
  setCentralWidget(central);

  createCommands();
  applyRights(this, m_context.session().rights);
  hideEmptyMenus(menuBar());
  // Underlined letters once the rights have left the menus as they stay.
  addMnemonics(menuBar());
  new WindowPlacement(this, m_context.session().user.login, WindowPlacement::FirstOpening::MaximisedOnSmallScreens);
  createQuickSearch();
  buildToolbarAndPopup();
  m_statusBar = new RegisterStatusBar(this);
  setStatusBar(m_statusBar);
  updateSelectedCount();

  QHeaderView* header = m_grid->horizontalHeader();
  connect(header, &QHeaderView::sectionClicked, this, &RegisterWindow::headerClicked);
  connect(header, &QHeaderView::sectionResized, this, &RegisterWindow::sectionResized);
  header->viewport()->installEventFilter(this);
  connect(m_grid->selectionModel(), &QItemSelectionModel::selectionChanged, this, &RegisterWindow::updateSelectedCount);
  connect(m_grid, &RegisterView::contextMenuAt, this, [this](const QPoint& at) { m_gridMenu->popup(at); });
  // A double click edits the order even for a user without the edit command.
  connect(m_grid, &QAbstractItemView::doubleClicked, m_orders, &OrderCommands::editOrder);

  m_grid->setAlternatingRowColors(m_view.bands);
  applyStartColumnRight();
  m_statusBar->showUser(m_context.session().user.fullName);

  // What the editor, the commands and the directory windows change shows
  // here without any of them knowing the window.
  OrderEvents& events = m_context.orderEvents();
  connect(&events, &OrderEvents::orderSaved, this, &RegisterWindow::orderSaved);
  connect(&events, &OrderEvents::orderRemoved, m_model, &RegisterModel::removeOrder);
  connect(&events, &OrderEvents::orderRemoved, this, &RegisterWindow::updateSelectedCount);
  connect(&events, &OrderEvents::directoriesChanged, this, &RegisterWindow::refresh);

  // What other workplaces change shows here by itself.
  m_watcher = new ChangeWatcher(m_context.db(), this);
  connect(m_watcher, &ChangeWatcher::changed, this, &RegisterWindow::followChanges);
  connect(qApp, &QGuiApplication::applicationStateChanged, m_watcher,
          [this](Qt::ApplicationState state) { m_watcher->setActive(state == Qt::ApplicationActive); });
  m_watcher->setActive(QGuiApplication::applicationState() == Qt::ApplicationActive);
}

void RegisterWindow::followChanges() {
  // Nothing is shown before the first reload.
  if (!m_shown)
    return;
  // Nobody asked for this reload: what fails is left for the next one.
  m_following = true;
  if (!readChanges())
    readAll(m_shown->filtered, true);
  m_following = false;
  Q_EMIT m_context.orderEvents().changedElsewhere();
}

void RegisterWindow::report(const Error& error) {
  if (!m_following)
    msg::failure(this, error);
}

RegisterWindow::~RegisterWindow() {
  // QWidget's destructor still closes and hides the grid, which resizes the
  // header's sections: by then this window's members are gone.
  QHeaderView* header = m_grid->horizontalHeader();
  header->disconnect(this);
  header->viewport()->removeEventFilter(this);
}

QAction* RegisterWindow::addCommand(QMenu* menu, const char* name, const QString& caption, const QString& iconName,
                                    const QKeySequence& shortcut) {
  auto* action = new QAction(icon(iconName), caption, this);
  action->setObjectName(QLatin1String(name));
  action->setShortcut(shortcut);
  action->setShortcutContext(Qt::WindowShortcut);
  // Owned by the window as well, so that its shortcut works wherever it is shown.
  addAction(action);
  if (menu)
    menu->addAction(action);
  return action;
}

void RegisterWindow::createCommands() {
  // "Заказ"
  QMenu* orderMenu = menuBar()->addMenu(QStringLiteral("Заказ"));
  orderMenu->setObjectName(QStringLiteral("OrderSubBtn"));
  QAction* create = addCommand(orderMenu, "OrderCreateBtn", QStringLiteral("Создать..."), QStringLiteral("create"),
                               QKeySequence(Qt::CTRL | Qt::Key_N));
  create->setToolTip(QStringLiteral("Создать"));
  connect(create, &QAction::triggered, m_orders, &OrderCommands::createOrder);
  connect(addCommand(orderMenu, "OrderEditBtn", QStringLiteral("Редактировать"), QStringLiteral("edit"),
                     QKeySequence(Qt::Key_F2)),
          &QAction::triggered, m_orders, &OrderCommands::editOrder);
  QAction* payment = addCommand(orderMenu, "PaymentBtn", QStringLiteral("Оплата"), QStringLiteral("payment"),
                                QKeySequence(Qt::Key_F3));
  payment->setToolTip(QStringLiteral("Оплата"));
  connect(payment, &QAction::triggered, m_orders, &OrderCommands::editPayment);
  QAction* duplicate = addCommand(orderMenu, "DublicateBtn", QStringLiteral("Дублировать..."),
                                  QStringLiteral("duplicate"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
  duplicate->setToolTip(QStringLiteral("Дублировать"));
  connect(duplicate, &QAction::triggered, m_orders, &OrderCommands::duplicateOrder);
  connect(addCommand(orderMenu, "OrderDeleteBtn", QStringLiteral("Удалить"), QStringLiteral("delete"),
                     QKeySequence(Qt::Key_Delete)),
          &QAction::triggered, m_orders, &OrderCommands::deleteOrder);
  connect(addCommand(orderMenu, "PropertiesBtn", QStringLiteral("Свойства"), QStringLiteral("properties"),
                     QKeySequence(Qt::Key_F4)),
          &QAction::triggered, m_orders, &OrderCommands::showProperties);
  orderMenu->addSeparator();
  connect(addCommand(orderMenu, "ExitBtn", QStringLiteral("Выход"), QStringLiteral("exit"),
                     QKeySequence(Qt::ALT | Qt::Key_F4)),
          &QAction::triggered, this, &QWidget::close);

  // "Вид"
  QMenu* viewMenu = menuBar()->addMenu(QStringLiteral("Вид"));
  viewMenu->setObjectName(QStringLiteral("ViewSubBtn"));
  createViewMenu(viewMenu);

  // "Редакторы" and "Управление" are shown once they hold a command.
  QMenu* dataMenu = menuBar()->addMenu(QStringLiteral("Редакторы"));
  dataMenu->setObjectName(QStringLiteral("DataSubBtn"));
  QMenu* manageMenu = menuBar()->addMenu(QStringLiteral("Управление"));
  manageMenu->setObjectName(QStringLiteral("ManageSubBtn"));
  addDirectoryCommands(*this, dataMenu, manageMenu);
  m_maintenance->addDatabaseCommands(manageMenu);

  // "Сервис"
  QMenu* serviceMenu = menuBar()->addMenu(QStringLiteral("Сервис"));
  serviceMenu->setObjectName(QStringLiteral("ServiceSubBtn"));
  m_filterCommands = new FilterCommands(*this);
  connect(addCommand(serviceMenu, "FilterBtn", QStringLiteral("Фильтр..."), QStringLiteral("filter"),
                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)),
          &QAction::triggered, m_filterCommands, &FilterCommands::chooseFilter);
  connect(addCommand(serviceMenu, "DelFilterBtn", QStringLiteral("Удалить фильтр"), QStringLiteral("filter-off")),
          &QAction::triggered, m_filterCommands, &FilterCommands::removeFilter);
  serviceMenu->addSeparator();
  connect(addCommand(serviceMenu, "RefreshBtn", QStringLiteral("Обновить"), QStringLiteral("refresh"),
                     QKeySequence(Qt::Key_F5)),
          &QAction::triggered, this, &RegisterWindow::refresh);
  serviceMenu->addSeparator();
  connect(addCommand(serviceMenu, "ProtocolBtn", QStringLiteral("Журнал действий"), QStringLiteral("journal"),
                     QKeySequence(Qt::CTRL | Qt::Key_J)),
          &QAction::triggered, this, &RegisterWindow::openJournal);
  // "Найти..." belongs to "Сервис" but is reached from the toolbar, the pop-up menu and Ctrl+F.
  QAction* find = addCommand(nullptr, "FindBtn", QStringLiteral("Найти..."), QStringLiteral("find"),
                             QKeySequence(Qt::CTRL | Qt::Key_F));
  find->setToolTip(QStringLiteral("Найти"));
  connect(find, &QAction::triggered, this, &RegisterWindow::openFind);

  QMenu* reportMenu = menuBar()->addMenu(QStringLiteral("Отчеты"));
  reportMenu->setObjectName(QStringLiteral("ReportSubBtn"));
  addDocumentCommands(*this, reportMenu);
  addDebtCommands(*this, reportMenu);
  addAnalyticsCommands(*this, reportMenu);

  QMenu* helpMenu = menuBar()->addMenu(QStringLiteral("Справка"));
  helpMenu->setObjectName(QStringLiteral("HelpSubBtn"));
  m_maintenance->addHelpCommands(helpMenu);
}

void RegisterWindow::createViewMenu(QMenu* menu) {
  QMenu* widths = menu->addMenu(QStringLiteral("Ширина столбцов"));
  connect(addCommand(widths, "AutosizeByContent", QStringLiteral("Автоподбор по содержимому")), &QAction::triggered,
          this, &RegisterWindow::fitColumnsToContents);
  connect(addCommand(widths, "AutosizeByWindow", QStringLiteral("Автоподбор по ширине окна")), &QAction::triggered,
          this, &RegisterWindow::fitColumnsToWindow);

  m_columnsMenu = menu->addMenu(QStringLiteral("Отображение столбцов"));
  m_columnsMenu->setObjectName(QStringLiteral("ColumnsSubBtn"));
  // Column items stay open after a click, so that several can be switched in a row.
  m_columnsMenu->installEventFilter(this);
  connect(addCommand(m_columnsMenu, "ShowColsAllBtn", QStringLiteral("Показать все")), &QAction::triggered, this,
          &RegisterWindow::showAllColumns);
  m_columnsMenu->addSeparator();
  for (int n = 0; n < kRegisterColumnCount; ++n) {
    const QByteArray name = QByteArrayLiteral("Col") + QByteArray::number(n);
    QAction* item = addCommand(m_columnsMenu, name.constData(), RegisterModel::headerText(n));
    item->setCheckable(true);
    item->setChecked(m_view.shown[size_t(n)]);
    connect(item, &QAction::triggered, this, [this, n](bool checked) { showColumn(n, checked); });
    m_columnItems.append(item);
  }

  QAction* bands = addCommand(menu, "BandsShowBtn", QStringLiteral("Цветовое различие строк"));
  bands->setCheckable(true);
  bands->setChecked(m_view.bands);
  connect(bands, &QAction::triggered, this, &RegisterWindow::showBands);
}

void RegisterWindow::buildToolbarAndPopup() {
  m_toolbar = addToolBar(QStringLiteral("Панель управления"));
  m_toolbar->setObjectName(QStringLiteral("ToolBar"));
  m_toolbar->setMovable(false);
  m_toolbar->setIconSize(QSize(22, 22));
  m_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  bool separatorPending = false;
  for (const char* name : kToolbarLayout) {
    const QString key = QLatin1String(name);
    if (key == u"|") {
      separatorPending = !m_toolbar->actions().isEmpty();
      continue;
    }
    if (key == u">") {
      auto* spacer = new QWidget(m_toolbar);
      spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
      m_toolbar->addWidget(spacer);
      separatorPending = false;
      continue;
    }
    if (key == m_searchEdit->objectName()) {
      m_toolbar->addWidget(m_searchEdit);
      continue;
    }
    QAction* action = findChild<QAction*>(key);
    if (!action || !action->isVisible())
      continue;
    if (separatorPending)
      m_toolbar->addSeparator();
    separatorPending = false;
    m_toolbar->addAction(action);
  }
  for (const char* name : kCaptionedOnToolbar) {
    if (QAction* action = findChild<QAction*>(QLatin1String(name))) {
      if (auto* button = qobject_cast<QToolButton*>(m_toolbar->widgetForAction(action)))
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
  }

  m_gridMenu = new QMenu(this);
  m_gridMenu->setObjectName(QStringLiteral("GridPopup"));
  for (const char* name : kPopupLayout) {
    const QString key = QLatin1String(name);
    if (key == u"|") {
      m_gridMenu->addSeparator();
      continue;
    }
    QAction* action = findChild<QAction*>(key);
    if (action && action->isVisible())
      m_gridMenu->addAction(action);
  }
}

void RegisterWindow::createQuickSearch() {
  m_searchEdit = new QLineEdit(this);
  m_searchEdit->setObjectName(QStringLiteral("QuickSearch"));
  m_searchEdit->setPlaceholderText(QStringLiteral("Поиск по заказам"));
  m_searchEdit->setToolTip(QStringLiteral("Поиск по заказам (Ctrl+E); Esc очищает"));
  m_searchEdit->setClearButtonEnabled(true);
  m_searchEdit->setMinimumWidth(m_searchEdit->fontMetrics().horizontalAdvance(QStringLiteral("Поиск по заказам")) * 2);
  m_searchEdit->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  m_searchEdit->installEventFilter(this);
  m_quickSearch = new QuickSearch(
      m_model, m_proxy,
      [this] {
        QList<int> shown;
        for (int n = 0; n < kRegisterColumnCount; ++n) {
          if (!m_grid->isColumnHidden(n))
            shown.append(n);
        }
        return shown;
      },
      this);
  connect(m_searchEdit, &QLineEdit::textChanged, m_quickSearch, &QuickSearch::setText);
  connect(m_quickSearch, &QuickSearch::applied, this, [this] {
    setFilterPanel(m_rowsFiltered, m_model->rowCount());
    updateSelectedCount();
  });
  // F10 opens the menu bar at its first menu, as on Windows.
  auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
  connect(menuKey, &QShortcut::activated, this, [this] {
    const auto menus = menuBar()->actions();
    for (QAction* menu : menus) {
      if (menu->isVisible() && menu->isEnabled()) {
        menuBar()->setFocus(Qt::ShortcutFocusReason);
        menuBar()->setActiveAction(menu);
        return;
      }
    }
  });
  auto* focusSearch = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), this);
  connect(focusSearch, &QShortcut::activated, this, [this] {
    m_searchEdit->setFocus(Qt::ShortcutFocusReason);
    m_searchEdit->selectAll();
  });
}

QString RegisterWindow::statusText(int panel) const {
  return m_statusBar->panelText(panel);
}

void RegisterWindow::setFilterPanel(bool filtered, int count) {
  m_rowsFiltered = filtered;
  const bool searching = m_quickSearch && m_quickSearch->isActive();
  m_statusBar->showRows(filtered, count, searching ? std::optional(m_proxy->rowCount()) : std::nullopt);
}

void RegisterWindow::reloadRegister(bool filtered) {
  // The same statement as the rows shown were read with: only what changed
  // since is read, and sort, selection and scroll stay as they are.
  const bool sameStatement = m_shown && m_shown->filtered == filtered && (!filtered || m_shown->conditions == m_filter);
  if (sameStatement && readChanges())
    return;
  readAll(filtered, sameStatement);
}

void RegisterWindow::readAll(bool filtered, bool keepSort) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Indexing the rows about to be replaced would only slow the read down.
  m_quickSearch->abandonIndexing();
  RegisterRepository repository(m_context.db());
  // Where the changes stand is read first: what changes during the read is
  // read again by the next reload, never missed.
  const auto mark = repository.changeMark();
  // The rows shown stay until the new ones have come and are then freed
  // beside the user's work: read into just freed blocks, a large register
  // reads slower and even takes more memory at its peak (measured at
  // 100 000 orders).
  auto rows = mark ? repository.load(filtered ? &m_filter : nullptr) : Result<RegisterRows>(mark.error());
  if (!rows) {
    // The grid keeps the rows it has, and the status bar the counts that
    // describe them.
    QApplication::restoreOverrideCursor();
    report(rows.error());
    return;
  }
  const std::optional<qint64> remembered = selectedOrder();
  m_grid->setUpdatesEnabled(false);
  m_layingOut = true;
  if (!keepSort)
    clearSort();
  for (int n = 0; n < kRegisterColumnCount; ++n)
    m_grid->setColumnHidden(n, false);
  m_model->setRows(std::move(rows).value());
  m_shown = Shown{filtered, filtered ? m_filter : RegisterConditions{}, *mark};
  setFilterPanel(filtered, m_model->rowCount());
  applyColumnLayout();
  m_layingOut = false;
  m_grid->setUpdatesEnabled(true);

  m_findRow = m_findColumn = -1;
  if (remembered)
    selectOrder(*remembered);
  updateSelectedCount();
  const Result<void> counted = showCounts(repository);
  QApplication::restoreOverrideCursor();
  if (!counted)
    report(counted.error());
}

bool RegisterWindow::readChanges() {
  RegisterRepository repository(m_context.db());
  const auto mark = repository.changeMark();
  if (!mark) {
    report(mark.error());
    return true;
  }
  const ChangeMark& shown = m_shown->mark;
  // Renamed directory entries show in many rows, deletions the log no longer
  // reaches would stay in the grid, and fewer changes than shown mean another
  // database: all of it is read afresh.
  if (mark->directories != shown.directories || shown.orders < mark->logFrom || mark->orders < shown.orders)
    return false;
  if (mark->orders == shown.orders)
    return true;
  auto changes = repository.changesSince(shown.orders, m_shown->filtered ? &m_shown->conditions : nullptr);
  if (!changes) {
    report(changes.error());
    return true;
  }
  // So many changes are read faster as a whole.
  if (changes->rows.rows.size() + size_t(changes->removed.size()) > kMostChangesInPlace)
    return false;
  m_model->applyChanges(std::move(changes).value(), m_context.session().user.id);
  m_shown->mark = *mark;
  setFilterPanel(m_shown->filtered, m_model->rowCount());
  updateSelectedCount();
  if (const Result<void> counted = showCounts(repository); !counted)
    report(counted.error());
  return true;
}

Result<void> RegisterWindow::showCounts(RegisterRepository& repository) {
  // Unfiltered, the grid lists exactly the active orders: no need to count them.
  if (!m_shown->filtered) {
    m_statusBar->showActiveOrders(m_model->rowCount());
    return {};
  }
  return showActiveCount(repository);
}

void RegisterWindow::clearSort() {
  if (m_proxy->state() != RegisterSortProxy::State::None)
    m_proxy->clearSort();
  m_grid->horizontalHeader()->setSortIndicatorShown(false);
}

Result<void> RegisterWindow::showActiveCount(RegisterRepository& repository) {
  const auto active = repository.countActive();
  if (!active)
    return active.error();
  m_statusBar->showActiveOrders(*active);
  return {};
}

void RegisterWindow::orderSaved(qint64 id, bool created) {
  refresh();
  if (created)
    selectOrder(id);
}

void RegisterWindow::showOrders(const RegisterConditions& conditions) {
  setFilter(conditions);
  setFilterOn(true);
  reloadRegister(true);
  raise();
  activateWindow();
}

void RegisterWindow::openPayment(qint64 orderId) {
  m_orders->openPayment(orderId);
}

void RegisterWindow::applyColumnLayout() {
  // A column the user never sized fits its content; every other one gets the
  // width he left it with, whichever column that is.
  const bool allStored = std::all_of(m_view.widths.begin(), m_view.widths.end(), [](int width) { return width > 0; });
  if (!allStored) {
    // The rows in view decide the widths: measuring a thousand rows more for
    // every column would cost more than the whole reload. The menu command
    // "Автоподбор по содержимому" still looks further.
    QHeaderView* header = m_grid->horizontalHeader();
    const int precision = header->resizeContentsPrecision();
    header->setResizeContentsPrecision(0);
    m_grid->resizeColumnsToContents();
    header->setResizeContentsPrecision(precision);
  }
  for (int n = 0; n < kRegisterColumnCount; ++n) {
    if (m_view.widths[size_t(n)] > 0)
      m_grid->setColumnWidth(n, m_view.widths[size_t(n)]);
  }
  applyStartColumnRight();
  for (int n = 0; n < kRegisterColumnCount; ++n)
    m_grid->setColumnHidden(n, !m_columnItems[n]->isChecked());
  // The grid keeps at least one column.
  if (m_grid->horizontalHeader()->hiddenSectionCount() == kRegisterColumnCount)
    m_grid->setColumnHidden(0, false);
  updateVisibleCount();
}

// Without the right to see the start date, the "Начало" column is gone and
// cannot be brought back from the menu.
void RegisterWindow::applyStartColumnRight() {
  if (m_context.session().rights.fieldVisible(kStartRight))
    return;
  QAction* item = m_columnItems.value(RegisterModel::ColStart);
  item->setChecked(false);
  item->setVisible(false);
  item->setEnabled(false);
  m_view.shown[RegisterModel::ColStart] = false;
  m_grid->setColumnHidden(RegisterModel::ColStart, true);
}

void RegisterWindow::updateVisibleCount() {
  // The quick search looks in the columns shown.
  if (m_quickSearch->isActive())
    m_quickSearch->apply();
  m_statusBar->showVisibleFields(kRegisterColumnCount - m_grid->horizontalHeader()->hiddenSectionCount());
}

void RegisterWindow::updateSelectedCount() {
  const int count = m_grid->selectionModel() ? int(m_grid->selectionModel()->selectedRows().size()) : 0;
  m_statusBar->showSelected(count);
}

std::optional<qint64> RegisterWindow::selectedOrder() const {
  const QModelIndex current = m_grid->currentIndex();
  if (!current.isValid())
    return std::nullopt;
  return m_model->rowAt(m_proxy->mapToSource(current).row()).id;
}

QList<qint64> RegisterWindow::selectedOrders() const {
  QList<int> rows;
  const auto selected = m_grid->selectionModel()->selectedRows();
  for (const QModelIndex& index : selected)
    rows.append(index.row());
  std::sort(rows.begin(), rows.end());
  QList<qint64> ids;
  for (const int row : rows)
    ids.append(m_model->rowAt(m_proxy->mapToSource(m_proxy->index(row, 0)).row()).id);
  return ids;
}

void RegisterWindow::selectOrder(qint64 id) {
  const int row = m_model->rowOfId(id);
  if (row < 0)
    return;
  QModelIndex at = m_proxy->mapFromSource(m_model->index(row, 0));
  if (!at.isValid() && m_quickSearch->isActive()) {
    m_searchEdit->clear();
    at = m_proxy->mapFromSource(m_model->index(row, 0));
  }
  const int column = m_grid->horizontalHeader()->logicalIndexAt(0);
  const QModelIndex cell = m_proxy->index(at.row(), qMax(0, column));
  m_grid->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  m_grid->scrollTo(cell);
}

void RegisterWindow::showColumn(int column, bool checked) {
  m_view.shown[size_t(column)] = checked;
  m_layingOut = true;
  const bool lastShown = !checked && m_grid->horizontalHeader()->hiddenSectionCount() == kRegisterColumnCount - 1 &&
                         !m_grid->isColumnHidden(column);
  // The grid keeps at least one column, although its item is unticked.
  if (!lastShown)
    m_grid->setColumnHidden(column, !checked);
  m_layingOut = false;
  updateVisibleCount();
}

void RegisterWindow::showAllColumns() {
  m_grid->setUpdatesEnabled(false);
  m_layingOut = true;
  for (int n = 0; n < kRegisterColumnCount; ++n) {
    QAction* item = m_columnItems[n];
    const bool present = item->isVisible();
    item->setChecked(present);
    m_view.shown[size_t(n)] = present;
    m_grid->setColumnHidden(n, !present);
  }
  m_layingOut = false;
  m_grid->setUpdatesEnabled(true);
  updateVisibleCount();
}

void RegisterWindow::fitColumnsToContents() {
  m_layingOut = true;
  m_grid->resizeColumnsToContents();
  m_layingOut = false;
  // What the user asked for is what he finds after the next reload or login.
  for (int n = 0; n < kRegisterColumnCount; ++n) {
    if (!m_grid->isColumnHidden(n))
      m_view.widths[size_t(n)] = m_grid->columnWidth(n);
  }
}

void RegisterWindow::fitColumnsToWindow() {
  const int shown = kRegisterColumnCount - m_grid->horizontalHeader()->hiddenSectionCount();
  if (shown == 0)
    return;
  const int width = m_grid->viewport()->width() / shown;
  m_layingOut = true;
  for (int n = 0; n < kRegisterColumnCount; ++n) {
    if (m_grid->isColumnHidden(n))
      continue;
    m_grid->setColumnWidth(n, width);
    m_view.widths[size_t(n)] = width;
  }
  m_layingOut = false;
}

void RegisterWindow::showBands(bool checked) {
  m_view.bands = checked;
  m_grid->setAlternatingRowColors(checked);
}

void RegisterWindow::headerClicked(int column) {
  const auto state = m_proxy->cycle(column);
  QHeaderView* header = m_grid->horizontalHeader();
  header->setSortIndicatorShown(state != RegisterSortProxy::State::None);
  if (state != RegisterSortProxy::State::None)
    header->setSortIndicator(column,
                             state == RegisterSortProxy::State::Ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
  m_findRow = m_findColumn = -1;
}

void RegisterWindow::sectionResized(int column, int, int newSize) {
  if (m_layingOut || !m_headerPressed || newSize <= 0)
    return;
  m_view.widths[size_t(column)] = newSize;
}

bool RegisterWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_searchEdit && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Enter or Down goes to the first order found.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
      goToFirstRow();
      return true;
    }
    // Esc empties the search, and then goes back to the grid.
    if (key == Qt::Key_Escape) {
      if (m_searchEdit->text().isEmpty())
        m_grid->setFocus(Qt::ShortcutFocusReason);
      else
        m_searchEdit->clear();
      return true;
    }
  } else if (watched == m_grid->horizontalHeader()->viewport()) {
    // A double click on a column's edge fits that column: the user's own width too.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
      m_headerPressed = true;
    else if (event->type() == QEvent::MouseButtonRelease)
      m_headerPressed = false;
  } else if (watched == m_columnsMenu && event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    QAction* action = m_columnsMenu->actionAt(mouse->position().toPoint());
    if (action && action->isCheckable() && action->isEnabled()) {
      action->trigger();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void RegisterWindow::goToFirstRow() {
  m_grid->setFocus(Qt::ShortcutFocusReason);
  if (m_proxy->rowCount() == 0)
    return;
  const int column = m_grid->horizontalHeader()->logicalIndexAt(0);
  const QModelIndex cell = m_proxy->index(0, qMax(0, column));
  m_grid->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  m_grid->scrollTo(cell);
}

void RegisterWindow::openFind() {
  if (!m_findDialog) {
    m_findDialog = new FindDialog(this);
    connect(m_findDialog, &FindDialog::findNext, this, [this](const FindRequest& request) { findNext(request); });
  }
  m_findRow = m_findColumn = -1;
  m_findDialog->show();
  m_findDialog->raise();
  m_findDialog->activateWindow();
}

bool RegisterWindow::findNext(const FindRequest& request) {
  QHeaderView* header = m_grid->horizontalHeader();
  QList<int> columns; // visible columns, in their visual order
  for (int visual = 0; visual < header->count(); ++visual) {
    const int logical = header->logicalIndex(visual);
    if (!header->isSectionHidden(logical))
      columns.append(logical);
  }
  const int rows = m_proxy->rowCount();
  const int cells = rows * int(columns.size());
  if (cells > 0 && !request.text.isEmpty()) {
    const Qt::CaseSensitivity sensitivity = request.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Position of the previous match in a flat walk over the cells.
    int position = -1;
    if (m_findRow >= 0 && m_findRow < rows && columns.contains(m_findColumn))
      position = m_findRow * int(columns.size()) + int(columns.indexOf(m_findColumn));
    const int step = request.forward ? 1 : -1;
    int at = position < 0 ? (request.forward ? 0 : cells - 1) : position + step;
    for (; at >= 0 && at < cells; at += step) {
      const int row = at / int(columns.size());
      const int column = columns.at(at % columns.size());
      const int sourceRow = m_proxy->mapToSource(m_proxy->index(row, column)).row();
      const QString text = m_model->cellText(sourceRow, column);
      const bool match =
          request.wholeCell ? text.compare(request.text, sensitivity) == 0 : text.contains(request.text, sensitivity);
      if (!match)
        continue;
      m_findRow = row;
      m_findColumn = column;
      const QModelIndex cell = m_proxy->index(row, column);
      m_grid->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      m_grid->scrollTo(cell);
      return true;
    }
  }
  msg::plain(m_findDialog && m_findDialog->isVisible() ? static_cast<QWidget*>(m_findDialog) : this,
             QStringLiteral("Поиск завершен."));
  return false;
}

void RegisterWindow::openJournal() {
  JournalWindow journal(m_context, this);
  journal.exec();
}

Result<void> RegisterWindow::saveSettings() {
  return ViewSettingsRepository(m_context.db()).save(m_context.session().user.id, m_view);
}

void RegisterWindow::closeForRelogin() {
  m_relogin = true;
  close();
}

void RegisterWindow::closeEvent(QCloseEvent* event) {
  // After a switch the connection leads to another database: nothing more is
  // stored. Column widths that cannot be stored (the server gone, the file
  // locked) are not worth keeping the user from leaving: they are logged.
  if (!m_relogin) {
    if (const Result<void> saved = saveSettings(); !saved)
      qWarning().noquote() << "view settings not stored on leaving:" << saved.error().fullText();
  }
  if (m_findDialog)
    m_findDialog->close();
  event->accept();
}

} // namespace vh
