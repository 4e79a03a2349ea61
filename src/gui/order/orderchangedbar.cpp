#include "gui/order/orderchangedbar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace vh {

OrderChangedBar::OrderChangedBar(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("OrderChangedBar"));
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  QPalette bar = palette();
  bar.setColor(QPalette::Window, QColor(255, 244, 190));
  bar.setColor(QPalette::WindowText, QColor(60, 45, 0));
  setPalette(bar);

  m_text = new QLabel(this);
  m_text->setObjectName(QStringLiteral("OrderChangedText"));
  m_text->setWordWrap(true);
  auto* reload = new QPushButton(QStringLiteral("Обновить"), this);
  reload->setObjectName(QStringLiteral("ReloadOrderBtn"));
  reload->setToolTip(QStringLiteral("Загрузить заказ заново, как его сохранили"));
  auto* keep = new QPushButton(QStringLiteral("Продолжить"), this);
  keep->setObjectName(QStringLiteral("ContinueEditBtn"));
  keep->setToolTip(QStringLiteral("Продолжить правку; сохранить заказ поверх чужих изменений будет нельзя"));
  for (QPushButton* button : {reload, keep})
    button->setAutoDefault(false);

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(8, 4, 8, 4);
  row->addWidget(m_text, 1);
  row->addWidget(reload);
  row->addWidget(keep);
  connect(reload, &QPushButton::clicked, this, &OrderChangedBar::reloadRequested);
  connect(keep, &QPushButton::clicked, this, &QWidget::hide);
  hide();
}

void OrderChangedBar::showChange(const OrderChange& change) {
  const QString who = change.userName.isEmpty() ? QStringLiteral("(удален)") : change.userName;
  m_text->setText(
      QStringLiteral("Заказ изменен пользователем %1 в %2").arg(who, change.moment.toString(QStringLiteral("HH:mm"))));
  show();
}

QString OrderChangedBar::text() const {
  return m_text->text();
}

} // namespace vh
