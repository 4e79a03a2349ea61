#include "gui/maintenance/busyrunner.h"

#include "gui/common/messages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QVBoxLayout>

#include <memory>

namespace vh {

namespace {

// A box without buttons that stays until the work is done.
class BusyBox final : public QDialog {
public:
  BusyBox(QWidget* parent, const QString& text) : QDialog(parent) {
    setObjectName(QStringLiteral("BusyBox"));
    setWindowTitle(msg::kAppTitle);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->setSpacing(12);
    auto* label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("BusyText"));
    layout->addWidget(label);
    auto* bar = new QProgressBar(this);
    bar->setRange(0, 0); // no measure of the work: a moving bar
    bar->setTextVisible(false);
    bar->setMinimumWidth(qMax(300, label->sizeHint().width()));
    layout->addWidget(bar);
    layout->setSizeConstraint(QLayout::SetFixedSize);
  }

  void reject() override {} // Esc does not end the work

protected:
  void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

} // namespace

void runBusy(QWidget* parent, const QString& text, const std::function<void()>& work) {
  BusyBox box(parent, text);
  QEventLoop loop;
  std::unique_ptr<QThread> thread(QThread::create(work));
  QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  box.show();
  thread->start();
  loop.exec();
  thread->wait();
  QApplication::restoreOverrideCursor();
}

RunInBackground busyRunner(QWidget* parent, const QString& text) {
  return [parent, text](const std::function<void()>& work) { runBusy(parent, text, work); };
}

} // namespace vh
