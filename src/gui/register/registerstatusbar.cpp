#include "gui/register/registerstatusbar.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>

namespace vh {

namespace {

QLabel* panel(QWidget* parent, int number, int width, const QString& sample, int extra) {
  auto* label = new QLabel(parent);
  label->setObjectName(QStringLiteral("StatusPanel%1").arg(number));
  label->setContentsMargins(4, 0, 4, 0);
  // Wide enough for the panel's longest text, also with a larger font.
  if (width > 0)
    label->setMinimumWidth(qMax(width, label->fontMetrics().horizontalAdvance(sample) + extra));
  return label;
}

} // namespace

RegisterStatusBar::RegisterStatusBar(QWidget* parent) :
    QStatusBar(parent), m_activeOrders(panel(this, 1, 170, QStringLiteral("Всего активных заказов: 000000"), 12)),
    m_visibleFields(panel(this, 2, 110, QStringLiteral("Видимых полей: 00"), 12)), m_filterIcon(new QLabel(this)),
    m_rows(panel(this, 3, 160, QStringLiteral("Отобрано заказов: 000000"), 24)),
    m_selected(panel(this, 4, 110, QStringLiteral("Выделено: 000000"), 12)), m_user(panel(this, 5, 0, {}, 0)) {
  setSizeGripEnabled(true);
  // The rows' panel carries the filter icon beside its text.
  auto* rowsPanel = new QWidget(this);
  auto* rowsLayout = new QHBoxLayout(rowsPanel);
  rowsLayout->setContentsMargins(0, 0, 0, 0);
  rowsLayout->setSpacing(2);
  m_filterIcon->setObjectName(QStringLiteral("FilterIcon"));
  rowsLayout->addWidget(m_filterIcon);
  rowsLayout->addWidget(m_rows, 1);
  addWidget(m_activeOrders);
  addWidget(m_visibleFields);
  addWidget(rowsPanel);
  addWidget(m_selected);
  addWidget(m_user, 1);
  showRows(false, 0);
  showSelected(0);
}

void RegisterStatusBar::showActiveOrders(qint64 count) {
  m_activeOrders->setText(QStringLiteral("Всего активных заказов: %1").arg(count));
}

void RegisterStatusBar::showVisibleFields(int count) {
  m_visibleFields->setText(QStringLiteral("Видимых полей: %1").arg(count));
}

void RegisterStatusBar::showRows(bool filtered, int count, std::optional<int> found) {
  const int size = m_rows->fontMetrics().height();
  const QString icon = filtered ? QStringLiteral("filter-on") : QStringLiteral("filter-off");
  m_filterIcon->setPixmap(QIcon(QStringLiteral(":/icons/%1.svg").arg(icon)).pixmap(size, size));
  m_filterIcon->setProperty("filtered", filtered);
  if (found)
    m_rows->setText(QStringLiteral("Найдено: %1 из %2").arg(*found).arg(count));
  else
    m_rows->setText(filtered ? QStringLiteral("Отобрано заказов: %1").arg(count) : QStringLiteral("Фильтр не задан"));
}

void RegisterStatusBar::showSelected(int count) {
  m_selected->setText(QStringLiteral("Выделено: %1").arg(count));
}

void RegisterStatusBar::showUser(const QString& fullName) {
  m_user->setText(fullName);
}

QString RegisterStatusBar::panelText(int panel) const {
  const QLabel* const panels[] = {m_activeOrders, m_visibleFields, m_rows, m_selected, m_user};
  return panel >= 1 && panel <= 5 ? panels[panel - 1]->text() : QString();
}

} // namespace vh
