#include "gui/common/inputstate.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace vh {

QStringList inputState(const QWidget* window) {
  QStringList state;
  for (const QWidget* field : window->findChildren<QWidget*>()) {
    const QString name = field->objectName() + u'=';
    if (const auto* edit = qobject_cast<const QLineEdit*>(field)) {
      // The edit field inside a list or a number field is counted with it.
      if (!qobject_cast<const QComboBox*>(field->parentWidget()) &&
          !qobject_cast<const QAbstractSpinBox*>(field->parentWidget()))
        state.append(name + edit->text());
    } else if (const auto* text = qobject_cast<const QPlainTextEdit*>(field)) {
      state.append(name + text->toPlainText());
    } else if (const auto* rich = qobject_cast<const QTextEdit*>(field)) {
      state.append(name + rich->toPlainText());
    } else if (const auto* combo = qobject_cast<const QComboBox*>(field)) {
      state.append(name + combo->currentText());
    } else if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(field)) {
      state.append(name + spin->text());
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(field); button && button->isCheckable()) {
      state.append(name + (button->isChecked() ? u'1' : u'0'));
    }
  }
  return state;
}

} // namespace vh
