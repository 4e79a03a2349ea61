#include "gui/order/moneypage.h"

#include "core/common/clock.h"
#include "core/order/ordercalc.h"
#include "gui/app/appcontext.h"
#include "gui/common/comboutil.h"
#include "gui/common/formstyle.h"
#include "gui/common/guarded.h"
#include "gui/common/moneyfield.h"
#include "gui/order/expensegrid.h"
#include "gui/order/roubleconversion.h"

#include "ui_ordereditor.h"

#include <QSignalBlocker>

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
  m_expenses = new ExpenseGrid(ui.Grid);
  m_sum = ui.Summ;
  m_debtLabel = ui.MustLabel;
  m_debt = ui.MustSumm;
  m_profit = ui.Profit;
  const auto side = [&](QCheckBox* paid, MoneyField* sum, QWidget* datePanel, QDateEdit* date, MoneyField* roubles,
                        QPushButton* convert, QWidget* group, const QString& statusName) {
    auto* conversion = new RoubleConversion(context, {m_currency, sum, date, roubles}, group, statusName, window());
    return Side{paid, sum, datePanel, date, roubles, convert, conversion};
  };
  m_client = side(ui.ClientPayment, ui.ClientSumm, ui.ClientDatePanel, ui.ClientPaymentDate, ui.ClientRUBSumm,
                  ui.CalcBtn1, ui.ClientPayGroup, QStringLiteral("ClientRateStatus"));
  m_carrier = side(ui.WorkerPayment, ui.WorkerSumm, ui.WorkerDatePanel, ui.WorkerPaymentDate, ui.WorkerRUBSumm,
                   ui.CalcBtn2, ui.WorkerPayGroup, QStringLiteral("WorkerRateStatus"));
  style(ui);

  const auto changed = &QComboBox::currentIndexChanged;
  connect(m_currency, changed, this, &MoneyPage::currencyChanged);
  connect(m_tariff, changed, this, &MoneyPage::tariffChanged);
  connect(m_freightRate, &QDoubleSpinBox::valueChanged, this, &MoneyPage::recalculateSum);
  connect(m_expenses, &ExpenseGrid::tickToggled, this, &MoneyPage::expenseTicked);
  connect(m_expenses, &ExpenseGrid::amountEdited, this, &MoneyPage::recalculateSum);
  for (MoneyField* amount : {m_client.sum, m_client.roubles, m_carrier.roubles})
    connect(amount, &QDoubleSpinBox::valueChanged, this, &MoneyPage::recalculateProfit);
  connect(m_client.paid, &QCheckBox::toggled, this, [this] { paymentToggled(PaymentSide::Client, true); });
  connect(m_carrier.paid, &QCheckBox::toggled, this, [this] { paymentToggled(PaymentSide::Carrier, false); });
  for (const Side* which : {&m_client, &m_carrier})
    connect(which->convert, &QPushButton::clicked, which->conversion, &RoubleConversion::convert);
}

void MoneyPage::style(const Ui::OrderEditor& ui) {
  m_cashType->addItems(kCashTypes);
  m_cashType->setCurrentIndex(-1);
  setBold(m_sum);
  setBold(m_profit);
  // The debt stands out: large, dark red.
  QFont debtFont = m_sum->font();
  debtFont.setPointSizeF(debtFont.pointSizeF() * 1.5);
  for (QWidget* debt : std::initializer_list<QWidget*>{m_debtLabel, m_debt}) {
    debt->setFont(debtFont);
    setTextColor(debt, QColor(0x8b, 0x00, 0x00));
  }
  // Computed amounts are shown, not typed: dark text although disabled.
  for (QWidget* shown : std::initializer_list<QWidget*>{m_sum, m_profit})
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
  for (const Side* which : {&m_client, &m_carrier})
    which->convert->setVisible(!which->roubles->isHidden());
}

void MoneyPage::fillLists() {
  m_expenses->setKinds(unwrap(m_lookups->activeExpenseKinds()));
  m_expenses->setCurrency(QString());
  setComboEntries(m_currency, unwrap(m_lookups->currencies()), true);
  setComboEntries(m_tariff, unwrap(m_lookups->activeTariffs()), true);
}

qint64 MoneyPage::currencyId() const {
  return selectedComboId(m_currency);
}

void MoneyPage::setCurrencyId(qint64 id) {
  selectComboIdQuietly(m_currency, id);
  applyCurrency();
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
  showDebt();
}

PaymentMark MoneyPage::payment(PaymentSide which) const {
  const Side& s = side(which);
  return {s.paid->isChecked(), s.sum->amount(), s.date->date(), s.roubles->amount()};
}

void MoneyPage::setPayment(PaymentSide which, const PaymentMark& mark) {
  const Side& s = side(which);
  const QSignalBlocker paid(s.paid);
  const QSignalBlocker sum(s.sum);
  const QSignalBlocker roubles(s.roubles);
  s.paid->setChecked(mark.paid);
  s.sum->setAmount(mark.sum);
  s.datePanel->setVisible(mark.paid);
  s.date->setDate(mark.date.isValid() ? mark.date : Clock::today());
  s.roubles->setAmount(mark.roubles);
  showDebt();
}

Money MoneyPage::profit() const {
  return m_profit->amount();
}

void MoneyPage::setProfit(Money profit) {
  m_profit->setAmount(profit);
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
  if (const qint64 id = currencyId(); id != 0)
    m_expenses->setDefaults(unwrap(m_lookups->expenseDefaults(id)));
}

void MoneyPage::setCurrencySuffix(const QString& currency) {
  const QString suffix = currency.isEmpty() ? QString() : u' ' + currency;
  for (MoneyField* amount : {m_freightRate, m_sum, m_client.sum, m_carrier.sum, m_debt})
    amount->setSuffix(suffix);
  for (MoneyField* roubles : {m_client.roubles, m_carrier.roubles, m_profit})
    roubles->setSuffix(QStringLiteral(" руб."));
}

void MoneyPage::currencyChanged() {
  guarded(window(), [&] { applyCurrency(); });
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
  showDebt();
}

void MoneyPage::recalculateProfit() {
  m_profit->setAmount(orderProfit(m_client.roubles->amount(), m_carrier.roubles->amount()));
  showDebt();
}

void MoneyPage::showDebt() {
  const std::optional<Money> debt = clientDebt(m_client.paid->isChecked(), sum(), m_client.sum->amount());
  m_debt->setAmount(debt.value_or(Money()));
  m_debtLabel->setVisible(debt.has_value());
  m_debt->setVisible(debt.has_value());
}

void MoneyPage::paymentToggled(PaymentSide which, bool copyOrderSum) {
  const Side& s = side(which);
  if (s.paid->isChecked()) {
    s.date->setDate(Clock::today());
    if (copyOrderSum)
      s.sum->setAmount(sum());
    s.datePanel->show();
    s.conversion->convert();
  } else {
    s.conversion->cancel();
    s.datePanel->hide();
    s.roubles->setAmount({});
  }
  recalculateProfit();
}

} // namespace vh
