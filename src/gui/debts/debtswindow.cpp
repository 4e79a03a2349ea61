#include "gui/debts/debtswindow.h"

#include "core/common/clock.h"
#include "core/debts/debtsheet.h"
#include "gui/app/appcontext.h"
#include "gui/common/messages.h"
#include "gui/common/reportwidgets.h"
#include "gui/debts/debtpage.h"
#include "gui/debts/debtrates.h"
#include "gui/documents/documentjob.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vh {

namespace {

const QString kPaymentRight = QStringLiteral("PaymentEditor");

} // namespace

DebtsWindow::DebtsWindow(AppContext& context, PaymentOpener openPayment, QWidget* parent) :
    QDialog(parent), m_context(context), m_openPayment(std::move(openPayment)) {
  setObjectName(QStringLiteral("TDebtsForm"));
  setWindowTitle(QStringLiteral("Задолженность"));
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  resize(960, 680);

  m_rates = new DebtRates(m_context, this);
  m_clients = new DebtPage(m_context.db(), DebtSide::Clients, this);
  m_carriers = new DebtPage(m_context.db(), DebtSide::Carriers, this);
  m_pages = new QTabWidget(this);
  m_pages->setObjectName(QStringLiteral("DebtPages"));
  m_pages->addTab(m_clients, QStringLiteral("Клиенты"));
  m_pages->addTab(m_carriers, QStringLiteral("Исполнители"));
  connect(m_pages, &QTabWidget::currentChanged, this, &DebtsWindow::loadCurrentPage);

  // Orders open on their payment page only for those who may use the payment command.
  const bool canOpen = m_openPayment && m_context.session().rights.commandAllowed(kPaymentRight);
  for (DebtPage* page : {m_clients, m_carriers}) {
    page->setOrdersOpen(canOpen);
    connect(page, &DebtPage::orderActivated, this, &DebtsWindow::openOrder);
  }

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_pages, 1);
  layout->addLayout(makeReportButtons(
      this, [this] { exportSheet(); }, [this] { refresh(); }, [this] { reject(); }));

  connect(m_rates, &DebtRates::changed, this, &DebtsWindow::showNotes);
  refresh();
}

DebtsWindow::~DebtsWindow() = default;

DebtPage* DebtsWindow::page(DebtSide side) const {
  return side == DebtSide::Clients ? m_clients : m_carriers;
}

DebtPage* DebtsWindow::currentPage() const {
  return static_cast<DebtPage*>(m_pages->currentWidget());
}

void DebtsWindow::refresh() {
  m_now = Clock::now();
  m_stale = {m_clients, m_carriers};
  loadCurrentPage();
}

// Each page reads the whole order table once; the page not shown waits until
// it is, so that the window opens in the time of one.
void DebtsWindow::loadCurrentPage() {
  DebtPage* page = currentPage();
  if (!m_stale.contains(page))
    return;
  m_stale.remove(page);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const Result<void> loaded = page->reload(m_now);
  QApplication::restoreOverrideCursor();
  askRates();
  if (!loaded)
    msg::failure(this, loaded.error());
}

void DebtsWindow::askRates() {
  QStringList currencies;
  for (DebtPage* page : {m_clients, m_carriers}) {
    if (m_stale.contains(page))
      continue;
    for (const DebtTotal& total : page->totals()) {
      if (!currencies.contains(total.currency))
        currencies.append(total.currency);
    }
  }
  m_rates->request(currencies, m_now.date());
  showNotes();
}

void DebtsWindow::showNotes() {
  for (DebtPage* page : {m_clients, m_carriers}) {
    if (!m_stale.contains(page))
      page->setNotes(roubleTotalLines(page->totals(), m_rates->known(), m_rates->pending(), m_now.date()));
  }
}

void DebtsWindow::openOrder(qint64 orderId) {
  if (!m_openPayment)
    return;
  m_openPayment(orderId);
  refresh();
}

void DebtsWindow::exportSheet() {
  const DebtSheet content = currentPage()->sheet();
  const Result<QString> saved = runDocumentJob(
      this, QStringLiteral("Формирование отчета о задолженности…"), m_context.config().documentsFolder(),
      debtSheetFileName(content.side, Clock::now()), [content] { return writeDebtSheet(content); },
      ExistingDocument::Keep);
  if (!saved) {
    msg::error(this, saved.error().text);
    return;
  }
  deliverDocument(this, m_context, *saved,
                  content.side == DebtSide::Clients ? QStringLiteral("Выгрузка задолженности клиентов")
                                                    : QStringLiteral("Выгрузка задолженности перед исполнителями"));
}

} // namespace vh
