#include "gui/order/moneypage.h"

#include "core/common/clock.h"
#include "core/order/ordercalc.h"
#include "core/rates/currencyrates.h"
#include "gui/app/appcontext.h"
#include "gui/common/comboutil.h"
#include "gui/common/formstyle.h"
#include "gui/common/guarded.h"
#include "gui/common/messages.h"
#include "gui/common/moneyfield.h"
#include "gui/order/expensegrid.h"
#include "gui/order/paymentgrid.h"

#include "ui_ordereditor.h"

#include <QBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QTableWidget>

namespace vh {

MoneyPage::MoneyPage(QWidget* parent) : QWidget(parent) {}

MoneyPage::~MoneyPage() = default;

void MoneyPage::attach(AppContext& context, const Ui::OrderEditor& ui) {
  m_context = &context;
  m_lookups.emplace(context.db());
  m_currency = ui.CurrencyType;
  m_cashType = ui.CashType;
  m_tariff = ui.Tarif;
  m_freightRate = ui.WayPrice;
  m_carrierRate = ui.WorkerRate;
  m_carrierRateLabel = ui.WorkerRateLabel;
  m_carrierCurrency = ui.WorkerCurrency;
  m_expenses = new ExpenseGrid(ui.Grid);
  m_sum = ui.Summ;
  m_debtLabel = ui.MustLabel;
  m_debt = ui.MustSumm;
  m_profit = ui.Profit;
  m_margin = ui.Margin;
  const auto makeSide = [&](QCheckBox* paid, MoneyField* sum, QWidget* datePanel, QDateEdit* date, MoneyField* roubles,
                            QPushButton* convert, QWidget* group, const QString& prefix) {
    auto* list = new QWidget(group);
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    qobject_cast<QBoxLayout*>(group->layout())->addWidget(list);
    auto* caption = new QLabel(QStringLiteral("Платежи:"), list);
    auto* table = new QTableWidget(list);
    table->setObjectName(prefix + QStringLiteral("Payments"));
    caption->setBuddy(table);
    auto* add = new QPushButton(QStringLiteral("Добавить платеж"), list);
    add->setObjectName(prefix + QStringLiteral("AddPaymentBtn"));
    auto* remove = new QPushButton(QStringLiteral("Удалить платеж"), list);
    remove->setObjectName(prefix + QStringLiteral("DeletePaymentBtn"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    auto* status = new QLabel(list);
    status->setObjectName(prefix + QStringLiteral("RateStatus"));
    column->addWidget(caption);
    column->addWidget(table);
    column->addLayout(buttons);
    column->addWidget(status);
    // Tab goes on from "Пересчитать" through the list and its buttons.
    QWidget::setTabOrder(convert, table);
    QWidget::setTabOrder(table, add);
    QWidget::setTabOrder(add, remove);
    auto* grid = new PaymentGrid(context, table, status, window());
    // The sums are what the payments add up to: read, not typed.
    for (MoneyField* total : {sum, roubles})
      total->setReadOnly(true);
    return Side{paid, sum, datePanel, date, roubles, convert, grid, list, add, remove};
  };
  m_client = makeSide(ui.ClientPayment, ui.ClientSumm, ui.ClientDatePanel, ui.ClientPaymentDate, ui.ClientRUBSumm,
                      ui.CalcBtn1, ui.ClientPayGroup, QStringLiteral("Client"));
  m_carrier = makeSide(ui.WorkerPayment, ui.WorkerSumm, ui.WorkerDatePanel, ui.WorkerPaymentDate, ui.WorkerRUBSumm,
                       ui.CalcBtn2, ui.WorkerPayGroup, QStringLiteral("Worker"));
  style(ui);

  const auto changed = &QComboBox::currentIndexChanged;
  connect(m_currency, changed, this, &MoneyPage::currencyChanged);
  connect(m_tariff, changed, this, &MoneyPage::tariffChanged);
  connect(m_carrierCurrency, changed, this, [this] {
    setCarrierCurrencySuffix();
    m_carrier.payments->setCurrency(carrierCurrencyText());
  });
  connect(m_carrierRate, &QDoubleSpinBox::valueChanged, this, [this] { showPayments(PaymentSide::Carrier); });
  connect(m_carrierCurrency, changed, this, &MoneyPage::showMargin);
  connect(m_freightRate, &QDoubleSpinBox::valueChanged, this, &MoneyPage::recalculateSum);
  connect(m_expenses, &ExpenseGrid::tickToggled, this, &MoneyPage::expenseTicked);
  connect(m_expenses, &ExpenseGrid::amountEdited, this, &MoneyPage::recalculateSum);
  for (MoneyField* amount : {m_client.sum, m_client.roubles, m_carrier.roubles})
    connect(amount, &QDoubleSpinBox::valueChanged, this, &MoneyPage::recalculateProfit);
  for (const PaymentSide which : {PaymentSide::Client, PaymentSide::Carrier}) {
    const Side& s = side(which);
    connect(s.paid, &QCheckBox::toggled, this, [this, which] { paymentToggled(which); });
    connect(s.convert, &QPushButton::clicked, s.payments, &PaymentGrid::reconvert);
    connect(s.payments, &PaymentGrid::changed, this, [this, which] { showPayments(which); });
    connect(s.add, &QPushButton::clicked, this, [this, which] { addPayment(which); });
    connect(s.remove, &QPushButton::clicked, s.payments, &PaymentGrid::removeCurrent);
    // The date field is the latest payment's date.
    connect(s.date, &QDateEdit::dateChanged, s.payments, &PaymentGrid::setLatestDate);
  }
}

void MoneyPage::style(const Ui::OrderEditor& ui) {
  m_cashType->addItems(kCashTypes);
  m_cashType->setCurrentIndex(-1);
  setBold(m_sum);
  setBold(m_profit);
  setBold(m_margin);
  // The debt stands out: large, dark red.
  QFont debtFont = m_sum->font();
  debtFont.setPointSizeF(debtFont.pointSizeF() * 1.5);
  for (QWidget* debt : std::initializer_list<QWidget*>{m_debtLabel, m_debt}) {
    debt->setFont(debtFont);
    setTextColor(debt, QColor(0x8b, 0x00, 0x00));
  }
  // Computed amounts are shown, not typed: dark text although disabled.
  for (QWidget* shown : std::initializer_list<QWidget*>{m_sum, m_profit, m_margin})
    setTextColor(shown, palette().color(QPalette::Active, QPalette::Text));

  // The two payment sides line up: the mark and the date caption share a width.
  QWidget* const captions[] = {m_client.paid, m_carrier.paid, ui.ClientDateLabel, ui.WorkerDateLabel};
  int captionWidth = 0;
  for (const QWidget* caption : captions)
    captionWidth = qMax(captionWidth, caption->sizeHint().width());
  for (QWidget* caption : captions)
    caption->setMinimumWidth(captionWidth);
  alignCaptions({ui.payTermsGrid});
  alignCaptions({ui.resultGrid});

  m_debtLabel->hide();
  m_debt->hide();
  ui.Grid->setMinimumWidth(ui.Grid->fontMetrics().horizontalAdvance(QStringLiteral("Сверхнормативный простой")) + 160);
  // Ticking a payment or showing a debt does not make the window grow.
  keepRoomWhenHidden({m_client.datePanel, m_carrier.datePanel, m_debtLabel, m_debt});
}

void MoneyPage::followRights() {
  for (const Side* which : {&m_client, &m_carrier}) {
    which->convert->setVisible(!which->roubles->isHidden());
    which->payments->showRoubles(!which->roubles->isHidden());
    // Payments are seen and entered by whoever may see and enter the side's amount.
    which->list->setVisible(!which->sum->isHidden());
    which->list->setEnabled(which->sum->isEnabled());
  }
  // The carrier's price is as much his amount as what he was paid.
  for (QWidget* price : std::initializer_list<QWidget*>{m_carrierRateLabel, m_carrierRate, m_carrierCurrency}) {
    price->setVisible(!m_carrier.sum->isHidden());
    price->setEnabled(m_carrier.sum->isEnabled());
  }
}

void MoneyPage::fillLists() {
  // The previous order's payments go before a currency is chosen for the next.
  for (const Side* which : {&m_client, &m_carrier})
    which->payments->setPayments({});
  m_expenses->setKinds(unwrap(m_lookups->activeExpenseKinds()));
  m_expenses->setCurrency(QString());
  const auto currencies = unwrap(m_lookups->currencies());
  setComboEntries(m_currency, currencies, true);
  setComboEntries(m_carrierCurrency, currencies, true);
  m_orderCurrencyBefore = 0;
  setComboEntries(m_tariff, unwrap(m_lookups->activeTariffs()), true);
}

qint64 MoneyPage::currencyId() const {
  return selectedComboId(m_currency);
}

void MoneyPage::setCurrencyId(qint64 id) {
  selectComboIdQuietly(m_currency, id);
  m_orderCurrencyBefore = id;
  applyCurrency();
}

Money MoneyPage::carrierRate() const {
  return m_carrierRate->amount();
}

void MoneyPage::setCarrierRate(Money rate) {
  m_carrierRate->setAmount(rate);
}

qint64 MoneyPage::carrierCurrencyId() const {
  const qint64 chosen = selectedComboId(m_carrierCurrency);
  return chosen != 0 ? chosen : currencyId();
}

void MoneyPage::setCarrierCurrencyId(qint64 id) {
  const QSignalBlocker blocker(m_carrierCurrency);
  selectComboIdQuietly(m_carrierCurrency, id != 0 ? id : currencyId());
  setCarrierCurrencySuffix();
}

QString MoneyPage::carrierCurrencyText() const {
  const QString chosen = selectedComboText(m_carrierCurrency);
  return chosen.isEmpty() ? currencyText() : chosen;
}

int MoneyPage::cashType() const {
  return m_cashType->currentIndex();
}

void MoneyPage::setCashType(int type) {
  m_cashType->setCurrentIndex(type >= 0 && type < kCashTypes.size() ? type : -1);
}

qint64 MoneyPage::tariffId() const {
  return selectedComboId(m_tariff);
}

void MoneyPage::setTariff(qint64 tariffId, qint64 currencyId) {
  selectComboIdQuietly(m_tariff, tariffId);
  m_tariffDefault = tariffDefault(tariffId, currencyId);
}

Money MoneyPage::freightRate() const {
  return m_freightRate->amount();
}

void MoneyPage::setFreightRate(Money rate) {
  const QSignalBlocker blocker(m_freightRate);
  m_freightRate->setAmount(rate);
}

Money MoneyPage::sum() const {
  return m_sum->amount();
}

void MoneyPage::setSum(Money sum) {
  m_sum->setAmount(sum);
  showResult();
}

PaymentMark MoneyPage::payment(PaymentSide which) const {
  const Side& s = side(which);
  return {s.paid->isChecked(), s.sum->amount(), s.date->date(), s.roubles->amount()};
}

void MoneyPage::setPayment(PaymentSide which, const PaymentMark& mark) {
  const Side& s = side(which);
  const QSignalBlocker paid(s.paid);
  const QSignalBlocker sum(s.sum);
  const QSignalBlocker date(s.date);
  const QSignalBlocker roubles(s.roubles);
  s.paid->setChecked(mark.paid);
  s.sum->setAmount(mark.sum);
  s.datePanel->setVisible(mark.paid);
  s.date->setDate(mark.date.isValid() ? mark.date : Clock::today());
  s.roubles->setAmount(mark.roubles);
  showResult();
}

void MoneyPage::setPayments(const OrderPayments& payments) {
  for (const PaymentSide which : {PaymentSide::Client, PaymentSide::Carrier}) {
    side(which).payments->setPayments(payments.of(which));
    showPayments(which);
  }
  recalculateProfit();
}

OrderPayments MoneyPage::payments() const {
  return {m_client.payments->payments(), m_carrier.payments->payments()};
}

Money MoneyPage::due(PaymentSide which) const {
  return which == PaymentSide::Client ? sum() : carrierRate();
}

void MoneyPage::showPayments(PaymentSide which) {
  const Side& s = side(which);
  const PaymentTotals totals = paymentTotals(s.payments->payments());
  const bool covered = paymentsCover(totals, due(which));
  {
    const QSignalBlocker paid(s.paid);
    const QSignalBlocker date(s.date);
    s.paid->setChecked(covered);
    s.datePanel->setVisible(covered);
    if (totals.lastDate.isValid())
      s.date->setDate(totals.lastDate);
  }
  // The profit follows the sums' changes.
  s.sum->setAmount(totals.amount);
  s.roubles->setAmount(totals.roubles);
  showResult();
}

void MoneyPage::addPayment(PaymentSide which) {
  const Side& s = side(which);
  const PaymentTotals totals = paymentTotals(s.payments->payments());
  s.payments->add(Clock::today(), remainingDue(totals, due(which)));
}

Money MoneyPage::profit() const {
  return m_profit->amount();
}

void MoneyPage::setProfit(Money profit) {
  m_profit->setAmount(profit);
}

Money MoneyPage::margin() const {
  return m_margin->amount();
}

void MoneyPage::setMargin(Money margin) {
  m_margin->setAmount(margin);
}

void MoneyPage::setExpenseAmounts(const QHash<qint64, Money>& amounts) {
  m_expenses->setStoredAmounts(amounts);
}

QList<ExpenseLine> MoneyPage::expenses() const {
  return m_expenses->lines();
}

QString MoneyPage::currencyText() const {
  return selectedComboText(m_currency);
}

QString MoneyPage::tariffText() const {
  return selectedComboText(m_tariff);
}

void MoneyPage::applyCurrency() {
  const QString currency = currencyText();
  m_expenses->setCurrency(currency);
  setCurrencySuffix(currency);
  setCarrierCurrencySuffix();
  m_client.payments->setCurrency(currency);
  m_carrier.payments->setCurrency(carrierCurrencyText());
  if (const qint64 id = currencyId(); id != 0)
    m_expenses->setDefaults(unwrap(m_lookups->expenseDefaults(id)));
}

void MoneyPage::setCurrencySuffix(const QString& currency) {
  const QString suffix = currency.isEmpty() ? QString() : u' ' + currency;
  for (MoneyField* amount : {m_freightRate, m_sum, m_client.sum, m_debt})
    amount->setSuffix(suffix);
  for (MoneyField* roubles : {m_client.roubles, m_carrier.roubles, m_profit, m_margin})
    roubles->setSuffix(QStringLiteral(" руб."));
}

void MoneyPage::setCarrierCurrencySuffix() {
  const QString currency = carrierCurrencyText();
  const QString suffix = currency.isEmpty() ? QString() : u' ' + currency;
  for (MoneyField* amount : {m_carrierRate, m_carrier.sum})
    amount->setSuffix(suffix);
}

void MoneyPage::currencyChanged() {
  guarded(window(), [&] { applyCurrency(); });
  // The carrier is paid in the order's currency unless the user chose another.
  const qint64 carrierCurrency = selectedComboId(m_carrierCurrency);
  if (carrierCurrency == 0 || carrierCurrency == m_orderCurrencyBefore)
    setCarrierCurrencyId(currencyId());
  m_orderCurrencyBefore = currencyId();
  // The focus stays in the list: the user goes on by Tab.
  tariffChanged();
}

Money MoneyPage::tariffDefault(qint64 tariffId, qint64 currencyId) {
  return currencyId != 0 ? unwrap(m_lookups->tariffDefault(tariffId, currencyId)) : Money();
}

void MoneyPage::tariffChanged() {
  Money price;
  guarded(window(), [&] { price = tariffDefault(tariffId(), currencyId()); });
  // A rate the user typed is his: only an empty rate or the previous
  // tariff's own default gives way to the new default.
  const Money rate = freightRate();
  if (rate.isZero() || rate == m_tariffDefault)
    setFreightRate(price);
  m_tariffDefault = price;
  recalculateSum();
}

void MoneyPage::expenseTicked(int row, bool ticked) {
  if (!ticked && m_expenses->amount(row) &&
      !msg::confirm(window(), QStringLiteral("Вы действительно хотите отменить дополнительный расход?"),
                    QStringLiteral("Подтверждение"))) {
    m_expenses->setTicked(row, true);
    return;
  }
  m_expenses->setAmount(row, ticked ? std::optional(m_expenses->defaultAmount(row)) : std::nullopt);
  recalculateSum();
}

void MoneyPage::recalculateSum() {
  m_sum->setAmount(orderSum(freightRate(), m_expenses->amounts()));
  showPayments(PaymentSide::Client);
}

void MoneyPage::recalculateProfit() {
  m_profit->setAmount(orderProfit(m_client.roubles->amount(), m_carrier.roubles->amount()));
  showResult();
}

void MoneyPage::showMargin() {
  std::optional<Money> margin;
  guarded(window(), [&] {
    CurrencyRates rates(m_context->db());
    const auto latest = [&](qint64 currency) { return currency != 0 ? unwrap(rates.latest(currency)) : std::nullopt; };
    margin = orderMargin(sideRoubles(sum(), m_client.payments->payments(), latest(currencyId())),
                         sideRoubles(carrierRate(), m_carrier.payments->payments(), latest(carrierCurrencyId())));
  });
  m_margin->setAmount(margin.value_or(Money()));
  m_margin->setToolTip(margin ? QString()
                              : QStringLiteral("Курс валюты еще не известен: маржа будет рассчитана, "
                                               "когда он будет получен."));
  // A loss stands out in red.
  setTextColor(m_margin, margin.value_or(Money()) < Money() ? QColor(0xc0, 0x00, 0x00)
                                                            : palette().color(QPalette::Active, QPalette::Text));
}

void MoneyPage::showResult() {
  showMargin();
  // Once the client paid anything, what he still owes shows.
  const bool paying = m_client.paid->isChecked() || !m_client.payments->payments().isEmpty();
  const std::optional<Money> debt = clientDebt(paying, sum(), m_client.sum->amount());
  m_debt->setAmount(debt.value_or(Money()));
  m_debtLabel->setVisible(debt.has_value());
  m_debt->setVisible(debt.has_value());
}

void MoneyPage::paymentToggled(PaymentSide which) {
  const Side& s = side(which);
  if (s.paid->isChecked()) {
    // Marked paid: the rest is paid today, in one payment.
    addPayment(which);
  } else if (!s.payments->payments().isEmpty()) {
    const QString question = which == PaymentSide::Client
                                 ? QStringLiteral("Удалить все платежи клиента по этому заказу?")
                                 : QStringLiteral("Удалить все платежи исполнителю по этому заказу?");
    if (msg::confirm(window(), question, QStringLiteral("Подтверждение")))
      s.payments->clear();
  }
  showPayments(which);
  recalculateProfit();
}

} // namespace vh
