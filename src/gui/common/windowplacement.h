#pragma once

#include <QObject>
#include <QString>

class QSize;
class QWidget;

namespace vh {

// Keeps a window's size, position and maximised state for each user on this
// computer: what he left is what he finds the next time the window opens.
// Owned by the window; restores at once, stores whenever the window hides.
class WindowPlacement final : public QObject {
public:
  // How a window opens that has nothing remembered yet.
  enum class FirstOpening {
    AsBuilt,
    // Maximised on a screen up to 1366×768, centred on a larger one.
    MaximisedOnSmallScreens,
  };

  WindowPlacement(QWidget* window, const QString& user, FirstOpening first = FirstOpening::AsBuilt);

  // Whether a main window opens maximised on a screen of this size.
  static bool maximisedOn(const QSize& screen);
  // The settings key the window's placement is kept under.
  static QString key(const QString& user, const QString& window);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void restore(FirstOpening first);
  void store() const;

  QWidget* m_window;
  QString m_key;
};

} // namespace vh
