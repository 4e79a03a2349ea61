#include "gui/debts/reminderspanel.h"

#include "core/common/clock.h"
#include "gui/app/appcontext.h"
#include "gui/common/messages.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vh {

namespace {
constexpr int kOrderRole = Qt::UserRole;
}

RemindersPanel::RemindersPanel(AppContext& context, std::function<void(qint64)> openOrder, QWidget* parent) :
    QDockWidget(QStringLiteral("Документы и оплаты"), parent), m_context(context), m_openOrder(std::move(openOrder)) {
  setObjectName(QStringLiteral("RemindersPanel"));
  setAllowedAreas(Qt::BottomDockWidgetArea | Qt::RightDockWidgetArea | Qt::LeftDockWidgetArea);
  auto* body = new QWidget(this);
  m_list = new QTreeWidget(body);
  m_list->setObjectName(QStringLiteral("ReminderList"));
  m_list->setHeaderHidden(true);
  m_list->setRootIsDecorated(true);
  m_list->setUniformRowHeights(true);
  m_list->setToolTip(QStringLiteral("Двойной щелчок или Enter открывает заказ"));
  m_empty = new QLabel(QStringLiteral("Напоминаний нет."), body);
  m_empty->setObjectName(QStringLiteral("NoReminders"));
  auto* refresh = new QPushButton(QStringLiteral("Обновить"), body);
  refresh->setObjectName(QStringLiteral("RefreshRemindersBtn"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_empty, 1);
  buttons->addWidget(refresh);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(m_list, 1);
  layout->addLayout(buttons);
  setWidget(body);
  connect(refresh, &QPushButton::clicked, this, &RemindersPanel::reload);
  connect(m_list, &QTreeWidget::itemActivated, this, &RemindersPanel::open);
}

bool RemindersPanel::reload() {
  const Result<QList<Reminder>> read = Reminders(m_context.db()).read(Clock::now(), m_context.config().originalsDays());
  if (!read) {
    msg::failure(window(), read.error());
    return false;
  }
  m_list->clear();
  QList<QTreeWidgetItem*> groups;
  QList<int> counts(kReminderKindCount, 0);
  for (const Reminder& r : *read)
    ++counts[int(r.kind)];
  for (int kind = 0; kind < kReminderKindCount; ++kind) {
    auto* group = new QTreeWidgetItem(m_list, {reminderGroupTitle(ReminderKind(kind), counts.at(kind))});
    QFont bold = group->font(0);
    bold.setBold(true);
    group->setFont(0, bold);
    group->setHidden(counts.at(kind) == 0);
    groups.append(group);
  }
  for (const Reminder& r : *read) {
    auto* line = new QTreeWidgetItem(groups.at(int(r.kind)), {r.text});
    line->setData(0, kOrderRole, r.orderId);
  }
  m_list->expandAll();
  m_count = int(read->size());
  m_empty->setVisible(m_count == 0);
  return true;
}

void RemindersPanel::open(QTreeWidgetItem* item) {
  const QVariant order = item ? item->data(0, kOrderRole) : QVariant();
  if (!order.isValid())
    return;
  m_openOrder(order.toLongLong());
  // What was done in the order may have settled the line.
  reload();
}

} // namespace vh
