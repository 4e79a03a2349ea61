#include "gui/debts/debtcommands.h"

#include "gui/app/appcontext.h"
#include "gui/app/commandhost.h"
#include "gui/debts/debtswindow.h"
#include "gui/debts/reminderspanel.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QTreeWidget>

namespace vh {

void addDebtCommands(CommandHost& host, QMenu* reports) {
  reports->addSeparator();
  QAction* debts = host.addCommand(reports, "DebtsBtn", QStringLiteral("Задолженность..."), QStringLiteral("debts"),
                                   QKeySequence(Qt::CTRL | Qt::Key_D));
  debts->setToolTip(QStringLiteral("Задолженность клиентов и перед исполнителями"));
  QObject::connect(debts, &QAction::triggered, host.window(), [&host] {
    DebtsWindow window(
        host.context(), [&host](qint64 orderId) { host.openPayment(orderId); }, host.window());
    window.exec();
  });

  // The panel is shown at login when there is something to remind of; it
  // tells of debts, so it is there for those who may see them.
  if (!host.context().session().rights.commandAllowed(QStringLiteral("DebtsBtn")))
    return;
  auto* panel = new RemindersPanel(
      host.context(), [&host](qint64 orderId) { host.openPayment(orderId); }, host.window());
  host.window()->addDockWidget(Qt::BottomDockWidgetArea, panel);
  panel->setVisible(panel->reload() && panel->count() > 0);
  QAction* reminders =
      host.addCommand(reports, "RemindersBtn", QStringLiteral("Документы и оплаты"), QStringLiteral("debts"));
  reminders->setToolTip(QStringLiteral("Оригиналы, которые не получены, просроченные оплаты клиентов и оплаты "
                                       "исполнителям на этой неделе"));
  QObject::connect(reminders, &QAction::triggered, panel, [panel] {
    if (panel->reload()) {
      panel->show();
      panel->raise();
      panel->list()->setFocus();
    }
  });
}

} // namespace vh
