#pragma once

#include "core/common/money.h"

#include <QDoubleSpinBox>

namespace vh {

// An amount of money shown as amounts are read, with its digits grouped
// ("150 000,00"), and taken as people type it: "150000", "150 000",
// "150 000,00" or "150000.5".
class MoneyField final : public QDoubleSpinBox {
public:
  explicit MoneyField(QWidget* parent = nullptr);

  // The amount shown; the field keeps two decimals.
  Money amount() const { return Money::fromNumber(value()); }
  void setAmount(Money amount) { setValue(amount.toNumber()); }

  QValidator::State validate(QString& text, int& pos) const override;
  double valueFromText(const QString& text) const override;

private:
  // The typed number without the suffix and the digit groups, with the
  // decimal comma.
  QString plainNumber(const QString& text) const;
};

} // namespace vh
