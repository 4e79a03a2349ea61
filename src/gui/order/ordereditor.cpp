#include "gui/order/ordereditor.h"

#include "core/common/clock.h"
#include "core/debts/creditcheck.h"
#include "core/directories/paymenttermsrepository.h"
#include "core/order/orderchanges.h"
#include "gui/app/appcontext.h"
#include "gui/common/comboutil.h"
#include "gui/common/fieldshortcuts.h"
#include "gui/common/formstyle.h"
#include "gui/common/guarded.h"
#include "gui/common/messages.h"
#include "gui/common/rightsapplier.h"
#include "gui/common/screenfit.h"
#include "gui/common/windowplacement.h"
#include "gui/order/attachmentlist.h"
#include "gui/order/carrierpart.h"
#include "gui/order/clientpart.h"
#include "gui/order/documentspage.h"
#include "gui/order/earliercompletion.h"
#include "gui/order/earliervaluepicker.h"
#include "gui/order/moneypage.h"
#include "gui/order/orderchangedbar.h"
#include "gui/order/sourcepart.h"
#include "gui/order/termspart.h"

#include "ui_ordereditor.h"

#include <QApplication>
#include <QBoxLayout>
#include <QScopedValueRollback>
#include <QScrollArea>

namespace vh {

namespace {

// The current moment to the minute, as the time pickers hold it.
QTime currentMinute() {
  const QTime now = Clock::now().time();
  return QTime(now.hour(), now.minute());
}

} // namespace

OrderEditor::OrderEditor(AppContext& context, QWidget* parent) :
    QDialog(parent), m_context(context), m_ui(std::make_unique<Ui::OrderEditor>()), m_lookups(context.db()),
    m_repository(context.db()) {
  m_ui->setupUi(this);
  setObjectName(QStringLiteral("TTransOrderForm"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
  attachParts();
  style();
  // The size the pages ask for side by side, before they learn to scroll;
  // the screen's edges shrink it where they must.
  const QSize natural = layout()->sizeHint();
  makePagesScrollable();
  resize(natural.expandedTo(size()));
  m_bindings = bindings();

  Ui::OrderEditor& ui = *m_ui;
  // The search and add buttons of each field, reached from the field itself.
  new FieldShortcuts(this, ui.PageControl,
                     {{ui.ClientName, ui.SearchClientBtn, ui.AddClientBtn},
                      {ui.ClientFaceCombo, nullptr, ui.AddClientFaceBtn},
                      {ui.Route, ui.SelectRouteBtn, nullptr},
                      {ui.EXPEDITION, ui.ExpeditionSearchBtn, nullptr},
                      {ui.WorkerName, ui.SearchWorkerBtn, ui.AddWorkerBtn},
                      {ui.AutoCombo, nullptr, ui.AddAutoBtn},
                      {ui.DriverCombo, nullptr, ui.AddDriverBtn},
                      {ui.Comment, ui.CommentSearchBtn, nullptr}});
  m_completion = new EarlierCompletion(
      context.db(), {ui.Route, ui.Load, ui.Unload, ui.TO_CUSTOM, ui.FREIGHT, ui.RECEIVER, ui.TransportDescription},
      this);

  connect(ui.AutoType, &QComboBox::currentIndexChanged, this, &OrderEditor::vehicleTypeChanged);
  connect(ui.SelectRouteBtn, &QAbstractButton::clicked, this, &OrderEditor::pickRoute);
  connect(ui.ExpeditionSearchBtn, &QAbstractButton::clicked, this, &OrderEditor::pickExpedition);
  connect(ui.CommentSearchBtn, &QAbstractButton::clicked, this, &OrderEditor::pickRemark);
  connect(ui.OKBtn, &QPushButton::clicked, this, &OrderEditor::save);
  connect(ui.CancelBtn, &QPushButton::clicked, this, &OrderEditor::reject);

  // Over the pages: another user saved the order meanwhile.
  m_changedBar = new OrderChangedBar(this);
  static_cast<QBoxLayout*>(layout())->insertWidget(0, m_changedBar);
  connect(m_changedBar, &OrderChangedBar::reloadRequested, this, &OrderEditor::reloadChanged);
  connect(&m_context.orderEvents(), &OrderEvents::changedElsewhere, this, &OrderEditor::checkChangedElsewhere);

  applyRights(this, m_context.session().rights);
  new WindowPlacement(this, m_context.session().user.login);
  ui.PaymentSheet->followRights();
}

OrderEditor::~OrderEditor() = default;

void OrderEditor::attachParts() {
  Ui::OrderEditor& ui = *m_ui;
  ui.ClientGroup->attach(m_context, ui);
  ui.TermsGroup->attach(ui);
  ui.TransportGroup->attach(m_context, ui);
  ui.SourceGroup->attach(m_context, ui);
  ui.Attachments->attach(m_context, ui);
  ui.PaymentSheet->attach(m_context, ui);
  m_documents = new DocumentsPage(ui.PageControl);
  ui.PageControl->addTab(m_documents, QStringLiteral("Документы"));
  m_documents->setUnloading([this] { return m_ui->TermsGroup->end(); });
  // A party chosen brings its payment terms; the order may change them.
  connect(ui.ClientName, &QComboBox::currentIndexChanged, this, [this] { takePartyTerms(PaymentSide::Client); });
  connect(ui.WorkerName, &QComboBox::currentIndexChanged, this, [this] { takePartyTerms(PaymentSide::Carrier); });
  const auto opened = [this] { m_directoriesOpened = true; };
  connect(ui.ClientGroup, &ClientPart::directoryOpened, this, opened);
  connect(ui.TransportGroup, &CarrierPart::directoryOpened, this, opened);
  connect(ui.SourceGroup, &SourcePart::directoryOpened, this, opened);
}

void OrderEditor::style() {
  Ui::OrderEditor& ui = *m_ui;
  markRequiredFields(this);
  alignCaptions({ui.clientGrid, ui.termsGrid, ui.cargoGrid});
  alignCaptions({ui.transportGrid, ui.sourceGrid, ui.notesGrid});
  // Narrow enough for both columns side by side on a 1024 pixel wide screen;
  // the fields widen with the window.
  const int fieldWidth = fontMetrics().averageCharWidth() * 24;
  for (QWidget* field :
       std::initializer_list<QWidget*>{ui.ClientName, ui.Route, ui.AutoType, ui.WorkerName, ui.CurrencyType})
    field->setMinimumWidth(fieldWidth);
  for (QWidget* memo : std::initializer_list<QWidget*>{ui.EXPEDITION, ui.Comment})
    memo->setMinimumHeight(fontMetrics().lineSpacing() * 3 + 12);
  // The window has one size whichever command opens it.
  keepRoomWhenHidden({ui.GoToDone});
  resize(layout()->minimumSize().expandedTo(QSize(fieldWidth * 5, 0)));
}

void OrderEditor::makePagesScrollable() {
  // On a small or scaled screen the pages scroll, and their columns lie one
  // under another while the window is too narrow for them side by side; the
  // buttons under the pages stay in view.
  QTabWidget* pages = m_ui->PageControl;
  for (int i = 0; i < pages->count(); ++i) {
    QWidget* page = pages->widget(i);
    auto* columns = qobject_cast<QBoxLayout*>(page->layout());
    QScrollArea* scroll = ScreenFit::makeScrollable(page);
    if (columns && (columns->direction() == QBoxLayout::LeftToRight || columns->direction() == QBoxLayout::RightToLeft))
      ScreenFit::wrapColumns(columns, scroll);
  }
}

void OrderEditor::fillLists() {
  Ui::OrderEditor& ui = *m_ui;
  ui.ClientGroup->fillLists();
  setComboEntries(ui.AutoType, unwrap(m_lookups.vehicleTypes()), true);
  ui.TransportGroup->fillLists();
  ui.SourceGroup->fillLists();
  ui.PaymentSheet->fillLists();
}

void OrderEditor::fill(const OrderRecord& order) {
  // The order's own terms, not its parties' present ones.
  const QScopedValueRollback filling(m_filling, true);
  for (const Binding& binding : std::as_const(m_bindings))
    binding.fill(order);
}

bool OrderEditor::creditAccepted(const OrderInput& order) {
  if (order.clientId == 0)
    return true;
  DebtRepository debts(m_context.db());
  const Result<PartyTerms> terms = PaymentTermsRepository(m_context.db()).read(PaymentSide::Client, order.clientId);
  const QDateTime now = Clock::now();
  const Result<QList<PartyStanding>> standing = debts.standing(DebtSide::Clients, order.clientId, now);
  const Result<double> rate = debts.roublesPerUnit(order.currencyId);
  if (!terms || !standing || !rate) {
    msg::failure(this, !terms ? terms.error() : !standing ? standing.error() : rate.error());
    return false;
  }
  const std::optional<Money> roubles = *rate > 0 ? order.sum.times(*rate) : std::nullopt;
  const QString warning = creditWarning(order.shown.client, terms->creditLimit, *standing, roubles, now);
  return warning.isEmpty() || msg::confirm(this, warning, QStringLiteral("Предупреждение"));
}

void OrderEditor::takePartyTerms(PaymentSide side) {
  if (m_filling)
    return;
  const qint64 party = side == PaymentSide::Client ? m_ui->ClientGroup->clientId() : m_ui->TransportGroup->carrierId();
  const Result<PartyTerms> terms = PaymentTermsRepository(m_context.db()).read(side, party);
  if (terms)
    m_documents->setTerms(side, terms->terms);
  else
    msg::failure(this, terms.error());
}

OrderInput OrderEditor::collectInput() const {
  const Ui::OrderEditor& ui = *m_ui;
  OrderInput o;
  for (const Binding& binding : m_bindings)
    binding.collect(o);
  o.attachments = ui.Attachments->attachments();
  o.expenses = ui.PaymentSheet->expenses();
  o.payments = ui.PaymentSheet->payments();
  o.carrierDocuments = m_documents->carrierDocuments();
  const CarrierPart* carrier = ui.TransportGroup;
  o.shown = {ui.ClientGroup->clientText(),   ui.ClientGroup->contactPersonText(),
             selectedComboText(ui.AutoType), carrier->carrierText(),
             carrier->vehicleText(),         carrier->driverText(),
             carrier->managerText(),         ui.SourceGroup->sourceText(),
             ui.SourceGroup->detailText(),   ui.PaymentSheet->currencyText(),
             ui.PaymentSheet->tariffText(),  ui.PaymentSheet->carrierCurrencyText()};
  return o;
}

int OrderEditor::totalMinutes() const {
  return m_ui->TermsGroup->totalMinutes();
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
  m_changedBar->hide();
  setOpening(QStringLiteral("Создание заказа"), QStringLiteral("Создать"), true, ui.OrderSheet);
  const bool filled = guarded(this, [&] {
    fillLists();
    m_completion->markStale();
    OrderRecord blank;
    blank.cashType = -1;
    blank.start = blank.end = QDateTime(Clock::today(), currentMinute());
    fill(blank);
    m_loadedPayments = {};
    ui.PaymentSheet->setPayments(m_loadedPayments);
    ui.TermsGroup->showTotalUndetermined();
    ui.Attachments->setStored(0, {});
    m_documents->setCarrierDocuments({});
    ui.GoToDone->hide();
    // What the user may not fill is not asked of him: a new order gets the
    // defaults instead (the rouble, cashless, no tariff, no amounts or marks).
    if (!userCanFill(ui.CurrencyType))
      ui.PaymentSheet->setCurrencyId(unwrap(m_lookups.roubleId()));
    if (!userCanFill(ui.CashType))
      ui.PaymentSheet->setCashType(kCashless);
  });
  if (!filled)
    return false;
  takeSnapshot();
  return true;
}

bool OrderEditor::loadOrder(qint64 orderId, Opening opening) {
  Ui::OrderEditor& ui = *m_ui;
  m_newOrder = false;
  // The title says which order is open: several may be worked on in a row.
  const QString openOrder = QStringLiteral("Заказ № %1").arg(orderId);
  switch (opening) {
  case Opening::Edit: setOpening(openOrder, QStringLiteral("Сохранить"), false, ui.OrderSheet); break;
  case Opening::Duplicate:
    setOpening(QStringLiteral("Дублирование заказа № %1").arg(orderId), QStringLiteral("Создать"), true, ui.OrderSheet);
    break;
  case Opening::Payment: setOpening(openOrder, QStringLiteral("Сохранить"), false, ui.PaymentSheet); break;
  }
  m_opening = opening;
  m_changedBar->hide();
  bool found = false;
  const bool loaded = guarded(this, [&] {
    // Taken before the order itself: a change made between the two is announced.
    const std::optional<OrderChange> change = unwrap(m_repository.lastChange(orderId));
    m_changeSeen = change ? change->number : 0;
    const std::optional<StoredOrder> stored = unwrap(m_repository.load(orderId));
    if (!stored)
      return;
    found = true;
    // A duplicate is a new trip: it starts unpaid and without the source's files.
    const bool duplicate = opening == Opening::Duplicate;
    const StoredOrder order = duplicate ? unpaidCopy(*stored) : *stored;
    m_orderId = order.id;
    m_loaded = *stored; // as stored, which a save over it is checked against
    fillLists();
    fill(order);
    ui.PaymentSheet->setExpenseAmounts(unwrap(m_repository.expenses(order.id)));
    m_loadedPayments = duplicate ? OrderPayments() : unwrap(m_repository.payments(order.id));
    ui.PaymentSheet->setPayments(m_loadedPayments);
    ui.Attachments->setStored(order.id, duplicate ? QStringList() : stored->attachments);
    m_documents->setCarrierDocuments(duplicate ? QList<CarrierDocument>()
                                               : unwrap(m_repository.carrierDocuments(order.id)));
    ui.GoToDone->show();
    // An archived order can be looked at, not saved.
    ui.OKBtn->setEnabled(!order.done);
  });
  if (!loaded)
    return false;
  if (!found) {
    msg::warning(this, OrderRepository::notFoundText(orderId));
    return false;
  }
  takeSnapshot();
  return true;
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

bool OrderEditor::hasUnsavedChanges() const {
  // An archived order cannot be saved, so there is nothing to lose.
  const OrderInput order = collectInput();
  return m_ui->OKBtn->isEnabled() && !m_openedState.isEmpty() &&
         (trackedTexts(order) + expenseState(order) != m_openedState || order.payments != m_loadedPayments);
}

void OrderEditor::reject() {
  if (msg::mayCloseUnsaved(this, hasUnsavedChanges(), QStringLiteral("Сохранить изменения в заказе?"),
                           [this] { save(); }))
    QDialog::reject();
}

void OrderEditor::checkChangedElsewhere() {
  // Only an order being changed can be changed under the user's hands.
  if (!isVisible() || m_insert || m_orderId == 0)
    return;
  const auto change = m_repository.lastChange(m_orderId);
  if (!change || !change->has_value() || (*change)->number <= m_changeSeen)
    return;
  m_changeSeen = (*change)->number;
  // A user is not told of his own changes.
  if ((*change)->userId != m_context.session().user.id)
    m_changedBar->showChange(**change);
}

void OrderEditor::reloadChanged() {
  if (hasUnsavedChanges() &&
      !msg::confirm(this, QStringLiteral("Загрузить заказ заново? Все, что вы изменили в нем, будет потеряно."),
                    QStringLiteral("Подтверждение")))
    return;
  loadOrder(m_orderId, m_opening);
}

void OrderEditor::done(int result) {
  QDialog::done(result);
  if (m_directoriesOpened)
    Q_EMIT m_context.orderEvents().directoriesChanged();
  m_directoriesOpened = false;
}

void OrderEditor::vehicleTypeChanged() {
  TermsPart* terms = m_ui->TermsGroup;
  guarded(this,
          [&] { terms->setVehicleTypeTimes(unwrap(m_lookups.vehicleTypeTimes(selectedComboId(m_ui->AutoType)))); });
  terms->recalculate();
}

void OrderEditor::pickRoute() {
  EarlierValuePicker picker(m_context, EarlierField::Route, this);
  if (picker.prepare(m_ui->ClientGroup->clientId()) && picker.exec() == QDialog::Accepted)
    m_ui->Route->setText(picker.chosenText());
}

void OrderEditor::pickExpedition() {
  EarlierValuePicker picker(m_context, EarlierField::Expedition, this);
  if (picker.prepare(m_ui->ClientGroup->clientId()) && picker.exec() == QDialog::Accepted)
    m_ui->EXPEDITION->setPlainText(picker.chosenText());
}

void OrderEditor::pickRemark() {
  if (!m_remarkPicker)
    m_remarkPicker = std::make_unique<EarlierValuePicker>(m_context, EarlierField::Remark, this);
  if (m_remarkPicker->prepare(0) && m_remarkPicker->exec() == QDialog::Accepted)
    m_ui->Comment->setPlainText(m_remarkPicker->chosenText());
}

OrderEditor::FieldControl OrderEditor::control(OrderField field) const {
  const Ui::OrderEditor& ui = *m_ui;
  switch (field) {
  case OrderField::Client: return {ui.ClientName, ui.ClientLabel};
  case OrderField::ContactPerson: return {ui.ClientFaceCombo, ui.ClientFaceLabel};
  case OrderField::VehicleType: return {ui.AutoType, ui.AutoTypeLabel};
  case OrderField::Route: return {ui.Route, ui.RouteLabel};
  case OrderField::Cargo: return {ui.FREIGHT, ui.FREIGHTLabel};
  case OrderField::Carrier: return {ui.WorkerName, ui.WorkerNameLabel};
  case OrderField::Vehicle: return {ui.AutoCombo, ui.AutoComboLabel};
  case OrderField::Driver: return {ui.DriverCombo, ui.DriverComboLabel};
  case OrderField::Manager: return {ui.WorkerManagerCombo, ui.WorkerManagerComboLabel};
  case OrderField::Source: return {ui.OrderSourceCombo, ui.OrderSourceLabel};
  case OrderField::SourceDetail: return {ui.SpecCombo, ui.SpecLabel};
  case OrderField::Currency: return {ui.CurrencyType, ui.CurrencyTypeLabel};
  case OrderField::CashType: return {ui.CashType, ui.CashTypeLabel};
  case OrderField::Tariff: return {ui.Tarif, ui.TarifLabel};
  }
  return {ui.ClientName, ui.ClientLabel};
}

bool OrderEditor::checkComplete(const OrderInput& order) {
  // A field the user's rights hide or lock is not asked of him: he could not fill it.
  const std::optional<OrderField> missing =
      firstMissingField(order, [this](OrderField field) { return userCanFill(control(field).field); });
  if (!missing)
    return true;
  const FieldControl field = control(*missing);
  const bool onPayment = m_ui->PaymentSheet->isAncestorOf(field.field);
  m_ui->PageControl->setCurrentWidget(onPayment ? static_cast<QWidget*>(m_ui->PaymentSheet) : m_ui->OrderSheet);
  QString caption = field.caption->text();
  if (caption.endsWith(u':'))
    caption.chop(1);
  msg::warning(this,
               QStringLiteral("Все обязательные поля должны быть заполнены.\nНе заполнено поле «%1».").arg(caption));
  field.field->setFocus();
  return false;
}

void OrderEditor::save() {
  const OrderInput order = collectInput();
  if (!checkComplete(order))
    return;
  if (!startsBeforeEnd(order)) {
    msg::warning(this, QStringLiteral("Неправильно заданы начало и окончание заказа."));
    return;
  }
  if (m_insert && !creditAccepted(order))
    return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  Result<void> saved;
  if (m_insert) {
    const Result<qint64> id = m_repository.insert(order, m_context.session().user.id, m_context.journal());
    if (id)
      m_orderId = *id;
    else
      saved = id.error();
  } else {
    QStringList changes = changeLines(m_snapshot, trackedTexts(order));
    changes +=
        paymentChangeLines(PaymentSide::Client, m_loadedPayments.client, order.payments.client, order.shown.currency);
    changes += paymentChangeLines(PaymentSide::Carrier, m_loadedPayments.carrier, order.payments.carrier,
                                  order.shown.carrierCurrency);
    saved = m_repository.update(m_orderId, m_loaded, order, changes, m_context.journal());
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
