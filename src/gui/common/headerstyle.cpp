#include "gui/common/headerstyle.h"

#include <QPainter>
#include <QStyleOptionHeader>

namespace vh {

namespace {

bool sortedSection(const QStyleOption* option) {
  const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
  return header && header->sortIndicator != QStyleOptionHeader::None && (option->state & QStyle::State_Horizontal);
}

} // namespace

HeaderStyle::HeaderStyle(QObject* owner) {
  setParent(owner);
}

int HeaderStyle::arrowWidth(const QStyleOption* option) const {
  return option->fontMetrics.height() / 2 + 2 * pixelMetric(PM_HeaderMargin, option);
}

QRect HeaderStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const {
  if (sortedSection(option)) {
    const QRect section = option->rect;
    if (element == SE_HeaderArrow)
      return QRect(section.right() - arrowWidth(option) + 1, section.top(), arrowWidth(option), section.height());
    if (element == SE_HeaderLabel) {
      const int margin = pixelMetric(PM_HeaderMargin, option, widget);
      return section.adjusted(margin, margin, -arrowWidth(option), -margin);
    }
  }
  return QProxyStyle::subElementRect(element, option, widget);
}

void HeaderStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
  const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
  if (element != CE_HeaderLabel || !header || !header->icon.isNull()) {
    QProxyStyle::drawControl(element, option, painter, widget);
    return;
  }
  // A caption wider than its room would be drawn past both its ends, under
  // the arrow; it is shortened instead.
  QStyleOptionHeader fitted = *header;
  fitted.text = header->fontMetrics.elidedText(header->text, Qt::ElideRight, header->rect.width());
  painter->save();
  painter->setClipRect(header->rect, Qt::IntersectClip);
  QProxyStyle::drawControl(element, &fitted, painter, widget);
  painter->restore();
}

QSize HeaderStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                    const QWidget* widget) const {
  QSize needed = QProxyStyle::sizeFromContents(type, option, size, widget);
  // A sorted section asks room for its caption and the arrow beside it.
  if (type == CT_HeaderSection && sortedSection(option))
    needed.setWidth(needed.width() + arrowWidth(option));
  return needed;
}

} // namespace vh
