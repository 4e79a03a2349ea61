#pragma once

class QMenu;

namespace vh {

class RegisterWindow;

// The main window's commands that open directory windows, in the menus
// "Редакторы" and "Управление", in their order there.
void addDirectoryCommands(RegisterWindow& main, QMenu* editors, QMenu* manage);

} // namespace vh
