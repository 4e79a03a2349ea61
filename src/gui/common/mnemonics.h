#pragma once

class QWidget;

namespace vh {

// Gives every item of a menu bar or menu, and of their submenus, an
// underlined letter (Alt+letter on the bar, the letter in an open menu):
// the first letter of a word where it is free in that menu, else any free
// letter. Items that have one keep it.
void addMnemonics(QWidget* menuOrBar);

} // namespace vh
