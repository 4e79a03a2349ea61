#include "gui/directories/directorycommands.h"

#include "gui/app/commandhost.h"
#include "gui/directories/directories.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>

namespace vh {

void addDirectoryCommands(CommandHost& host, QMenu* editors, QMenu* manage) {
  const auto command = [&host](QMenu* menu, const char* name, const QString& caption,
                               DirectoryDescription (*describe)()) {
    QAction* action = host.addCommand(menu, name, caption);
    QObject::connect(action, &QAction::triggered, host.window(),
                     [&host, describe] { openDirectory(host.context(), describe(), host.window()); });
    return action;
  };
  // The two directories a manager opens all day long have keys of their own.
  command(editors, "ClientManagerBtn", QStringLiteral("Клиенты"), &clientsDirectory)
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
  command(editors, "GroupManagerBtn", QStringLiteral("Группы Клиентов"), &clientGroupsDirectory);
  command(editors, "WorkerManagerBtn", QStringLiteral("Транспортные компании"), &carriersDirectory)
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
  command(editors, "CommandManagerBtn", QStringLiteral("Типы транспорта"), &vehicleTypesDirectory);
  QMenu* sources = editors->addMenu(QStringLiteral("Источники заказов"));
  sources->setObjectName(QStringLiteral("SourcesSubBtn"));
  command(sources, "SourceManagerBtn", QStringLiteral("Варианты источников..."), &orderSourcesDirectory);
  command(sources, "AdvManagerBtn", QStringLiteral("Реклама..."), &advertsDirectory);
  command(sources, "DispManagerBtn", QStringLiteral("Диспетчеры..."), &dispatchersDirectory);
  command(editors, "TarifManagerBtn", QStringLiteral("Тарифы..."), &tariffsDirectory);
  command(editors, "ExpensesManager", QStringLiteral("Расходы..."), &expenseKindsDirectory);
  command(editors, "CurrencyManagerBtn", QStringLiteral("Валюты"), &currenciesDirectory);
  command(editors, "FirmManagerBtn", QStringLiteral("Фирмы и реквизиты..."), &firmsDirectory)
      ->setToolTip(QStringLiteral("Фирмы и реквизиты"));

  command(manage, "UserManagerBtn", QStringLiteral("Пользователи"), &usersDirectory);
  command(manage, "StatusManagerBtn", QStringLiteral("Статусы полномочий"), &statusesDirectory);
}

} // namespace vh
