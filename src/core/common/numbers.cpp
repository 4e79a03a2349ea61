#include "core/common/numbers.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace vh {

QString formatAmount(double value) {
  QLocale locale(QLocale::Russian, QLocale::Russia);
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale.toString(roundAmount(value), 'f', 2);
}

QString formatMoney(double value) {
  return QLocale(QLocale::Russian, QLocale::Russia).toString(roundAmount(value), 'f', 2);
}

QString formatGeneral(double value, const QLocale& locale) {
  if (!std::isfinite(value))
    return locale.toString(value);
  if (value == 0)
    return QStringLiteral("0");
  // As many decimals as 15 significant digits leave, then the zeros cut off:
  // 'g' would write 100000 as "1E+05".
  constexpr int kSignificant = 15;
  const int integerDigits = int(std::floor(std::log10(std::fabs(value)))) + 1;
  const int decimals = std::clamp(kSignificant - integerDigits, 0, 340);
  QLocale plain = locale;
  plain.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
  QString text = plain.toString(value, 'f', decimals);
  const QString point = plain.decimalPoint();
  if (text.contains(point)) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u'0')
      --end;
    if (text.mid(0, end).endsWith(point))
      end -= point.size();
    text.truncate(end);
  }
  // A value that rounds to zero at this precision has no sign.
  if (text == u"-0")
    return QStringLiteral("0");
  return text;
}

std::optional<double> parseAmount(const QString& input) {
  QString text = input;
  text.remove(u' ').remove(QChar(0x00A0)).remove(QChar(0x202F));
  if (text.isEmpty())
    return std::nullopt;
  text.replace(u',', u'.');
  bool ok = false;
  const double value = text.toDouble(&ok);
  if (!ok || !std::isfinite(value))
    return std::nullopt;
  return value;
}

double roundAmount(double value) {
  return std::round(value * 100.0) / 100.0;
}

QString formatDuration(int minutes) {
  return QStringLiteral("%1 ч. %2 мин.").arg(minutes / 60).arg(minutes % 60);
}

} // namespace vh
