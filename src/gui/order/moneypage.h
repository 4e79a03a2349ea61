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
class RoubleConversion;

// Whose payment: the client's to the forwarder, or the forwarder's to the carrier.
enum class PaymentSide { Client, Carrier };

// One side's payment as the page shows it.
struct PaymentMark final {
  bool paid = false;
  Money sum;
  QDate date; // the payment date; the page always shows one
  Money roubles;
};

// The order's money ("Оплата"): currency, form of payment, tariff and its
// freight rate, the additional expenses and the order sum they give, the
// payments of both sides with their rouble amounts at the rate of the
// payment date, the client's debt and the profit. What the user changes is
// recomputed at once; what the editor fills in is shown as given, only the
// debt follows it. Its fill methods throw Failure: the editor runs them
// guarded.
class MoneyPage final : public QWidget {
  Q_OBJECT

public:
  explicit MoneyPage(QWidget* parent = nullptr);
  ~MoneyPage() override;

  void attach(AppContext& context, const Ui::OrderEditor& ui);
  // After the user's rights were applied: "Пересчитать" goes with the rouble
  // field it fills.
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
  Money sum() const;
  void setSum(Money sum);
  PaymentMark payment(PaymentSide side) const;
  void setPayment(PaymentSide side, const PaymentMark& mark);
  Money profit() const;
  void setProfit(Money profit);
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
    RoubleConversion* conversion;
  };
  const Side& side(PaymentSide which) const { return which == PaymentSide::Client ? m_client : m_carrier; }

  void style(const Ui::OrderEditor& ui);
  void applyCurrency();
  void setCurrencySuffix(const QString& currency);
  void currencyChanged();
  void tariffChanged();
  // The freight rate the chosen tariff gives in the chosen currency.
  Money tariffDefault(qint64 tariffId, qint64 currencyId);
  void expenseTicked(int row, bool ticked);
  void recalculateSum();
  void recalculateProfit();
  void showDebt();
  void paymentToggled(PaymentSide which, bool copyOrderSum);

  AppContext* m_context = nullptr;
  std::optional<OrderLookups> m_lookups;
  QComboBox* m_currency = nullptr;
  QComboBox* m_cashType = nullptr;
  QComboBox* m_tariff = nullptr;
  MoneyField* m_freightRate = nullptr;
  ExpenseGrid* m_expenses = nullptr;
  MoneyField* m_sum = nullptr;
  Side m_client{};
  Side m_carrier{};
  QLabel* m_debtLabel = nullptr;
  MoneyField* m_debt = nullptr;
  MoneyField* m_profit = nullptr;
  // The default rate of the tariff and currency chosen last: a rate still
  // equal to it was not typed by the user and follows the next tariff.
  Money m_tariffDefault;
};

} // namespace vh
