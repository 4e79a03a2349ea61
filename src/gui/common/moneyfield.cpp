#include "gui/common/moneyfield.h"

#include <QRegularExpression>

namespace vh {

MoneyField::MoneyField(QWidget* parent) : QDoubleSpinBox(parent) {
  setGroupSeparatorShown(true);
}

QString MoneyField::plainNumber(const QString& text) const {
  QString number = text;
  if (!suffix().isEmpty() && number.endsWith(suffix()))
    number.chop(suffix().size());
  if (!prefix().isEmpty() && number.startsWith(prefix()))
    number.remove(0, prefix().size());
  // Digit groups as typed (a space) or as shown (a non-breaking one).
  static const QRegularExpression groups(QStringLiteral("[\\s\\x{00A0}\\x{202F}]"));
  number.remove(groups);
  number.replace(u'.', locale().decimalPoint());
  return number;
}

QValidator::State MoneyField::validate(QString& text, int& pos) const {
  Q_UNUSED(pos);
  const QString number = plainNumber(text);
  const QString point = QRegularExpression::escape(locale().decimalPoint());
  const QRegularExpression form(QStringLiteral("^(-?)(\\d*)(%1(\\d*))?$").arg(point));
  const QRegularExpressionMatch parts = form.match(number);
  if (!parts.hasMatch() || parts.captured(4).size() > decimals())
    return QValidator::Invalid;
  if (!parts.captured(1).isEmpty() && minimum() >= 0)
    return QValidator::Invalid;
  if (parts.captured(2).isEmpty())
    return QValidator::Intermediate;
  const double value = valueFromText(text);
  if (value > maximum())
    return QValidator::Invalid;
  return value < minimum() ? QValidator::Intermediate : QValidator::Acceptable;
}

double MoneyField::valueFromText(const QString& text) const {
  return locale().toDouble(plainNumber(text));
}

} // namespace vh
