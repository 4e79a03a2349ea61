#include "gui/common/paymenttermsfields.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSpinBox>

namespace vh {

PaymentTermsFields::PaymentTermsFields(const QString& prefix, QWidget* parent) : QWidget(parent) {
  m_days = new QSpinBox(this);
  m_days->setObjectName(prefix + QStringLiteral("PaymentDays"));
  // A year is the longest term anyone agrees to.
  m_days->setRange(0, 365);
  m_days->setAccessibleName(QStringLiteral("Дней оплаты"));
  m_kind = new QComboBox(this);
  m_kind->setObjectName(prefix + QStringLiteral("PaymentDayKind"));
  m_kind->addItems({QStringLiteral("календарных дней"), QStringLiteral("банковских дней")});
  m_kind->setToolTip(QStringLiteral("Банковские дни: с понедельника по пятницу"));
  m_event = new QComboBox(this);
  m_event->setObjectName(prefix + QStringLiteral("PaymentEvent"));
  m_event->addItems(termEventCaptions());
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_days);
  layout->addWidget(m_kind);
  layout->addWidget(m_event, 1);
  connect(m_days, &QSpinBox::valueChanged, this, &PaymentTermsFields::changed);
  connect(m_kind, &QComboBox::activated, this, &PaymentTermsFields::changed);
  connect(m_event, &QComboBox::activated, this, &PaymentTermsFields::changed);
}

PaymentTerms PaymentTermsFields::terms() const {
  return {m_days->value(), m_kind->currentIndex() == 1, TermEvent(std::max(0, m_event->currentIndex()))};
}

void PaymentTermsFields::setTerms(const PaymentTerms& terms) {
  const QSignalBlocker blockDays(m_days);
  m_days->setValue(terms.days);
  m_kind->setCurrentIndex(terms.bankingDays ? 1 : 0);
  m_event->setCurrentIndex(int(terms.from));
}

QWidget* PaymentTermsFields::firstField() const {
  return m_days;
}

QWidget* PaymentTermsFields::lastField() const {
  return m_event;
}

} // namespace vh
