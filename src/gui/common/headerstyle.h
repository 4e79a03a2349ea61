#pragma once

#include <QProxyStyle>

namespace vh {

// Column headers whose sort arrow is drawn in a room of its own at the right
// end of the section, beside the caption rather than over it; the caption is
// laid out in what is left and shortened with "…" when it does not fit.
// Set on a header view: header->setStyle(new HeaderStyle(header)).
class HeaderStyle final : public QProxyStyle {
public:
  explicit HeaderStyle(QObject* owner);

  QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override;

private:
  // The room the arrow takes at the section's right end.
  int arrowWidth(const QStyleOption* option) const;
};

} // namespace vh
