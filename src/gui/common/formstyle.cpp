#include "gui/common/formstyle.h"

#include <QGridLayout>
#include <QLabel>
#include <QRegularExpression>

namespace vh {

void setTextColor(QWidget* widget, const QColor& color) {
  QPalette palette = widget->palette();
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::WindowText, color);
    palette.setColor(group, QPalette::Text, color);
  }
  widget->setPalette(palette);
}

void setBold(QWidget* widget) {
  QFont bold = widget->font();
  bold.setBold(true);
  widget->setFont(bold);
}

void markRequiredFields(QWidget* form) {
  const auto stars = form->findChildren<QLabel*>(QRegularExpression(QStringLiteral("Star$")));
  for (QLabel* star : stars) {
    setTextColor(star, QColor(0xc6, 0x28, 0x28));
    setBold(star);
  }
}

void alignCaptions(std::initializer_list<QGridLayout*> grids) {
  QList<QLabel*> captions;
  for (QGridLayout* grid : grids) {
    for (int index = 0; index < grid->count(); ++index) {
      int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
      grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
      if (auto* caption = qobject_cast<QLabel*>(grid->itemAt(index)->widget());
          caption && column == 0 && columnSpan == 1)
        captions.append(caption);
    }
  }
  if (captions.isEmpty())
    return;
  const QFontMetrics metrics = captions.first()->fontMetrics();
  const int widest = metrics.averageCharWidth() * 26;
  int width = 0;
  for (const QLabel* caption : captions)
    width = qMax(width, qMin(widest, metrics.horizontalAdvance(caption->text())));
  for (QLabel* caption : captions) {
    caption->setWordWrap(true);
    caption->setFixedWidth(width);
    // The grid does not ask a caption its wrapped height; tell it.
    caption->setMinimumHeight(caption->heightForWidth(width));
  }
}

void keepRoomWhenHidden(std::initializer_list<QWidget*> widgets) {
  for (QWidget* widget : widgets) {
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
  }
}

void keepHintsLonger(std::initializer_list<QWidget*> widgets) {
  for (QWidget* widget : widgets)
    widget->setToolTipDuration(50000);
}

} // namespace vh
