#pragma once

#include <QLabel>

namespace vh {

// A web or mail link as one line of text: link-coloured, underlined while the
// mouse is over it, a hand cursor, and clicked() on a left click. It takes
// the click for itself, so a window that closes on any click stays open.
class LinkLabel final : public QLabel {
  Q_OBJECT

public:
  explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

Q_SIGNALS:
  void clicked();

protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  void setUnderlined(bool underlined);
};

} // namespace vh
