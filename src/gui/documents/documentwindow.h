#pragma once

#include <QtGlobal>

#include <optional>

class QComboBox;
class QDialog;
class QWidget;

namespace vh {

class AppContext;

// The common make of the document windows: a dialog of fixed size.
void setUpDocumentWindow(QDialog* window);

// Fills the firm list, sorted, with the default firm selected (none when no
// firm is the default). False when the firms cannot be read; the user was told.
bool showFirms(QWidget* parent, QComboBox* combo, AppContext& context);

// The order of the register's current row, or nothing with a word to the user.
std::optional<qint64> orderForDocument(QWidget* parent, std::optional<qint64> selected);

} // namespace vh
