#include "gui/order/ordereditor.h"

#include "core/common/clock.h"
#include "core/order/attachmentcopies.h"
#include "core/order/ordercalc.h"
#include "core/order/orderchanges.h"
#include "gui/app/appcontext.h"
#include "gui/common/comboutil.h"
#include "gui/common/dialogs.h"
#include "gui/common/listsearch.h"
#include "gui/common/messages.h"
#include "gui/common/moneyfield.h"
#include "gui/common/rightsapplier.h"
#include "gui/common/windowplacement.h"
#include "gui/directories/carriereditor.h"
#include "gui/directories/clienteditor.h"
#include "gui/directories/contactpersoneditor.h"
#include "gui/directories/directories.h"
#include "gui/directories/drivereditor.h"
#include "gui/directories/vehicleeditor.h"
#include "gui/order/earliervaluepicker.h"
#include "gui/order/expensegrid.h"
#include "gui/order/partypicker.h"
#include "gui/order/roubleconversion.h"

#include "ui_ordereditor.h"

#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QUrl>

#include <algorithm>

namespace vh {

namespace {

const QString kAllFiles = QStringLiteral("Все файлы (*)");
const QString kAdvertising = QStringLiteral("Реклама");
const QString kDispatcher = QStringLiteral("Диспетчер");
// Hints that show look-up data stay up long enough to copy a phone number.
constexpr int kHintDuration = 50000;

// Turns an error result into the Failure that guarded() reports.
template <typename T> T unwrap(Result<T> result) {
  if (!result)
    throw Failure{result.error()};
  return std::move(result).value();
}

void unwrap(const Result<void>& result) {
  if (!result)
    throw Failure{result.error()};
}

// Chooses an entry without running the list's change handler.
bool selectQuietly(QComboBox* combo, qint64 id) {
  const QSignalBlocker blocker(combo);
  return selectComboId(combo, id);
}

// Chooses the one entry of a list nothing is chosen in, without running its
// change handler. Used after the user created entries from the editor.
bool chooseSingle(QComboBox* combo) {
  if (combo->count() != 1 || combo->currentIndex() >= 0)
    return false;
  const QSignalBlocker blocker(combo);
  combo->setCurrentIndex(0);
  return true;
}

AttachmentEntry entryOf(const QListWidgetItem* item) {
  return {item->data(Qt::UserRole + 1).toString(), item->data(Qt::UserRole).toString()};
}

QListWidgetItem* attachmentItem(const AttachmentEntry& entry) {
  auto* item = new QListWidgetItem(entry.isNew() ? QDir::toNativeSeparators(entry.text) : entry.text);
  item->setData(Qt::UserRole, entry.newPath);
  item->setData(Qt::UserRole + 1, entry.text);
  item->setToolTip(entry.isNew() ? QStringLiteral("Новый файл: %1").arg(QDir::toNativeSeparators(entry.newPath))
                                 : QStringLiteral("Сохранен с заказом"));
  return item;
}

// The current moment to the minute, as the time pickers hold it.
QTime currentMinute() {
  const QTime now = Clock::now().time();
  return QTime(now.hour(), now.minute());
}

// The account the copies of stored files are written for.
QString accountName(const QString& fallback) {
  for (const char* variable : {"USER", "USERNAME", "LOGNAME"}) {
    const QString name = qEnvironmentVariable(variable);
    if (!name.isEmpty())
      return name;
  }
  return fallback;
}

// The captions of one column of the window share one width, so that the fields
// of its groups line up; a caption longer than that wraps.
void alignCaptions(std::initializer_list<QGridLayout*> grids) {
  QList<QLabel*> captions;
  for (QGridLayout* grid : grids) {
    for (int index = 0; index < grid->count(); ++index) {
      int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
      grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
      if (auto* caption = qobject_cast<QLabel*>(grid->itemAt(index)->widget());
          caption && column == 0 && columnSpan == 1)
        captions.append(caption);
    }
  }
  if (captions.isEmpty())
    return;
  const QFontMetrics metrics = captions.first()->fontMetrics();
  const int widest = metrics.averageCharWidth() * 26;
  int width = 0;
  for (const QLabel* caption : captions)
    width = qMax(width, qMin(widest, metrics.horizontalAdvance(caption->text())));
  for (QLabel* caption : captions) {
    caption->setWordWrap(true);
    caption->setFixedWidth(width);
    // The grid does not ask a caption its wrapped height; tell it.
    caption->setMinimumHeight(caption->heightForWidth(width));
  }
}

void setTextColor(QWidget* widget, const QColor& color) {
  QPalette palette = widget->palette();
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::WindowText, color);
    palette.setColor(group, QPalette::Text, color);
  }
  widget->setPalette(palette);
}

} // namespace

OrderEditor::OrderEditor(AppContext& context, QWidget* parent) :
    QDialog(parent), m_context(context), m_ui(std::make_unique<Ui::OrderEditor>()), m_lookups(context.db()),
    m_repository(context.db()) {
  m_ui->setupUi(this);
  setObjectName(QStringLiteral("TTransOrderForm"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
  m_grid = new ExpenseGrid(m_ui->Grid);
  m_client = {m_ui->ClientPayment, m_ui->ClientSumm, m_ui->ClientDatePanel, m_ui->ClientPaymentDate,
              m_ui->ClientRUBSumm};
  m_carrier = {m_ui->WorkerPayment, m_ui->WorkerSumm, m_ui->WorkerDatePanel, m_ui->WorkerPaymentDate,
               m_ui->WorkerRUBSumm};
  m_client.conversion = new RoubleConversion(
      context, {m_ui->CurrencyType, m_ui->ClientSumm, m_ui->ClientPaymentDate, m_ui->ClientRUBSumm},
      m_ui->ClientPayGroup, QStringLiteral("ClientRateStatus"), this);
  m_carrier.conversion = new RoubleConversion(
      context, {m_ui->CurrencyType, m_ui->WorkerSumm, m_ui->WorkerPaymentDate, m_ui->WorkerRUBSumm},
      m_ui->WorkerPayGroup, QStringLiteral("WorkerRateStatus"), this);
  setupControls();
  connectControls();
  applyRights(this, m_context.session().rights);
  new WindowPlacement(this, m_context.session().user.login);
  // "Пересчитать" goes with the rouble field it fills.
  m_ui->CalcBtn1->setVisible(!m_ui->ClientRUBSumm->isHidden());
  m_ui->CalcBtn2->setVisible(!m_ui->WorkerRUBSumm->isHidden());
}

OrderEditor::~OrderEditor() = default;

template <typename Fn> bool OrderEditor::guarded(Fn&& fn) {
  const Result<void> done = attempt(std::forward<Fn>(fn));
  if (!done)
    msg::failure(this, done.error());
  return done.ok();
}

void OrderEditor::setupControls() {
  Ui::OrderEditor& ui = *m_ui;
  ui.CashType->addItems(kCashTypes);
  ui.CashType->setCurrentIndex(-1);

  // Required fields carry a red mark.
  const auto stars = findChildren<QLabel*>(QRegularExpression(QStringLiteral("Star$")));
  for (QLabel* star : stars) {
    setTextColor(star, QColor(0xc6, 0x28, 0x28));
    QFont bold = star->font();
    bold.setBold(true);
    star->setFont(bold);
  }
  QFont bold = ui.TotalTime->font();
  bold.setBold(true);
  ui.TotalTime->setFont(bold);
  ui.Summ->setFont(bold);
  ui.Profit->setFont(bold);

  // The debt stands out: large, dark red.
  QFont debtFont = bold;
  debtFont.setPointSizeF(bold.pointSizeF() * 1.5);
  for (QWidget* debt : std::initializer_list<QWidget*>{ui.MustLabel, ui.MustSumm}) {
    debt->setFont(debtFont);
    setTextColor(debt, QColor(0x8b, 0x00, 0x00));
  }
  // Computed amounts are shown, not typed: dark text although disabled.
  for (QWidget* shown : std::initializer_list<QWidget*>{ui.Summ, ui.Profit})
    setTextColor(shown, palette().color(QPalette::Active, QPalette::Text));

  for (QWidget* hinted : std::initializer_list<QWidget*>{ui.ClientName, ui.ClientFaceCombo, ui.WorkerName,
                                                         ui.DriverCombo, ui.WorkerManagerCombo})
    hinted->setToolTipDuration(kHintDuration);

  // Most names start alike ("ООО", "АО", "ИП"): they are found by any part.
  new ListSearch(ui.ClientName);
  new ListSearch(ui.WorkerName);
  setupFieldShortcuts();

  m_completed = {ui.Route, ui.Load, ui.Unload, ui.TO_CUSTOM, ui.FREIGHT, ui.RECEIVER, ui.TransportDescription};
  for (QLineEdit* edit : m_completed) {
    auto* completer = new QCompleter(new QStringListModel(edit), edit);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    edit->setCompleter(completer);
    edit->installEventFilter(this);
    m_staleCompletions.insert(edit);
  }

  // The two payment sides line up: the mark and the date caption share a width.
  QWidget* const paymentCaptions[] = {ui.ClientPayment, ui.WorkerPayment, ui.ClientDateLabel, ui.WorkerDateLabel};
  int captionWidth = 0;
  for (const QWidget* caption : paymentCaptions)
    captionWidth = qMax(captionWidth, caption->sizeHint().width());
  for (QWidget* caption : paymentCaptions)
    caption->setMinimumWidth(captionWidth);

  alignCaptions({ui.clientGrid, ui.termsGrid, ui.cargoGrid});
  alignCaptions({ui.transportGrid, ui.sourceGrid, ui.notesGrid});
  alignCaptions({ui.payTermsGrid});
  alignCaptions({ui.resultGrid});
  const int fieldWidth = fontMetrics().averageCharWidth() * 40;
  for (QWidget* field :
       std::initializer_list<QWidget*>{ui.ClientName, ui.Route, ui.AutoType, ui.WorkerName, ui.CurrencyType})
    field->setMinimumWidth(fieldWidth);
  const int lineHeight = fontMetrics().lineSpacing();
  for (QWidget* memo : std::initializer_list<QWidget*>{ui.EXPEDITION, ui.Comment})
    memo->setMinimumHeight(lineHeight * 3 + 12);
  ui.Attachments->setMinimumHeight(lineHeight * 4 + 12);
  ui.Blocked->setMinimumHeight(ui.SpecCombo->sizeHint().height());
  setTextColor(ui.Blocked, palette().color(QPalette::Disabled, QPalette::WindowText));

  ui.MustLabel->hide();
  ui.MustSumm->hide();
  ui.Grid->setMinimumWidth(ui.Grid->fontMetrics().horizontalAdvance(QStringLiteral("Сверхнормативный простой")) + 160);
  // What shows only for some orders keeps its room while hidden: the window
  // has one size whichever command opens it, and ticking a payment does not
  // make it grow.
  for (QWidget* optional :
       std::initializer_list<QWidget*>{ui.ClientDatePanel, ui.WorkerDatePanel, ui.MustLabel, ui.MustSumm, ui.GoToDone,
                                       ui.SpecLabel, ui.SpecStar, ui.SpecCombo, ui.Blocked}) {
    QSizePolicy policy = optional->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    optional->setSizePolicy(policy);
  }
  resize(layout()->minimumSize().expandedTo(QSize(fieldWidth * 3, 0)));
}

void OrderEditor::connectControls() {
  Ui::OrderEditor& ui = *m_ui;
  const auto changed = &QComboBox::currentIndexChanged;
  connect(ui.ClientName, changed, this, &OrderEditor::clientNameChange);
  connect(ui.ClientFaceCombo, changed, this, &OrderEditor::clientFaceComboChange);
  connect(ui.AutoType, changed, this, &OrderEditor::autoTypeChange);
  connect(ui.WorkerName, changed, this, &OrderEditor::workerNameChange);
  connect(ui.AutoCombo, changed, this, &OrderEditor::autoComboChange);
  connect(ui.DriverCombo, changed, this, &OrderEditor::driverComboChange);
  connect(ui.WorkerManagerCombo, changed, this, &OrderEditor::workerManagerComboChange);
  connect(ui.OrderSourceCombo, changed, this, &OrderEditor::orderSourceComboChange);
  connect(ui.StartDate, &QDateEdit::dateChanged, this, [this] { startDateChange(true); });
  for (QDateTimeEdit* edit : std::initializer_list<QDateTimeEdit*>{ui.StartTime, ui.EndDate, ui.EndTime})
    connect(edit, &QDateTimeEdit::dateTimeChanged, this, [this] { startDateChange(false); });

  connect(ui.CurrencyType, changed, this, &OrderEditor::currencyTypeChange);
  connect(ui.Tarif, changed, this, &OrderEditor::tarifChange);
  connect(ui.WayPrice, &QDoubleSpinBox::valueChanged, this, &OrderEditor::recalcOrderSum);
  connect(m_grid, &ExpenseGrid::tickToggled, this, &OrderEditor::gridCheckBoxClick);
  connect(m_grid, &ExpenseGrid::amountEdited, this, &OrderEditor::recalcOrderSum);
  for (QDoubleSpinBox* amount : {ui.ClientSumm, ui.ClientRUBSumm, ui.WorkerRUBSumm})
    connect(amount, &QDoubleSpinBox::valueChanged, this, &OrderEditor::recalcProfit);
  connect(ui.ClientPayment, &QCheckBox::toggled, this, [this] { paymentClick(m_client, true); });
  connect(ui.WorkerPayment, &QCheckBox::toggled, this, [this] { paymentClick(m_carrier, false); });
  connect(ui.CalcBtn1, &QPushButton::clicked, this, [this] { updateRubSum(m_client); });
  connect(ui.CalcBtn2, &QPushButton::clicked, this, [this] { updateRubSum(m_carrier); });

  const auto clicked = &QAbstractButton::clicked;
  connect(ui.SearchClientBtn, clicked, this, &OrderEditor::searchClientBtnClick);
  connect(ui.SearchWorkerBtn, clicked, this, &OrderEditor::searchWorkerBtnClick);
  connect(ui.SelectRouteBtn, clicked, this, &OrderEditor::selectRouteBtnClick);
  connect(ui.ExpeditionSearchBtn, clicked, this, &OrderEditor::expeditionSearchBtnClick);
  connect(ui.CommentSearchBtn, clicked, this, &OrderEditor::commentSearchBtnClick);
  connect(ui.AddClientBtn, clicked, this, &OrderEditor::addClientBtnClick);
  connect(ui.AddClientFaceBtn, clicked, this, &OrderEditor::addClientFaceBtnClick);
  connect(ui.AddWorkerBtn, clicked, this, &OrderEditor::addWorkerBtnClick);
  connect(ui.AddAutoBtn, clicked, this, &OrderEditor::addAutoBtnClick);
  connect(ui.AddDriverBtn, clicked, this, &OrderEditor::addDriverBtnClick);
  connect(ui.ClientManagerBtn, clicked, this, &OrderEditor::clientManagerBtnClick);
  connect(ui.WorkerManagerBtn, clicked, this, &OrderEditor::workerManagerBtnClick);
  connect(ui.SourceManagerBtn, clicked, this, &OrderEditor::sourceManagerBtnClick);

  connect(ui.AddFileBtn, &QPushButton::clicked, this, &OrderEditor::addFileBtnClick);
  connect(ui.DelFileBtn, &QPushButton::clicked, this, &OrderEditor::delFileBtnClick);
  connect(ui.OpenFileBtn, &QPushButton::clicked, this, &OrderEditor::openFileBtnClick);
  connect(ui.SaveFileBtn, &QPushButton::clicked, this, &OrderEditor::saveFileBtnClick);
  connect(ui.Attachments, &QListWidget::currentRowChanged, this, &OrderEditor::updateFileButtons);
  connect(ui.Attachments, &QListWidget::itemDoubleClicked, this, &OrderEditor::openFileBtnClick);

  connect(ui.OKBtn, &QPushButton::clicked, this, &OrderEditor::okBtnClick);
  connect(ui.CancelBtn, &QPushButton::clicked, this, &OrderEditor::reject);
}

void OrderEditor::setupFieldShortcuts() {
  Ui::OrderEditor& ui = *m_ui;
  // The search and add buttons of each field, reached from the field itself.
  m_fieldButtons = {
      {ui.ClientName, ui.SearchClientBtn, ui.AddClientBtn},
      {ui.ClientFaceCombo, nullptr, ui.AddClientFaceBtn},
      {ui.Route, ui.SelectRouteBtn, nullptr},
      {ui.EXPEDITION, ui.ExpeditionSearchBtn, nullptr},
      {ui.WorkerName, ui.SearchWorkerBtn, ui.AddWorkerBtn},
      {ui.AutoCombo, nullptr, ui.AddAutoBtn},
      {ui.DriverCombo, nullptr, ui.AddDriverBtn},
      {ui.Comment, ui.CommentSearchBtn, nullptr},
  };
  const QKeySequence search(Qt::CTRL | Qt::Key_F);
  const QKeySequence add(Qt::CTRL | Qt::Key_Insert);
  for (const FieldButtons& field : m_fieldButtons) {
    for (QAbstractButton* button : {field.search, field.add}) {
      if (!button)
        continue;
      const QKeySequence& keys = button == field.search ? search : add;
      button->setToolTip(QStringLiteral("%1 (%2)").arg(button->toolTip(), keys.toString(QKeySequence::NativeText)));
    }
  }
  // The lists take Ctrl+Tab as typing: the window turns its pages itself.
  connect(new QShortcut(QKeySequence::NextChild, this), &QShortcut::activated, this, [this] { turnPage(1); });
  connect(new QShortcut(QKeySequence::PreviousChild, this), &QShortcut::activated, this, [this] { turnPage(-1); });
  connect(new QShortcut(search, this), &QShortcut::activated, this, [this] { pressFieldButton(true); });
  connect(new QShortcut(add, this), &QShortcut::activated, this, [this] { pressFieldButton(false); });
}

void OrderEditor::turnPage(int step) {
  QTabWidget* pages = m_ui->PageControl;
  const int count = pages->count();
  int index = pages->currentIndex();
  for (int tried = 0; tried < count; ++tried) {
    index = (index + step + count) % count;
    if (!pages->isTabVisible(index))
      continue;
    pages->setCurrentIndex(index);
    // The focus goes to the page's first field.
    QWidget* page = pages->widget(index);
    for (QWidget* next = page->nextInFocusChain(); next != page; next = next->nextInFocusChain()) {
      if (page->isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus) && next->isVisible() && next->isEnabled()) {
        next->setFocus(Qt::TabFocusReason);
        break;
      }
    }
    return;
  }
}

void OrderEditor::pressFieldButton(bool search) {
  const QWidget* focused = focusWidget();
  for (const FieldButtons& field : m_fieldButtons) {
    if (focused != field.field && !(focused && field.field->isAncestorOf(focused)))
      continue;
    QAbstractButton* button = search ? field.search : field.add;
    // A button the user's rights hide is not his to press.
    if (button && button->isVisibleTo(this) && button->isEnabled())
      button->click();
    return;
  }
}

void OrderEditor::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (m_newOrder)
    m_ui->ClientName->setFocus();
  else if (m_ui->OKBtn->isEnabled())
    m_ui->OKBtn->setFocus();
  else
    m_ui->CancelBtn->setFocus();
}

bool OrderEditor::eventFilter(QObject* watched, QEvent* event) {
  auto* edit = qobject_cast<QLineEdit*>(watched);
  if (event->type() == QEvent::FocusIn && edit && m_staleCompletions.remove(edit)) {
    const auto field = CompletedField(m_completed.indexOf(edit));
    guarded([&] {
      static_cast<QStringListModel*>(edit->completer()->model())->setStringList(unwrap(m_lookups.earlierValues(field)));
    });
  }
  return QDialog::eventFilter(watched, event);
}

bool OrderEditor::pageShown(const QWidget* page) const {
  return m_ui->PageControl->isTabVisible(m_ui->PageControl->indexOf(page));
}

bool OrderEditor::userCanFill(const QWidget* control) const {
  const QWidget* page = m_ui->PaymentSheet->isAncestorOf(control) ? m_ui->PaymentSheet : m_ui->OrderSheet;
  return pageShown(page) && !control->isHidden() && control->isEnabled();
}

void OrderEditor::setOpening(const QString& caption, const QString& okCaption, bool insert, QWidget* page) {
  m_directoriesOpened = false;
  setWindowTitle(caption);
  m_ui->OKBtn->setText(okCaption);
  m_ui->OKBtn->setEnabled(true);
  m_insert = insert;
  // A page the user's rights hide is never shown to him.
  m_ui->PageControl->setCurrentWidget(pageShown(page) ? page : m_ui->OrderSheet);
}

bool OrderEditor::prepareNewOrder() {
  Ui::OrderEditor& ui = *m_ui;
  m_newOrder = true;
  setOpening(QStringLiteral("Создание заказа"), QStringLiteral("Создать"), true, ui.OrderSheet);
  const QScopedValueRollback filling(m_filling, true);
  const bool filled = guarded([&] {
    setComboEntries(ui.ClientName, unwrap(m_lookups.clients()), true);
    ui.ClientFaceCombo->clear();
    setComboEntries(ui.OrderSourceCombo, unwrap(m_lookups.sources()), false);
    setSpecBlocked(true);
    setComboEntries(ui.AutoType, unwrap(m_lookups.vehicleTypes()), true);

    // Earlier values are read afresh when a field is entered, not all at
    // once here: the window opens at once however large the register.
    for (QLineEdit* edit : m_completed) {
      edit->clear();
      m_staleCompletions.insert(edit);
    }

    ui.Comment->clear();
    ui.StartDate->setDate(Clock::today());
    ui.StartTime->setTime(currentMinute());
    ui.EndDate->setDate(Clock::today());
    ui.EndTime->setTime(currentMinute());
    ui.TotalTime->setText(QStringLiteral("Не определено"));
    m_totalMinutes = 0;
    setVehicleTypeTimes({});
    ui.EXPEDITION->clear();

    for (QComboBox* combo : {ui.AutoCombo, ui.DriverCombo, ui.WorkerManagerCombo})
      combo->clear();
    ui.Attachments->clear();
    ui.GoToDone->setChecked(false);
    ui.GoToDone->hide();
    setComboEntries(ui.WorkerName, unwrap(m_lookups.carriers()), true);
    for (QWidget* hinted : std::initializer_list<QWidget*>{ui.ClientName, ui.ClientFaceCombo, ui.WorkerName,
                                                           ui.DriverCombo, ui.WorkerManagerCombo})
      hinted->setToolTip(QString());

    fillPaymentLists();
    resetPaymentPage();
    // What the user may not fill is not asked of him: a new order gets the
    // defaults instead (the rouble, cashless, no tariff, no amounts or marks).
    if (!userCanFill(ui.CurrencyType)) {
      selectComboId(ui.CurrencyType, unwrap(m_lookups.roubleId()));
      applyCurrency();
    }
    if (!userCanFill(ui.CashType))
      ui.CashType->setCurrentIndex(kCashless);
  });
  if (!filled)
    return false;
  takeSnapshot();
  updateFileButtons();
  return true;
}

bool OrderEditor::loadOrder(qint64 orderId, Opening opening) {
  Ui::OrderEditor& ui = *m_ui;
  m_newOrder = false;
  switch (opening) {
  case Opening::Edit:
    setOpening(QStringLiteral("Редактирование заказа"), QStringLiteral("Сохранить"), false, ui.OrderSheet);
    break;
  case Opening::Duplicate:
    setOpening(QStringLiteral("Дублирование заказа"), QStringLiteral("Создать"), true, ui.OrderSheet);
    break;
  case Opening::Payment:
    setOpening(QStringLiteral("Редактирование заказа"), QStringLiteral("Сохранить"), false, ui.PaymentSheet);
    break;
  }
  const QScopedValueRollback filling(m_filling, true);
  bool found = false;
  const bool loaded = guarded([&] {
    const std::optional<StoredOrder> stored = unwrap(m_repository.load(orderId));
    if (!stored)
      return;
    found = true;
    // A duplicate is a new trip: it starts unpaid and without the source's files.
    const bool duplicate = opening == Opening::Duplicate;
    const StoredOrder o = duplicate ? unpaidCopy(*stored) : *stored;

    setComboEntries(ui.ClientName, unwrap(m_lookups.clients()), true);
    setComboEntries(ui.AutoType, unwrap(m_lookups.vehicleTypes()), true);
    setComboEntries(ui.OrderSourceCombo, unwrap(m_lookups.sources()), false);
    setSpecBlocked(true);
    setComboEntries(ui.WorkerName, unwrap(m_lookups.carriers()), true);
    ui.Attachments->clear();
    ui.GoToDone->show();

    m_orderId = o.id;
    m_loaded = *stored; // as stored, which a save over it is checked against
    ui.StartDate->setDate(o.start.date());
    ui.StartTime->setTime(o.start.time());
    ui.EndDate->setDate(o.end.date());
    ui.EndTime->setTime(o.end.time());
    m_totalMinutes = o.totalMinutes;
    ui.TotalTime->setText(formatDuration(o.totalMinutes));

    // Entries are chosen by their rows: a row deleted meanwhile leaves its list unchosen.
    selectComboId(ui.ClientName, o.clientId);
    setComboEntries(ui.ClientFaceCombo, unwrap(m_lookups.contactPersonsOf(o.clientId)), false);
    selectComboId(ui.ClientFaceCombo, o.contactPersonId);
    selectComboId(ui.AutoType, o.vehicleTypeId);
    ui.TransportDescription->setText(o.transportDescription);
    selectComboId(ui.OrderSourceCombo, o.sourceId);
    ui.Route->setText(o.route);
    ui.Load->setText(o.load);
    ui.Unload->setText(o.unload);
    ui.TO_CUSTOM->setText(o.destinationCustoms);
    ui.FREIGHT->setText(o.cargo);
    ui.RECEIVER->setText(o.receiver);
    ui.EXPEDITION->setPlainText(o.expedition);
    ui.Comment->setPlainText(o.comment);
    // Long texts show from their start.
    for (QLineEdit* edit : m_completed)
      edit->setCursorPosition(0);

    selectComboId(ui.WorkerName, o.carrierId);
    setComboEntries(ui.AutoCombo, unwrap(m_lookups.vehiclesOf(o.carrierId)), true);
    selectComboId(ui.AutoCombo, o.vehicleId);
    setComboEntries(ui.DriverCombo, unwrap(m_lookups.driversOf(o.vehicleId)), true);
    selectComboId(ui.DriverCombo, o.driverId);
    setComboEntries(ui.WorkerManagerCombo, unwrap(m_lookups.managersOf(o.carrierId)), true);
    selectComboId(ui.WorkerManagerCombo, o.managerId);

    ui.GoToDone->setChecked(o.done);
    // An archived order can be looked at, not saved.
    ui.OKBtn->setEnabled(!o.done);

    if (o.adId != 0 || o.dispatcherId != 0) {
      const bool advertising = o.adId != 0;
      ui.SpecLabel->setText(advertising ? QStringLiteral("Вид рекламы:") : QStringLiteral("ФИО диспетчера:"));
      setComboEntries(ui.SpecCombo, unwrap(advertising ? m_lookups.adChannels() : m_lookups.dispatchers()), true);
      selectComboId(ui.SpecCombo, advertising ? o.adId : o.dispatcherId);
      setSpecBlocked(false);
    } else {
      ui.SpecCombo->clear();
    }

    fillPaymentLists();
    selectComboId(ui.CurrencyType, o.currencyId);
    ui.CashType->setCurrentIndex(o.cashType >= 0 && o.cashType < kCashTypes.size() ? o.cashType : -1);
    selectComboId(ui.Tarif, o.tariffId);
    ui.WayPrice->setAmount(o.freightRate);
    ui.Summ->setAmount(o.sum);
    const auto loadSide = [](const PaymentSide& side, bool paid, Money sum, const QDate& date, Money roubles) {
      side.paid->setChecked(paid);
      side.sum->setAmount(sum);
      side.datePanel->setVisible(paid);
      side.date->setDate(paid && date.isValid() ? date : Clock::today());
      side.roubles->setAmount(roubles);
    };
    loadSide(m_client, o.clientPaid, o.clientSum, o.clientPaymentDate, o.clientRoubles);
    loadSide(m_carrier, o.carrierPaid, o.carrierSum, o.carrierPaymentDate, o.carrierRoubles);
    ui.Profit->setAmount(o.profit);
    applyCurrency();
    m_tariffDefault = o.currencyId != 0 ? unwrap(m_lookups.tariffDefault(o.tariffId, o.currencyId)) : Money();
    m_grid->setStoredAmounts(unwrap(m_repository.expenses(o.id)));

    if (!duplicate) {
      for (const QString& name : unwrap(m_repository.attachmentNames(o.id)))
        ui.Attachments->addItem(attachmentItem({name, {}}));
    }

    ui.ClientName->setToolTip(unwrap(m_lookups.clientContacts(o.clientId)));
    ui.ClientFaceCombo->setToolTip(unwrap(m_lookups.contactPersonPhone(o.contactPersonId)));
    ui.WorkerName->setToolTip(unwrap(m_lookups.carrierPhones(o.carrierId)).phone);
    ui.DriverCombo->setToolTip(unwrap(m_lookups.driverPhone(o.driverId)));
    ui.WorkerManagerCombo->setToolTip(unwrap(m_lookups.managerPhone(o.managerId)));
    // The stored total stays as it was saved; only the type's minutes are read.
    setVehicleTypeTimes(unwrap(m_lookups.vehicleTypeTimes(o.vehicleTypeId)));
  });
  if (!loaded)
    return false;
  if (!found) {
    msg::warning(this, OrderRepository::notFoundText(orderId));
    return false;
  }
  // The amounts show as stored; only the debt follows them.
  updateDebt();
  takeSnapshot();
  updateFileButtons();
  return true;
}

void OrderEditor::fillPaymentLists() {
  m_grid->setKinds(unwrap(m_lookups.activeExpenseKinds()));
  m_grid->setCurrency(QString());
  setComboEntries(m_ui->CurrencyType, unwrap(m_lookups.currencies()), true);
  setComboEntries(m_ui->Tarif, unwrap(m_lookups.activeTariffs()), true);
}

void OrderEditor::resetPaymentPage() {
  Ui::OrderEditor& ui = *m_ui;
  ui.CashType->setCurrentIndex(-1);
  setCurrencySuffix(QString());
  ui.WayPrice->setAmount({});
  m_tariffDefault = {};
  ui.Summ->setAmount({});
  for (const PaymentSide& side : {m_client, m_carrier}) {
    side.paid->setChecked(false);
    side.datePanel->hide();
    side.date->setDate(Clock::today());
    side.sum->setAmount({});
    side.roubles->setAmount({});
  }
  ui.Profit->setAmount({});
  ui.MustSumm->setAmount({});
  ui.MustLabel->hide();
  ui.MustSumm->hide();
}

void OrderEditor::setCurrencySuffix(const QString& currency) {
  const QString suffix = currency.isEmpty() ? QString() : u' ' + currency;
  for (QDoubleSpinBox* amount : {m_ui->WayPrice, m_ui->Summ, m_ui->ClientSumm, m_ui->WorkerSumm, m_ui->MustSumm})
    amount->setSuffix(suffix);
  for (QDoubleSpinBox* roubles : {m_ui->ClientRUBSumm, m_ui->WorkerRUBSumm, m_ui->Profit})
    roubles->setSuffix(QStringLiteral(" руб."));
}

void OrderEditor::setSpecBlocked(bool blocked) {
  m_extraShown = !blocked;
  m_ui->Blocked->setVisible(blocked);
  for (QWidget* field : std::initializer_list<QWidget*>{m_ui->SpecLabel, m_ui->SpecStar, m_ui->SpecCombo})
    field->setVisible(!blocked);
}

void OrderEditor::setVehicleTypeTimes(const VehicleTypeTimes& times) {
  m_minimumMinutes = times.minimum;
  m_deliveryMinutes = times.delivery;
  m_ui->MinTime->setText(formatDuration(times.minimum));
  m_ui->ComingTime->setText(formatDuration(times.delivery));
}

void OrderEditor::takeSnapshot() {
  const OrderInput order = collectInput();
  m_snapshot = trackedTexts(order);
  m_openedState = m_snapshot + expenseState(order);
}

QStringList OrderEditor::expenseState(const OrderInput& order) {
  QStringList state;
  for (const ExpenseLine& line : order.expenses)
    state.append(QStringLiteral("%1=%2").arg(line.kindId).arg(line.amount ? line.amount->toPlainString() : "-"));
  return state;
}

void OrderEditor::reject() {
  // An archived order cannot be saved, so there is nothing to ask.
  const OrderInput order = collectInput();
  const bool changed = !m_openedState.isEmpty() && trackedTexts(order) + expenseState(order) != m_openedState;
  if (msg::mayCloseUnsaved(this, changed && m_ui->OKBtn->isEnabled(), QStringLiteral("Сохранить изменения в заказе?"),
                           [this] { okBtnClick(); }))
    QDialog::reject();
}

void OrderEditor::done(int result) {
  QDialog::done(result);
  if (m_directoriesOpened)
    Q_EMIT m_context.orderEvents().directoriesChanged();
  m_directoriesOpened = false;
}

void OrderEditor::updateFileButtons() {
  const bool selected = m_ui->Attachments->currentItem() != nullptr;
  for (QPushButton* button : {m_ui->DelFileBtn, m_ui->OpenFileBtn, m_ui->SaveFileBtn})
    button->setEnabled(selected);
}

OrderInput OrderEditor::collectInput() const {
  const Ui::OrderEditor& ui = *m_ui;
  OrderInput o;
  o.clientId = selectedComboId(ui.ClientName);
  o.contactPersonId = selectedComboId(ui.ClientFaceCombo);
  o.start = QDateTime(ui.StartDate->date(), ui.StartTime->time());
  o.end = QDateTime(ui.EndDate->date(), ui.EndTime->time());
  o.totalMinutes = m_totalMinutes;
  o.route = ui.Route->text().trimmed();
  o.load = ui.Load->text().trimmed();
  o.unload = ui.Unload->text().trimmed();
  o.destinationCustoms = ui.TO_CUSTOM->text().trimmed();
  o.cargo = ui.FREIGHT->text().trimmed();
  o.receiver = ui.RECEIVER->text().trimmed();
  o.expedition = ui.EXPEDITION->toPlainText();
  o.vehicleTypeId = selectedComboId(ui.AutoType);
  o.transportDescription = ui.TransportDescription->text().trimmed();
  o.carrierId = selectedComboId(ui.WorkerName);
  o.vehicleId = selectedComboId(ui.AutoCombo);
  o.driverId = selectedComboId(ui.DriverCombo);
  o.managerId = selectedComboId(ui.WorkerManagerCombo);
  o.sourceId = selectedComboId(ui.OrderSourceCombo);
  if (m_extraShown) {
    const QString source = selectedComboText(ui.OrderSourceCombo);
    if (source == kAdvertising)
      o.adId = selectedComboId(ui.SpecCombo);
    else if (source == kDispatcher)
      o.dispatcherId = selectedComboId(ui.SpecCombo);
  }
  o.comment = ui.Comment->toPlainText();
  for (int row = 0; row < ui.Attachments->count(); ++row)
    o.attachments.append(entryOf(ui.Attachments->item(row)));
  o.currencyId = selectedComboId(ui.CurrencyType);
  o.cashType = ui.CashType->currentIndex();
  o.tariffId = selectedComboId(ui.Tarif);
  o.freightRate = ui.WayPrice->amount();
  o.sum = ui.Summ->amount();
  o.clientPaid = ui.ClientPayment->isChecked();
  o.clientSum = ui.ClientSumm->amount();
  o.clientPaymentDate = ui.ClientPaymentDate->date();
  o.clientRoubles = ui.ClientRUBSumm->amount();
  o.carrierPaid = ui.WorkerPayment->isChecked();
  o.carrierSum = ui.WorkerSumm->amount();
  o.carrierPaymentDate = ui.WorkerPaymentDate->date();
  o.carrierRoubles = ui.WorkerRUBSumm->amount();
  o.profit = ui.Profit->amount();
  // Only an edit archives: a new or duplicated order is stored active.
  o.done = !m_insert && ui.GoToDone->isChecked();
  o.expenses = m_grid->lines();

  OrderChoiceTexts& shown = o.shown;
  shown.client = selectedComboText(ui.ClientName);
  shown.contactPerson = selectedComboText(ui.ClientFaceCombo);
  shown.vehicleType = selectedComboText(ui.AutoType);
  shown.carrier = selectedComboText(ui.WorkerName);
  shown.vehicle = selectedComboText(ui.AutoCombo);
  shown.driver = selectedComboText(ui.DriverCombo);
  shown.manager = selectedComboText(ui.WorkerManagerCombo);
  shown.source = selectedComboText(ui.OrderSourceCombo);
  shown.extra = m_extraShown ? selectedComboText(ui.SpecCombo) : QString();
  shown.currency = selectedComboText(ui.CurrencyType);
  shown.tariff = selectedComboText(ui.Tarif);
  return o;
}

// ---- Look-up cascade

void OrderEditor::clientNameChange() {
  if (m_filling)
    return;
  const qint64 client = selectedComboId(m_ui->ClientName);
  guarded([&] {
    m_ui->ClientName->setToolTip(unwrap(m_lookups.clientContacts(client)));
    setComboEntries(m_ui->ClientFaceCombo, unwrap(m_lookups.contactPersonsOf(client)), false);
  });
  m_ui->ClientFaceCombo->setToolTip(QString());
}

void OrderEditor::clientFaceComboChange() {
  if (m_filling)
    return;
  guarded([&] {
    m_ui->ClientFaceCombo->setToolTip(unwrap(m_lookups.contactPersonPhone(selectedComboId(m_ui->ClientFaceCombo))));
  });
}

void OrderEditor::autoTypeChange() {
  if (m_filling)
    return;
  guarded([&] { setVehicleTypeTimes(unwrap(m_lookups.vehicleTypeTimes(selectedComboId(m_ui->AutoType)))); });
  recalcTotalTime();
}

void OrderEditor::startDateChange(bool startDateChanged) {
  if (m_filling)
    return;
  recalcTotalTime();
  // A new loading day moves the agreed delivery to the same day.
  if (startDateChanged)
    m_ui->EndDate->setDate(m_ui->StartDate->date());
}

void OrderEditor::recalcTotalTime() {
  const QDateTime start(m_ui->StartDate->date(), m_ui->StartTime->time());
  const QDateTime end(m_ui->EndDate->date(), m_ui->EndTime->time());
  m_totalMinutes = totalOrderMinutes(start, end, m_minimumMinutes, m_deliveryMinutes);
  m_ui->TotalTime->setText(formatDuration(m_totalMinutes));
}

void OrderEditor::workerNameChange() {
  if (m_filling)
    return;
  const qint64 carrier = selectedComboId(m_ui->WorkerName);
  guarded([&] {
    const CarrierPhones phones = unwrap(m_lookups.carrierPhones(carrier));
    m_ui->WorkerName->setToolTip(QStringLiteral("Телефон: %1\nФакс: %2").arg(phones.phone, phones.fax));
    m_ui->DriverCombo->clear();
    setComboEntries(m_ui->AutoCombo, unwrap(m_lookups.vehiclesOf(carrier)), true);
    setComboEntries(m_ui->WorkerManagerCombo, unwrap(m_lookups.managersOf(carrier)), true);
  });
  m_ui->DriverCombo->setToolTip(QString());
  m_ui->WorkerManagerCombo->setToolTip(QString());
}

void OrderEditor::autoComboChange() {
  if (m_filling)
    return;
  guarded(
      [&] { setComboEntries(m_ui->DriverCombo, unwrap(m_lookups.driversOf(selectedComboId(m_ui->AutoCombo))), true); });
  m_ui->DriverCombo->setToolTip(QString());
}

void OrderEditor::driverComboChange() {
  if (m_filling)
    return;
  guarded([&] { m_ui->DriverCombo->setToolTip(unwrap(m_lookups.driverPhone(selectedComboId(m_ui->DriverCombo)))); });
}

void OrderEditor::workerManagerComboChange() {
  if (m_filling)
    return;
  guarded([&] {
    m_ui->WorkerManagerCombo->setToolTip(unwrap(m_lookups.managerPhone(selectedComboId(m_ui->WorkerManagerCombo))));
  });
}

void OrderEditor::orderSourceComboChange() {
  if (m_filling)
    return;
  const QString source = selectedComboText(m_ui->OrderSourceCombo);
  if (source != kAdvertising && source != kDispatcher) {
    setSpecBlocked(true);
    return;
  }
  const bool advertising = source == kAdvertising;
  const bool filled = guarded([&] {
    setComboEntries(m_ui->SpecCombo, unwrap(advertising ? m_lookups.adChannels() : m_lookups.dispatchers()), true);
  });
  m_ui->SpecLabel->setText(advertising ? QStringLiteral("Вид рекламы:") : QStringLiteral("ФИО диспетчера:"));
  setSpecBlocked(!filled);
}

// ---- Pickers

void OrderEditor::searchClientBtnClick() {
  PartyPicker picker(m_context, PartyPicker::Kind::Client, this);
  if (picker.exec() == QDialog::Accepted) {
    const QSignalBlocker blocker(m_ui->ClientName);
    selectComboText(m_ui->ClientName, picker.chosen());
  }
  // Closed either way: the contact persons follow the client now shown.
  clientNameChange();
}

void OrderEditor::searchWorkerBtnClick() {
  PartyPicker picker(m_context, PartyPicker::Kind::Carrier, this);
  if (picker.exec() == QDialog::Accepted) {
    const QSignalBlocker blocker(m_ui->WorkerName);
    selectComboText(m_ui->WorkerName, picker.chosen());
  }
  workerNameChange();
}

void OrderEditor::selectRouteBtnClick() {
  EarlierValuePicker picker(m_context, EarlierField::Route, this);
  if (picker.prepare(selectedComboId(m_ui->ClientName)) && picker.exec() == QDialog::Accepted)
    m_ui->Route->setText(picker.chosenText());
}

void OrderEditor::expeditionSearchBtnClick() {
  EarlierValuePicker picker(m_context, EarlierField::Expedition, this);
  if (picker.prepare(selectedComboId(m_ui->ClientName)) && picker.exec() == QDialog::Accepted)
    m_ui->EXPEDITION->setPlainText(picker.chosenText());
}

void OrderEditor::commentSearchBtnClick() {
  if (!m_remarkPicker)
    m_remarkPicker = std::make_unique<EarlierValuePicker>(m_context, EarlierField::Remark, this);
  if (m_remarkPicker->prepare(0) && m_remarkPicker->exec() == QDialog::Accepted)
    m_ui->Comment->setPlainText(m_remarkPicker->chosenText());
}

// ---- Directory entries added from the editor

void OrderEditor::refill(QComboBox* combo, const QList<ListEntry>& entries, bool sorted, qint64 selectId) {
  setComboEntries(combo, entries, sorted);
  selectQuietly(combo, selectId);
}

void OrderEditor::addClientBtnClick() {
  ClientEditor editor(m_context, this);
  editor.prepare(EntryEditor::Mode::Create, QStringLiteral("Создание Клиента"), QStringLiteral("Создать"));
  editor.exec();
  // A client is stored with its first contact person, even when the editor is cancelled afterwards.
  guarded([&] { refill(m_ui->ClientName, unwrap(m_lookups.clients()), true, editor.storedId()); });
  clientNameChange();
  // The client just created is the one the order is for, with his contact person.
  if (editor.storedId() != 0 && chooseSingle(m_ui->ClientFaceCombo))
    clientFaceComboChange();
}

void OrderEditor::addClientFaceBtnClick() {
  const qint64 clientId = selectedComboId(m_ui->ClientName);
  if (clientId == 0)
    return;
  ContactPersonEditor editor(m_context, clientId, selectedComboText(m_ui->ClientName), this);
  editor.prepare(EntryEditor::Mode::Create, QStringLiteral("Новый заказчик"), QStringLiteral("Создать"));
  editor.exec();
  guarded(
      [&] { refill(m_ui->ClientFaceCombo, unwrap(m_lookups.contactPersonsOf(clientId)), false, editor.storedId()); });
  clientFaceComboChange();
}

void OrderEditor::addWorkerBtnClick() {
  CarrierEditor editor(m_context, this);
  editor.prepare(EntryEditor::Mode::Create, QStringLiteral("Создание Исполнителя"), QStringLiteral("Создать"));
  editor.exec();
  // A carrier is stored with its first vehicle or manager, even when the editor is cancelled afterwards.
  guarded([&] { refill(m_ui->WorkerName, unwrap(m_lookups.carriers()), true, editor.storedId()); });
  workerNameChange();
  if (editor.storedId() != 0)
    chooseCarrierSingles();
}

void OrderEditor::chooseCarrierSingles() {
  if (chooseSingle(m_ui->AutoCombo))
    autoComboChange();
  if (chooseSingle(m_ui->DriverCombo))
    driverComboChange();
  if (chooseSingle(m_ui->WorkerManagerCombo))
    workerManagerComboChange();
}

void OrderEditor::addAutoBtnClick() {
  const qint64 carrierId = selectedComboId(m_ui->WorkerName);
  if (carrierId == 0)
    return;
  VehicleEditor editor(m_context, carrierId, selectedComboText(m_ui->WorkerName), this);
  editor.prepare(EntryEditor::Mode::Create, QStringLiteral("Добавление автомобиля"), QStringLiteral("Добавить"));
  editor.exec();
  // The carrier's vehicles and managers afresh; the manager chosen before stays.
  const qint64 manager = selectedComboId(m_ui->WorkerManagerCombo);
  workerNameChange();
  if (selectQuietly(m_ui->WorkerManagerCombo, manager))
    workerManagerComboChange();
  if (editor.storedId() != 0) {
    selectQuietly(m_ui->AutoCombo, editor.storedId());
    autoComboChange();
    chooseCarrierSingles();
  }
}

void OrderEditor::addDriverBtnClick() {
  const qint64 vehicleId = selectedComboId(m_ui->AutoCombo);
  if (vehicleId == 0)
    return;
  DriverEditor editor(m_context, vehicleId, this);
  editor.prepare(EntryEditor::Mode::Create, QStringLiteral("Добавление водителя"), QStringLiteral("Добавить"));
  editor.exec();
  autoComboChange();
  if (editor.storedId() != 0) {
    selectQuietly(m_ui->DriverCombo, editor.storedId());
    driverComboChange();
  }
}

void OrderEditor::clientManagerBtnClick() {
  m_directoriesOpened = true;
  openDirectory(m_context, clientsDirectory(), this);
  guarded([&] { refill(m_ui->ClientName, unwrap(m_lookups.clients()), true); });
}

void OrderEditor::workerManagerBtnClick() {
  m_directoriesOpened = true;
  openDirectory(m_context, carriersDirectory(), this);
  guarded([&] { refill(m_ui->WorkerName, unwrap(m_lookups.carriers()), true); });
}

void OrderEditor::sourceManagerBtnClick() {
  m_directoriesOpened = true;
  openDirectory(m_context, orderSourcesDirectory(), this);
  guarded([&] { refill(m_ui->OrderSourceCombo, unwrap(m_lookups.sources()), false); });
}

// ---- Money page

void OrderEditor::applyCurrency() {
  const QString currency = selectedComboText(m_ui->CurrencyType);
  m_grid->setCurrency(currency);
  setCurrencySuffix(currency);
  guarded([&] { m_grid->setDefaults(unwrap(m_lookups.expenseDefaults(selectedComboId(m_ui->CurrencyType)))); });
}

void OrderEditor::currencyTypeChange() {
  if (m_filling)
    return;
  applyCurrency();
  // The focus stays in the list: the user goes on by Tab.
  tarifChange();
}

Money OrderEditor::currentTariffDefault() {
  const qint64 currency = selectedComboId(m_ui->CurrencyType);
  Money price;
  if (currency != 0)
    guarded([&] { price = unwrap(m_lookups.tariffDefault(selectedComboId(m_ui->Tarif), currency)); });
  return price;
}

void OrderEditor::tarifChange() {
  if (m_filling)
    return;
  const Money price = currentTariffDefault();
  // A rate the user typed is his: only an empty rate or the previous
  // tariff's own default gives way to the new default.
  const Money rate = m_ui->WayPrice->amount();
  if (rate.isZero() || rate == m_tariffDefault) {
    // One recalculation below, not one per signal.
    const QSignalBlocker blocker(m_ui->WayPrice);
    m_ui->WayPrice->setAmount(price);
  }
  m_tariffDefault = price;
  recalcOrderSum();
}

void OrderEditor::gridCheckBoxClick(int row, bool ticked) {
  if (!ticked && m_grid->amount(row) &&
      !msg::confirm(this, QStringLiteral("Вы действительно хотите отменить дополнительный расход?"),
                    QStringLiteral("Подтверждение"))) {
    m_grid->setTicked(row, true);
    return;
  }
  m_grid->setAmount(row, ticked ? std::optional(m_grid->defaultAmount(row)) : std::nullopt);
  recalcOrderSum();
}

void OrderEditor::recalcOrderSum() {
  if (m_filling)
    return;
  m_ui->Summ->setAmount(orderSum(m_ui->WayPrice->amount(), m_grid->amounts()));
  updateDebt();
}

void OrderEditor::recalcProfit() {
  if (m_filling)
    return;
  m_ui->Profit->setAmount(orderProfit(m_ui->ClientRUBSumm->amount(), m_ui->WorkerRUBSumm->amount()));
  updateDebt();
}

void OrderEditor::updateDebt() {
  const std::optional<Money> debt =
      clientDebt(m_ui->ClientPayment->isChecked(), m_ui->Summ->amount(), m_ui->ClientSumm->amount());
  m_ui->MustSumm->setAmount(debt.value_or(Money()));
  m_ui->MustLabel->setVisible(debt.has_value());
  m_ui->MustSumm->setVisible(debt.has_value());
}

void OrderEditor::paymentClick(const PaymentSide& side, bool copyOrderSum) {
  if (m_filling)
    return;
  if (side.paid->isChecked()) {
    side.date->setDate(Clock::today());
    if (copyOrderSum)
      side.sum->setAmount(m_ui->Summ->amount());
    side.datePanel->show();
    updateRubSum(side);
  } else {
    side.conversion->cancel();
    side.datePanel->hide();
    side.roubles->setAmount({});
  }
  recalcProfit();
}

void OrderEditor::updateRubSum(const PaymentSide& side) {
  side.conversion->convert();
}

// ---- Attachments

void OrderEditor::addFileBtnClick() {
  const QString path = FileDialogs::instance().openFile(this, QStringLiteral("Прикрепить файл"), kAllFiles);
  if (path.isEmpty())
    return;
  const AttachmentEntry entry{path, path};
  // Stored files are told apart by name, so one order cannot hold two of a name.
  for (int row = 0; row < m_ui->Attachments->count(); ++row) {
    if (entryOf(m_ui->Attachments->item(row)).fileName().compare(entry.fileName(), Qt::CaseInsensitive) == 0) {
      msg::warning(this, QStringLiteral("Файл с именем «%1» уже прикреплен к заказу.\n"
                                        "Переименуйте файл или удалите из списка прежний.")
                             .arg(entry.fileName()));
      return;
    }
  }
  m_ui->Attachments->addItem(attachmentItem(entry));
  m_ui->Attachments->setCurrentRow(m_ui->Attachments->count() - 1);
}

void OrderEditor::delFileBtnClick() {
  delete m_ui->Attachments->currentItem();
  updateFileButtons();
}

void OrderEditor::openFileBtnClick() {
  const QListWidgetItem* item = m_ui->Attachments->currentItem();
  if (!item)
    return;
  const AttachmentEntry entry = entryOf(item);
  QString path = entry.newPath;
  if (!entry.isNew()) {
    // A stored file opens from a fresh copy in the user's own folder.
    const bool written = guarded([&] {
      const std::optional<QByteArray> content = unwrap(m_repository.attachmentContent(m_orderId, entry.text));
      if (!content)
        fail(QStringLiteral("Файл «%1» не найден в базе данных.").arg(entry.text));
      const QString folder = unwrap(attachmentCopyFolder(accountName(m_context.session().user.login)));
      path = unwrap(writeAttachmentCopy(folder, entry.text, *content));
    });
    if (!written)
      return;
  }
  if (!Desktop::instance().open(QUrl::fromLocalFile(path)))
    msg::warning(this, QStringLiteral("Не удается открыть файл «%1».").arg(QDir::toNativeSeparators(path)));
}

void OrderEditor::saveFileBtnClick() {
  const QListWidgetItem* item = m_ui->Attachments->currentItem();
  if (!item)
    return;
  const AttachmentEntry entry = entryOf(item);
  const QString target =
      FileDialogs::instance().saveFile(this, QStringLiteral("Сохранить файл"), entry.fileName(), kAllFiles);
  if (target.isEmpty())
    return;
  guarded([&] {
    QByteArray content;
    if (entry.isNew()) {
      content = unwrap(readFileContent(entry.newPath));
    } else {
      const std::optional<QByteArray> stored = unwrap(m_repository.attachmentContent(m_orderId, entry.text));
      if (!stored)
        fail(QStringLiteral("Файл «%1» не найден в базе данных.").arg(entry.text));
      content = *stored;
    }
    unwrap(writeFileContent(target, content));
  });
}

// ---- Saving

bool OrderEditor::checkComplete() {
  Ui::OrderEditor& ui = *m_ui;
  const auto chosen = [](const QComboBox* combo) { return combo->currentIndex() >= 0; };
  struct Required {
    QWidget* control;
    const QLabel* label;
    bool filled;
    // The list the control's entries depend on: without a choice there, they cannot be chosen.
    const QComboBox* owner = nullptr;
  };
  const Required required[] = {
      {ui.ClientName, ui.ClientLabel, chosen(ui.ClientName)},
      {ui.ClientFaceCombo, ui.ClientFaceLabel, chosen(ui.ClientFaceCombo), ui.ClientName},
      {ui.AutoType, ui.AutoTypeLabel, chosen(ui.AutoType)},
      {ui.Route, ui.RouteLabel, !ui.Route->text().trimmed().isEmpty()},
      {ui.FREIGHT, ui.FREIGHTLabel, !ui.FREIGHT->text().trimmed().isEmpty()},
      {ui.WorkerName, ui.WorkerNameLabel, chosen(ui.WorkerName)},
      {ui.AutoCombo, ui.AutoComboLabel, chosen(ui.AutoCombo), ui.WorkerName},
      {ui.DriverCombo, ui.DriverComboLabel, chosen(ui.DriverCombo), ui.AutoCombo},
      {ui.WorkerManagerCombo, ui.WorkerManagerComboLabel, chosen(ui.WorkerManagerCombo), ui.WorkerName},
      {ui.OrderSourceCombo, ui.OrderSourceLabel, chosen(ui.OrderSourceCombo)},
      {ui.SpecCombo, ui.SpecLabel, !m_extraShown || chosen(ui.SpecCombo)},
      {ui.CurrencyType, ui.CurrencyTypeLabel, chosen(ui.CurrencyType)},
      {ui.CashType, ui.CashTypeLabel, chosen(ui.CashType)},
      {ui.Tarif, ui.TarifLabel, chosen(ui.Tarif)},
  };
  for (const Required& field : required) {
    // A field the user's rights hide or lock (or whose owner he could not
    // choose) is not asked of him: he could not fill it.
    if (field.filled || !userCanFill(field.control) || (field.owner && !chosen(field.owner)))
      continue;
    ui.PageControl->setCurrentWidget(ui.PaymentSheet->isAncestorOf(field.control) ? ui.PaymentSheet : ui.OrderSheet);
    QString caption = field.label->text();
    if (caption.endsWith(u':'))
      caption.chop(1);
    msg::warning(this,
                 QStringLiteral("Все обязательные поля должны быть заполнены.\nНе заполнено поле «%1».").arg(caption));
    field.control->setFocus();
    return false;
  }
  return true;
}

void OrderEditor::okBtnClick() {
  if (!checkComplete())
    return;
  const OrderInput order = collectInput();
  if (order.start > order.end) {
    msg::warning(this, QStringLiteral("Неправильно заданы начало и окончание заказа."));
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  Result<void> saved;
  if (m_insert) {
    const Result<qint64> id = m_repository.insert(order, m_context.session().user.id, m_context.journal());
    if (id)
      m_orderId = *id;
    else
      saved = id.error();
  } else {
    saved = m_repository.update(m_orderId, m_loaded, order, changeLines(m_snapshot, trackedTexts(order)),
                                m_context.journal());
  }
  QApplication::restoreOverrideCursor();
  if (!saved) {
    // Nothing was stored; the window stays open with everything typed.
    msg::failure(this, saved.error());
    return;
  }
  Q_EMIT m_context.orderEvents().orderSaved(m_orderId, m_insert);
  accept();
}

} // namespace vh
