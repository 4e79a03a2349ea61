#include "core/documents/kopecks.h"

#include <QLocale>
#include <QString>

#include <cmath>

namespace vh {

qint64 toKopecks(double amount) {
  const double magnitude = std::fabs(amount);
  if (!std::isfinite(magnitude) || magnitude >= 1e15)
    return std::isfinite(amount) ? std::llround(amount * 100.0) : 0;
  // The shortest text that reads back as the same double is the decimal the user typed.
  const QString digits = QString::number(magnitude, 'f', QLocale::FloatingPointShortest);
  const qsizetype point = digits.indexOf(u'.');
  const QString whole = point < 0 ? digits : digits.left(point);
  const QString fraction = point < 0 ? QString() : digits.mid(point + 1);
  qint64 kopecks = whole.toLongLong() * 100 + fraction.left(2).leftJustified(2, u'0').toLongLong();
  if (fraction.size() > 2 && fraction.at(2) >= u'5')
    ++kopecks;
  return amount < 0 ? -kopecks : kopecks;
}

double fromKopecks(qint64 kopecks) {
  return double(kopecks) / 100.0;
}

} // namespace vh
