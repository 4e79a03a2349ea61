#include "gui/common/waitwork.h"

#include "gui/common/messages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace vh {

namespace {

// Quicker work shows only the busy cursor.
constexpr int kNoteDelayMs = 400;

// The note: no buttons, and it stays until the work is done.
class BusyNote final : public QDialog {
public:
  BusyNote(QWidget* parent, const QString& label) : QDialog(parent) {
    setObjectName(QStringLiteral("BusyNote"));
    setWindowTitle(msg::kAppTitle);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->setSpacing(12);
    auto* text = new QLabel(label, this);
    text->setObjectName(QStringLiteral("BusyText"));
    layout->addWidget(text);
    auto* bar = new QProgressBar(this);
    bar->setRange(0, 0); // no measure of the work: a moving bar
    bar->setTextVisible(false);
    bar->setMinimumWidth(qMax(300, text->sizeHint().width()));
    layout->addWidget(bar);
    layout->setSizeConstraint(QLayout::SetFixedSize);
  }

  void reject() override {}

protected:
  void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

// Drops what the user does while the work runs, instead of keeping it for later.
class InputBlocker final : public QObject {
public:
  InputBlocker() { qApp->installEventFilter(this); }
  ~InputBlocker() override { qApp->removeEventFilter(this); }

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu: return true;
    case QEvent::Close: return event->spontaneous(); // a window's close box
    default: return false;
    }
  }
};

} // namespace

void runAndWait(QWidget* parent, const QString& label, const std::function<void()>& work) {
  std::unique_ptr<QThread> thread(QThread::create(work));
  QEventLoop loop;
  QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
  const InputBlocker blocker;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::unique_ptr<BusyNote> note;
  QTimer delay;
  delay.setSingleShot(true);
  QObject::connect(&delay, &QTimer::timeout, [&] {
    note = std::make_unique<BusyNote>(parent, label);
    note->show();
  });
  delay.start(kNoteDelayMs);
  thread->start();
  loop.exec();
  thread->wait();
  delay.stop();
  note.reset();
  QApplication::restoreOverrideCursor();
}

std::function<void(const std::function<void()>&)> waitingRunner(QWidget* parent, const QString& label) {
  return [parent, label](const std::function<void()>& work) { runAndWait(parent, label, work); };
}

} // namespace vh
