#include "gui/debts/debtcommands.h"

#include "gui/app/commandhost.h"
#include "gui/debts/debtswindow.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>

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
}

} // namespace vh
