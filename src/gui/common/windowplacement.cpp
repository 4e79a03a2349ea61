#include "gui/common/windowplacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

namespace vh {

namespace {

constexpr QSize kSmallScreen(1366, 768);

} // namespace

WindowPlacement::WindowPlacement(QWidget* window, const QString& user, FirstOpening first) :
    QObject(window), m_window(window), m_key(key(user, window->objectName())) {
  restore(first);
  window->installEventFilter(this);
}

QString WindowPlacement::key(const QString& user, const QString& window) {
  // A login is free text: the settings file's own escaping keeps it one key.
  return QStringLiteral("Windows/%1/%2").arg(QString::fromLatin1(user.toUtf8().toPercentEncoding()), window);
}

void WindowPlacement::restore(FirstOpening first) {
  const QByteArray stored = QSettings().value(m_key).toByteArray();
  if (!stored.isEmpty() && m_window->restoreGeometry(stored))
    return;
  if (first != FirstOpening::MaximisedOnSmallScreens)
    return;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen)
    return;
  if (maximisedOn(screen->size())) {
    m_window->setWindowState(m_window->windowState() | Qt::WindowMaximized);
    return;
  }
  QRect frame(QPoint(), m_window->size().boundedTo(screen->availableSize()));
  frame.moveCenter(screen->availableGeometry().center());
  m_window->move(frame.topLeft());
}

bool WindowPlacement::maximisedOn(const QSize& screen) {
  return screen.width() <= kSmallScreen.width() && screen.height() <= kSmallScreen.height();
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_window && event->type() == QEvent::Hide && !m_window->isMinimized())
    store();
  return QObject::eventFilter(watched, event);
}

void WindowPlacement::store() const {
  QSettings().setValue(m_key, m_window->saveGeometry());
}

} // namespace vh
