#pragma once

#include "core/order/paymentterms.h"

#include <QWidget>

class QComboBox;
class QSpinBox;

namespace vh {

// A payment term in one line: the days, calendar or banking, and the event
// they count from. The controls are named prefix + "PaymentDays",
// "PaymentDayKind" and "PaymentEvent".
class PaymentTermsFields final : public QWidget {
  Q_OBJECT

public:
  explicit PaymentTermsFields(const QString& prefix, QWidget* parent = nullptr);

  PaymentTerms terms() const;
  // Sets the controls without announcing a change.
  void setTerms(const PaymentTerms& terms);

  QWidget* firstField() const;
  QWidget* lastField() const;

Q_SIGNALS:
  // The user changed the term.
  void changed();

private:
  QSpinBox* m_days = nullptr;
  QComboBox* m_kind = nullptr;
  QComboBox* m_event = nullptr;
};

} // namespace vh
