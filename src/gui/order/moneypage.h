#pragma once

#include "core/order/orderdata.h"
#include "core/order/orderlookups.h"

#include <QDate>
#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

namespace Ui {
class OrderEditor;
}

namespace vh {

class AppContext;
class ExpenseGrid;
class MoneyField;
class PaymentGrid;

// One side's payments as the page sums them up.
struct PaymentMark final {
  bool paid = false;
  Money sum;
  QDate date; // the payment date; the page always shows one
  Money roubles;
};

// The order's money ("Оплата"): currency, form of payment, tariff and its
// freight rate, the additional expenses and the order sum they give, the
// price agreed with the carrier in its own currency, the payments of both
// sides, each with its rouble amount at the rate of its own date, the
// client's debt and the profit. A side's amount, rouble amount, paid mark
// and date are what its payments add up to: the mark is set while they
// cover what is due. What the user changes is
// recomputed at once; what the editor fills in is shown as given, only the
// debt follows it. Its fill methods throw Failure: the editor runs them
// guarded.
class MoneyPage final : public QWidget {
  Q_OBJECT

public:
  explicit MoneyPage(QWidget* parent = nullptr);
  ~MoneyPage() override;

  void attach(AppContext& context, const Ui::OrderEditor& ui);
  // After the user's rights were applied: "Пересчитать" and the payments'
  // rouble columns go with the rouble field, the payments list and the
  // carrier's rate with the side's amount.
  void followRights();

  // The expense kinds, currencies and tariffs afresh, nothing chosen.
  void fillLists();

  // The currency's amounts take its name, and the expenses its defaults.
  qint64 currencyId() const;
  void setCurrencyId(qint64 id);
  // An index into kCashTypes; -1 while none is chosen.
  int cashType() const;
  void setCashType(int type);
  qint64 tariffId() const;
  // Chooses the tariff, whose default rate in the currency a rate still equal
  // to it follows when the tariff changes.
  void setTariff(qint64 tariffId, qint64 currencyId);
  Money freightRate() const;
  void setFreightRate(Money rate);
  // The price agreed with the carrier and its currency, which follows the
  // order's currency until the user chooses another; 0 is the order's.
  Money carrierRate() const;
  void setCarrierRate(Money rate);
  qint64 carrierCurrencyId() const;
  void setCarrierCurrencyId(qint64 id);
  QString carrierCurrencyText() const;
  Money sum() const;
  void setSum(Money sum);
  PaymentMark payment(PaymentSide side) const;
  void setPayment(PaymentSide side, const PaymentMark& mark);
  // The payments as stored (none for a new order); the sums follow them.
  void setPayments(const OrderPayments& payments);
  OrderPayments payments() const;
  Money profit() const;
  void setProfit(Money profit);
  Money margin() const;
  void setMargin(Money margin);
  // Ticks the kinds stored with an amount above 0.
  void setExpenseAmounts(const QHash<qint64, Money>& amounts);
  QList<ExpenseLine> expenses() const;

  QString currencyText() const;
  QString tariffText() const;

private:
  // The controls of one side of the payment.
  struct Side final {
    QCheckBox* paid;
    MoneyField* sum;
    QWidget* datePanel;
    QDateEdit* date;
    MoneyField* roubles;
    QPushButton* convert;
    PaymentGrid* payments;
    QWidget* list; // the payments' caption, grid and buttons
    QPushButton* add;
    QPushButton* remove;
  };
  const Side& side(PaymentSide which) const { return which == PaymentSide::Client ? m_client : m_carrier; }
  // What the side's payments are to cover: the order sum, or the carrier's rate.
  Money due(PaymentSide which) const;
  // The side's sums, mark and date as its payments give them.
  void showPayments(PaymentSide which);

  void style(const Ui::OrderEditor& ui);
  void applyCurrency();
  void setCurrencySuffix(const QString& currency);
  void setCarrierCurrencySuffix();
  void currencyChanged();
  void tariffChanged();
  // The freight rate the chosen tariff gives in the chosen currency.
  Money tariffDefault(qint64 tariffId, qint64 currencyId);
  void expenseTicked(int row, bool ticked);
  void recalculateSum();
  void recalculateProfit();
  // The client's debt and the margin, as the amounts now stand.
  void showResult();
  void showMargin();
  void paymentToggled(PaymentSide which);
  void addPayment(PaymentSide which);

  AppContext* m_context = nullptr;
  std::optional<OrderLookups> m_lookups;
  QComboBox* m_currency = nullptr;
  QComboBox* m_cashType = nullptr;
  QComboBox* m_tariff = nullptr;
  MoneyField* m_freightRate = nullptr;
  MoneyField* m_carrierRate = nullptr;
  QLabel* m_carrierRateLabel = nullptr;
  QComboBox* m_carrierCurrency = nullptr;
  // The order currency shown before the last change: a carrier currency
  // still equal to it follows the next one.
  qint64 m_orderCurrencyBefore = 0;
  ExpenseGrid* m_expenses = nullptr;
  MoneyField* m_sum = nullptr;
  Side m_client{};
  Side m_carrier{};
  QLabel* m_debtLabel = nullptr;
  MoneyField* m_debt = nullptr;
  MoneyField* m_profit = nullptr;
  MoneyField* m_margin = nullptr;
  // The default rate of the tariff and currency chosen last: a rate still
  // equal to it was not typed by the user and follows the next tariff.
  Money m_tariffDefault;
};

} // namespace vh
