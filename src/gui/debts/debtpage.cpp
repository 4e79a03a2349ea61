#include "gui/debts/debtpage.h"

#include "core/debts/debtrepository.h"
#include "gui/common/messages.h"
#include "gui/common/reportwidgets.h"
#include "gui/debts/debtgroupmodel.h"
#include "gui/debts/debtordermodel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace vh {

DebtPage::DebtPage(Database& db, DebtSide side, QWidget* parent) : QWidget(parent), m_db(db), m_side(side) {
  const QString prefix = side == DebtSide::Clients ? QStringLiteral("Client") : QStringLiteral("Worker");
  setObjectName(prefix + QStringLiteral("DebtsPage"));

  m_groups = new DebtGroupModel(side, DebtGroupModel::Rows::Groups, this);
  m_totals = new DebtGroupModel(side, DebtGroupModel::Rows::Totals, this);
  m_orders = new DebtOrderModel(this);
  m_groupView = makeReportTable(this, prefix + QStringLiteral("Debts"), m_groups, 0);
  m_orderView = makeReportTable(this, prefix + QStringLiteral("DebtOrders"), m_orders, 2);

  // The totals stay in sight however long the list: a table of their own
  // under it, its columns aligned with the list's.
  m_totalView = makeReportTable(this, prefix + QStringLiteral("DebtTotals"), m_totals, 0);
  m_totalView->horizontalHeader()->hide();
  m_totalView->setFocusPolicy(Qt::NoFocus);
  m_totalView->setSelectionMode(QAbstractItemView::NoSelection);
  m_totalView->setAlternatingRowColors(false);
  m_totalView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_totalView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_totalView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // The list keeps its scroll bar, so that the totals can leave room for it.
  m_groupView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  for (QTableView* view : {m_groupView, m_totalView}) {
    for (int column = 1; column < m_groups->columnCount(); ++column)
      view->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Fixed);
  }

  m_notes = new QLabel(this);
  m_notes->setObjectName(prefix + QStringLiteral("DebtsTotal"));
  m_notes->setTextInteractionFlags(Qt::TextSelectableByMouse);
  m_notes->setWordWrap(true);
  QFont notesFont = m_notes->font();
  notesFont.setBold(true);
  m_notes->setFont(notesFont);

  m_ordersCaption = new QLabel(this);
  m_ordersCaption->setObjectName(prefix + QStringLiteral("DebtOrdersCaption"));
  m_ordersCaption->setBuddy(m_orderView);
  m_openHint = new QLabel(QStringLiteral("Двойной щелчок или Enter открывает заказ на странице «Оплата»."), this);
  m_openHint->setEnabled(false);

  auto* upper = new QWidget(this);
  auto* upperLayout = new QVBoxLayout(upper);
  upperLayout->setContentsMargins(0, 0, 0, 0);
  upperLayout->setSpacing(0);
  upperLayout->addWidget(m_groupView, 1);
  auto* totalLine = new QHBoxLayout;
  totalLine->setSpacing(0);
  totalLine->addWidget(m_totalView, 1);
  totalLine->addSpacing(m_groupView->verticalScrollBar()->sizeHint().width());
  upperLayout->addLayout(totalLine);
  upperLayout->addSpacing(6);
  upperLayout->addWidget(m_notes);

  auto* lower = new QWidget(this);
  auto* lowerLayout = new QVBoxLayout(lower);
  lowerLayout->setContentsMargins(0, 0, 0, 0);
  auto* captionLine = new QHBoxLayout;
  captionLine->addWidget(m_ordersCaption, 1);
  captionLine->addWidget(m_openHint);
  lowerLayout->addLayout(captionLine);
  lowerLayout->addWidget(m_orderView, 1);

  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->setChildrenCollapsible(false);
  splitter->addWidget(upper);
  splitter->addWidget(lower);
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 2);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(splitter);

  connect(m_groupView->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
    if (!m_reloading)
      showOrders();
  });
  connect(m_orderView, &QAbstractItemView::doubleClicked, this, &DebtPage::openOrder);
  // Enter opens the current order as a double click does.
  m_orderView->installEventFilter(this);
  setTabOrder(m_groupView, m_orderView);
}

Result<void> DebtPage::reload(const QDateTime& now) {
  auto groups = DebtRepository(m_db).groups(m_side, now);
  if (!groups)
    return groups.error();
  m_now = now;
  const DebtGroup* current = m_groups->groupAt(m_groupView->currentIndex().row());
  const std::optional<std::pair<qint64, qint64>> kept =
      current ? std::optional(std::pair(current->partyId, current->currencyId)) : std::nullopt;
  m_totals->setGroups(*groups);
  m_groups->setGroups(std::move(groups).value());
  fitColumns();
  int row = kept ? m_groups->rowOf(kept->first, kept->second) : -1;
  if (row < 0 && !m_groups->groups().isEmpty())
    row = 0;
  if (row >= 0) {
    // The orders are read once below, whether or not the current row moved.
    m_reloading = true;
    m_groupView->selectionModel()->setCurrentIndex(m_groups->index(row, 0),
                                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_reloading = false;
  }
  showOrders();
  return {};
}

void DebtPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  fitColumns();
}

void DebtPage::fitColumns() {
  for (int column = 1; column < m_groups->columnCount(); ++column) {
    // Public through the base class only.
    const QAbstractItemView* rows = m_groupView;
    const QAbstractItemView* totals = m_totalView;
    const int width = std::max({m_groupView->horizontalHeader()->sectionSizeHint(column),
                                rows->sizeHintForColumn(column), totals->sizeHintForColumn(column)});
    m_groupView->setColumnWidth(column, width);
    m_totalView->setColumnWidth(column, width);
  }
  const int rows = m_totals->rowCount();
  const int frame = 2 * m_totalView->frameWidth();
  m_totalView->setFixedHeight(frame + rows * m_totalView->verticalHeader()->defaultSectionSize());
  m_totalView->setVisible(rows > 0);
}

const QList<DebtTotal>& DebtPage::totals() const {
  return m_groups->totals();
}

void DebtPage::setNotes(const QStringList& lines) {
  m_noteLines = lines;
  m_notes->setText(lines.join(u'\n'));
}

DebtSheet DebtPage::sheet() const {
  return {m_side, m_now.date(), m_groups->groups(), m_groups->totals(), m_noteLines};
}

void DebtPage::setOrdersOpen(bool open) {
  m_canOpen = open;
  m_openHint->setVisible(open);
}

void DebtPage::openOrder(const QModelIndex& index) {
  if (m_canOpen && index.isValid())
    emit orderActivated(m_orders->orders().at(index.row()).id);
}

bool DebtPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_orderView && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      openOrder(m_orderView->currentIndex());
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void DebtPage::showOrders() {
  const DebtGroup* group = m_groups->groupAt(m_groupView->currentIndex().row());
  if (!group) {
    m_orders->setOrders({}, m_now);
    m_ordersCaption->setText(QStringLiteral("Заказы:"));
    return;
  }
  auto orders = DebtRepository(m_db).orders(m_side, group->partyId, group->currencyId);
  if (!orders) {
    m_orders->setOrders({}, m_now);
    msg::failure(this, orders.error());
    return;
  }
  m_orders->setOrders(std::move(orders).value(), m_now);
  m_ordersCaption->setText(QStringLiteral("Заказы: %1, %2").arg(debtPartyName(*group), group->currency));
}

} // namespace vh
