#pragma once

#include <QObject>

class QApplication;
class QBoxLayout;
class QRect;
class QScrollArea;
class QWidget;

namespace vh {

// Keeps every window within the screen it opens on: a laptop at 1024×768 or
// at 150 % has less room than the office's desktops the windows were drawn
// on. A window that would open larger than the free area of its screen (a
// size remembered on a bigger screen, say) is shrunk and moved into it; one
// whose controls cannot be squeezed that far gets a scroll bar instead of
// buttons beyond the screen's edge.
class ScreenFit final : public QObject {
public:
  // Watches every window of the application from now on.
  static void install(QApplication& app);

  // Shrinks and moves the window into the free area of its screen.
  static void fit(QWidget* window);
  // The free area of the screen the window is on (or the primary one).
  static QRect availableArea(const QWidget* window);

  // Moves the container's layout with its controls into a scroll area that
  // takes its place: the controls keep their parents' objectNames and stay
  // descendants of the container. Returns the scroll area.
  static QScrollArea* makeScrollable(QWidget* container);
  // Lays the columns of a side-by-side layout one under another while the
  // scroll area is too narrow for them side by side, and back when it widens.
  static void wrapColumns(QBoxLayout* columns, QScrollArea* scroll);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  using QObject::QObject;
};

} // namespace vh
