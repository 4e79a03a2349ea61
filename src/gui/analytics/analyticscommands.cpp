#include "gui/analytics/analyticscommands.h"

#include "gui/analytics/analyticswindow.h"
#include "gui/app/commandhost.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>

namespace vh {

void addAnalyticsCommands(CommandHost& host, QMenu* reports) {
  QAction* analytics = host.addCommand(reports, "AnalyticsBtn", QStringLiteral("Аналитика..."),
                                       QStringLiteral("analytics"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
  analytics->setToolTip(QStringLiteral("Выручка, маржа и бонусы менеджеров за период"));
  // Not modal: the register stays usable beside it, showing the orders of
  // the group double-clicked.
  auto window = std::make_shared<QPointer<AnalyticsWindow>>();
  QObject::connect(analytics, &QAction::triggered, host.window(), [&host, window] {
    if (!*window) {
      *window = new AnalyticsWindow(
          host.context(), [&host](const RegisterConditions& conditions) { host.showOrders(conditions); },
          host.window());
      (*window)->setModal(false);
    } else {
      (*window)->refresh();
    }
    (*window)->show();
    (*window)->raise();
    (*window)->activateWindow();
  });
}

} // namespace vh
