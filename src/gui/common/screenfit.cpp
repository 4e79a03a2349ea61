#include "gui/common/screenfit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

namespace vh {

namespace {

// Room left for a window manager's title bar and borders before the window
// has a frame of its own to measure.
constexpr QMargins kGuessedFrame(4, 30, 4, 4);

const char* const kScrollableProperty = "vhScrollable";

QMargins frameOf(const QWidget* window) {
  if (!window->testAttribute(Qt::WA_WState_Created) || !window->isVisible())
    return kGuessedFrame;
  const QRect frame = window->frameGeometry();
  const QRect inner = window->geometry();
  const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                         frame.bottom() - inner.bottom());
  // A window manager tells the frame only once the window is on screen.
  return margins.isNull() ? kGuessedFrame : margins;
}

// Switches a row of columns to a column of rows by the width it is given.
class ColumnWrap final : public QObject {
public:
  ColumnWrap(QBoxLayout* columns, QScrollArea* scroll) : QObject(scroll), m_columns(columns), m_scroll(scroll) {
    scroll->viewport()->installEventFilter(this);
    scroll->window()->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
      update();
    else if (watched == m_scroll->window() && event->type() == QEvent::Show)
      widenWindow();
    return QObject::eventFilter(watched, event);
  }

private:
  // The width the columns need side by side, whichever way they lie now.
  int sideBySideWidth() const {
    const QMargins margins = m_columns->contentsMargins();
    int width = margins.left() + margins.right();
    int items = 0;
    for (int i = 0; i < m_columns->count(); ++i) {
      QLayoutItem* item = m_columns->itemAt(i);
      if (item->isEmpty())
        continue;
      width += item->minimumSize().width();
      ++items;
    }
    const int spacing = m_columns->spacing() >= 0 ? m_columns->spacing() : 6;
    return width + spacing * qMax(0, items - 1);
  }

  // A window that opens too narrow for its columns side by side is widened
  // as far as its screen allows.
  void widenWindow() {
    QWidget* window = m_scroll->window();
    // A page behind another tab is laid out only when it is shown.
    if (window->isMaximized() || window->isFullScreen() || !m_scroll->isVisibleTo(window) || !window->layout())
      return;
    window->layout()->activate();
    const int missing = sideBySideWidth() - m_scroll->viewport()->width();
    if (missing <= 0)
      return;
    const QRect area = ScreenFit::availableArea(window).marginsRemoved(frameOf(window));
    const int width = qMin(window->width() + missing, area.width());
    if (width <= window->width())
      return;
    QRect geometry = window->geometry();
    geometry.setWidth(width);
    if (geometry.right() > area.right())
      geometry.moveRight(area.right());
    window->setGeometry(geometry);
  }

  void update() {
    const bool sideBySide = m_scroll->viewport()->width() >= sideBySideWidth();
    const auto direction = sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (m_columns->direction() != direction)
      m_columns->setDirection(direction);
  }

  QBoxLayout* m_columns;
  QScrollArea* m_scroll;
};

} // namespace

void ScreenFit::wrapColumns(QBoxLayout* columns, QScrollArea* scroll) {
  new ColumnWrap(columns, scroll);
}

void ScreenFit::install(QApplication& app) {
  app.installEventFilter(new ScreenFit(&app));
}

QRect ScreenFit::availableArea(const QWidget* window) {
  QScreen* screen = window->screen();
  if (!screen)
    screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

void ScreenFit::fit(QWidget* window) {
  if (window->isMaximized() || window->isFullScreen())
    return;
  const QRect area = availableArea(window).marginsRemoved(frameOf(window));
  if (area.isEmpty())
    return;
  // Controls that cannot shrink enough go into a scroll area; the window
  // itself is then free to shrink.
  const QSize needed = window->minimumSizeHint().expandedTo(window->minimumSize());
  if ((needed.width() > area.width() || needed.height() > area.height()) && window->layout() &&
      !window->property(kScrollableProperty).toBool()) {
    makeScrollable(window);
    if (window->minimumWidth() > area.width() || window->minimumHeight() > area.height())
      window->setMinimumSize(window->minimumSize().boundedTo(area.size()));
  }
  QRect geometry = window->geometry();
  geometry.setSize(geometry.size().boundedTo(area.size()));
  if (geometry.right() > area.right())
    geometry.moveRight(area.right());
  if (geometry.bottom() > area.bottom())
    geometry.moveBottom(area.bottom());
  if (geometry.left() < area.left())
    geometry.moveLeft(area.left());
  if (geometry.top() < area.top())
    geometry.moveTop(area.top());
  if (geometry != window->geometry())
    window->setGeometry(geometry);
}

QScrollArea* ScreenFit::makeScrollable(QWidget* container) {
  container->setProperty(kScrollableProperty, true);
  auto* content = new QWidget;
  content->setObjectName(container->objectName() + QStringLiteral("Content"));
  // Taking the layout over moves every control it holds along with it.
  if (QLayout* layout = container->layout())
    content->setLayout(layout);
  auto* scroll = new QScrollArea(container);
  scroll->setObjectName(container->objectName() + QStringLiteral("Scroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setWidget(content);
  scroll->setFocusPolicy(Qt::NoFocus);
  auto* layout = new QVBoxLayout(container);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);
  return scroll;
}

bool ScreenFit::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && watched->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->isWindow() && !(widget->windowType() == Qt::Popup || widget->windowType() == Qt::ToolTip))
      fit(widget);
  }
  return QObject::eventFilter(watched, event);
}

} // namespace vh
