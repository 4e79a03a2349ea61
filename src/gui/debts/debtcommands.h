#pragma once

class QMenu;

namespace vh {

class CommandHost;

// "Задолженность..." in the menu "Отчеты": opens the debts window, from
// which an order opens on its payment page as the payment command opens it.
// Besides, the panel "Документы и оплаты" with its command `RemindersBtn`.
void addDebtCommands(CommandHost& host, QMenu* reports);

} // namespace vh
