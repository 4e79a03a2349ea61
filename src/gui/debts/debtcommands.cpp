#include "gui/debts/debtcommands.h"

#include "gui/debts/debtswindow.h"
#include "gui/register/ordercommands.h"
#include "gui/register/registerwindow.h"

#include <QAction>
#include <QMenu>

namespace vh {

void addDebtCommands(RegisterWindow& main, QMenu* reports) {
  reports->addSeparator();
  QAction* debts = main.addCommand(reports, "DebtsBtn", QStringLiteral("Задолженность..."), QStringLiteral("debts"),
                                   QKeySequence(Qt::CTRL | Qt::Key_D));
  debts->setToolTip(QStringLiteral("Задолженность клиентов и перед исполнителями"));
  QObject::connect(debts, &QAction::triggered, &main, [&main] {
    DebtsWindow window(
        main.context(), [&main](qint64 orderId) { main.orderCommands().openPayment(orderId); }, &main);
    window.exec();
  });
}

} // namespace vh
