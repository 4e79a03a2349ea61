#include "gui/common/messages.h"

#include "core/common/result.h"

#include <QApplication>

namespace vh {

namespace {

class RealMessageBoxes final : public MessageBoxes {
public:
  QMessageBox::StandardButton show(QWidget* parent, const MessageSpec& spec) override {
    QMessageBox box(spec.icon, spec.caption, spec.text, spec.buttons, parent);
    if (spec.defaultButton != QMessageBox::NoButton)
      box.setDefaultButton(spec.defaultButton);
    if (!spec.detail.isEmpty())
      box.setDetailedText(spec.detail);
    return QMessageBox::StandardButton(box.exec());
  }
};

MessageBoxes*& installed() {
  static MessageBoxes* boxes = nullptr;
  return boxes;
}

} // namespace

MessageBoxes& MessageBoxes::instance() {
  static RealMessageBoxes real;
  return installed() ? *installed() : real;
}

void MessageBoxes::install(MessageBoxes* boxes) {
  installed() = boxes;
}

namespace msg {

const QString kAppTitle = QStringLiteral("Verholm International");

void error(QWidget* parent, const QString& text) {
  MessageBoxes::instance().show(parent, {QMessageBox::Critical, QStringLiteral("Ошибка"), text});
}

void warning(QWidget* parent, const QString& text, const QString& caption) {
  MessageBoxes::instance().show(parent, {QMessageBox::Warning, caption, text});
}

void information(QWidget* parent, const QString& text, const QString& caption) {
  MessageBoxes::instance().show(parent, {QMessageBox::Information, caption, text});
}

bool confirm(QWidget* parent, const QString& text, const QString& caption) {
  return MessageBoxes::instance().show(
             parent, {QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No}) ==
         QMessageBox::Yes;
}

bool mayCloseUnsaved(QWidget* window, bool changed, const QString& question, const std::function<void()>& save) {
  if (!changed)
    return true;
  const auto answer = MessageBoxes::instance().show(
      window, {QMessageBox::Question, QStringLiteral("Подтверждение"), question,
               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes});
  if (answer == QMessageBox::Yes)
    save(); // with every check; a refused save keeps the window open
  return answer == QMessageBox::No;
}

void plain(QWidget* parent, const QString& text) {
  MessageBoxes::instance().show(parent, {QMessageBox::NoIcon, kAppTitle, text});
}

void failure(QWidget* parent, const Error& error) {
  MessageSpec spec{QMessageBox::Critical, QStringLiteral("Ошибка"), error.text};
  spec.detail = error.detail;
  MessageBoxes::instance().show(parent, spec);
}

} // namespace msg

} // namespace vh
