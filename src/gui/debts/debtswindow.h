#pragma once

#include "core/debts/debtrepository.h"

#include <QDateTime>
#include <QDialog>
#include <QSet>

#include <functional>

class QTabWidget;

namespace vh {

class AppContext;
class DebtPage;
class DebtRates;

// "Задолженность": what clients owe the forwarder and what it owes carriers,
// by party and currency with the age of the debts, each page with its total
// in roubles at today's rates and the orders of the selected row.
class DebtsWindow final : public QDialog {
  Q_OBJECT

public:
  // Opens an order on its payment page and returns once its editor closed.
  using PaymentOpener = std::function<void(qint64 orderId)>;

  // openPayment may be empty: orders then do not open. Reads the first page.
  DebtsWindow(AppContext& context, PaymentOpener openPayment, QWidget* parent = nullptr);
  ~DebtsWindow() override;

  // Reads the debts again as of now, keeping the pages' selected rows: the
  // page shown at once, the other when it is shown.
  void refresh();
  DebtPage* page(DebtSide side) const;
  DebtPage* currentPage() const;
  DebtRates& rates() const { return *m_rates; }

private:
  void loadCurrentPage();
  void exportSheet();
  void openOrder(qint64 orderId);
  void askRates();
  void showNotes();

  AppContext& m_context;
  PaymentOpener m_openPayment;
  QTabWidget* m_pages = nullptr;
  DebtPage* m_clients = nullptr;
  DebtPage* m_carriers = nullptr;
  DebtRates* m_rates = nullptr;
  QDateTime m_now;               // the moment the debts are counted to
  QSet<const DebtPage*> m_stale; // pages to read again when next shown
};

} // namespace vh
