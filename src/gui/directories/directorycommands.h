#pragma once

class QMenu;

namespace vh {

class CommandHost;

// The main window's commands that open directory windows, in the menus
// "Редакторы" and "Управление", in their order there.
void addDirectoryCommands(CommandHost& host, QMenu* editors, QMenu* manage);

} // namespace vh
