#include "gui/common/dialogs.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>

namespace vh {

namespace {

class RealInputBox final : public InputBox {
public:
  std::optional<QString> getText(QWidget* parent, const QString& caption, const QString& prompt, const QString& initial,
                                 int maxLength) override {
    QInputDialog dialog(parent);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(initial);
    if (auto* edit = dialog.findChild<QLineEdit*>())
      edit->setMaxLength(maxLength);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Отмена"));
    dialog.resize(qMax(dialog.sizeHint().width(), 380), dialog.sizeHint().height());
    if (dialog.exec() != QDialog::Accepted)
      return std::nullopt;
    return dialog.textValue();
  }
};

class RealFileDialogs final : public FileDialogs {
public:
  QString openFile(QWidget* parent, const QString& caption, const QString& filter) override {
    return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
  }
  QString saveFile(QWidget* parent, const QString& caption, const QString& proposedPath,
                   const QString& filter) override {
    return QFileDialog::getSaveFileName(parent, caption, proposedPath, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
  }
};

class RealColorPicker final : public ColorPicker {
public:
  std::optional<QColor> pick(QWidget* parent, const QColor& initial) override {
    const QColor chosen = QColorDialog::getColor(initial, parent, QStringLiteral("Цвет заказа"));
    if (!chosen.isValid())
      return std::nullopt;
    return chosen;
  }
};

class RealDesktop final : public Desktop {
public:
  bool open(const QUrl& url) override { return QDesktopServices::openUrl(url); }

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
  // The desktop's opener (xdg-open) starts whether or not an application for
  // the file exists and reports by its exit code only: it is watched, so that
  // a document nothing can open is still named to the user.
  bool openWatched(const QUrl& url, const std::function<void()>& failed) override {
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty() || !url.isLocalFile())
      return Desktop::openWatched(url, failed);
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(opener);
    process->setArguments({url.toLocalFile()});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process, [process, failed](int code, QProcess::ExitStatus status) {
      if (status != QProcess::NormalExit || code != 0)
        failed();
      process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, failed](QProcess::ProcessError error) {
      if (error != QProcess::FailedToStart)
        return;
      failed();
      process->deleteLater();
    });
    process->start();
    return true;
  }
#endif
};

template <typename Interface> Interface*& slot() {
  static Interface* installed = nullptr;
  return installed;
}

} // namespace

InputBox& InputBox::instance() {
  static RealInputBox real;
  return slot<InputBox>() ? *slot<InputBox>() : real;
}
void InputBox::install(InputBox* box) {
  slot<InputBox>() = box;
}

FileDialogs& FileDialogs::instance() {
  static RealFileDialogs real;
  return slot<FileDialogs>() ? *slot<FileDialogs>() : real;
}
void FileDialogs::install(FileDialogs* dialogs) {
  slot<FileDialogs>() = dialogs;
}

ColorPicker& ColorPicker::instance() {
  static RealColorPicker real;
  return slot<ColorPicker>() ? *slot<ColorPicker>() : real;
}
void ColorPicker::install(ColorPicker* picker) {
  slot<ColorPicker>() = picker;
}

bool Desktop::openWatched(const QUrl& url, const std::function<void()>& failed) {
  (void)failed; // nothing to watch: open says all there is
  return open(url);
}

Desktop& Desktop::instance() {
  static RealDesktop real;
  return slot<Desktop>() ? *slot<Desktop>() : real;
}
void Desktop::install(Desktop* desktop) {
  slot<Desktop>() = desktop;
}

} // namespace vh
