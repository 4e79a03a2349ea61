#include "core/common/money.h"

#include <charconv>
#include <cmath>

namespace vh {

namespace {

__extension__ typedef unsigned __int128 Wide;

constexpr qint64 kLargest = std::numeric_limits<qint64>::max();

// A non-negative decimal as digits and the count of those after the point.
struct Decimal final {
  Wide digits = 0;
  int decimals = 0;
};

// The shortest decimal text that reads back as the same double: the number
// the user typed or the engine stored, not the binary fraction next to it.
std::optional<Decimal> decimalOf(double magnitude) {
  char text[400];
  const auto [end, failed] = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::fixed);
  if (failed != std::errc())
    return std::nullopt;
  Decimal out;
  bool fraction = false;
  int significant = 0;
  for (const char* c = text; c != end; ++c) {
    if (*c == '.') {
      fraction = true;
      continue;
    }
    if (out.digits != 0 || *c != '0')
      ++significant;
    // A double's shortest text has at most 17 significant digits; a large
    // whole number may show more, and beyond 19 a product could overflow.
    if (significant > 19)
      return std::nullopt;
    out.digits = out.digits * 10 + Wide(*c - '0');
    if (fraction)
      ++out.decimals;
  }
  return out;
}

Wide powerOfTen(int exponent) {
  Wide power = 1;
  while (exponent-- > 0)
    power *= 10;
  return power;
}

// numerator / 10^decimals to the nearest whole number, a half away from zero.
Wide roundedQuotient(Wide numerator, int decimals) {
  // Beyond 10^38 the divisor outgrows every numerator held here: it rounds to 0.
  if (decimals > 38)
    return 0;
  const Wide divisor = powerOfTen(decimals);
  const Wide quotient = numerator / divisor;
  return numerator % divisor >= divisor - numerator % divisor ? quotient + 1 : quotient;
}

std::optional<Money> signedMoney(Wide magnitude, bool negative) {
  if (magnitude > Wide(kLargest))
    return std::nullopt;
  const qint64 minor = qint64(magnitude);
  return Money::fromMinor(negative ? -minor : minor);
}

bool isBlank(QChar c) {
  return c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F) || c == QChar(0x2009);
}

QString twoDigits(qint64 minor) {
  return QStringLiteral("%1").arg(minor, 2, 10, QLatin1Char('0'));
}

// Whole units and minor units, the sign in front: the three text forms share it.
QString formatted(qint64 minor, const QLocale& locale, bool shortest) {
  const bool negative = minor < 0;
  const quint64 magnitude = negative ? quint64(0) - quint64(minor) : quint64(minor);
  QString text = locale.toString(qulonglong(magnitude / Money::kMinorPerUnit));
  const qint64 cents = qint64(magnitude % Money::kMinorPerUnit);
  if (!shortest)
    text += locale.decimalPoint() + twoDigits(cents);
  else if (cents != 0)
    text += locale.decimalPoint() + (cents % 10 == 0 ? QString::number(cents / 10) : twoDigits(cents));
  return negative ? u'-' + text : text;
}

QLocale russian(bool grouped) {
  QLocale locale(QLocale::Russian, QLocale::Russia);
  if (!grouped)
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale;
}

} // namespace

Money Money::fromNumber(double number) {
  if (!std::isfinite(number))
    return {};
  const double scaled = number * double(kMinorPerUnit);
  // Most stored amounts lie close to a whole kopeck; only one near a half
  // needs its decimal text to tell the way. Below 10^11 the product errs by
  // far less than the margin.
  if (std::fabs(number) < 1e11 && std::fabs(std::fabs(scaled - std::trunc(scaled)) - 0.5) > 0.01)
    return fromMinor(std::llround(scaled));
  const std::optional<Money> exact = fromUnits(1).times(number);
  if (exact)
    return *exact;
  return number < 0 ? -max() : max();
}

std::optional<Money> Money::parse(QStringView input) {
  QStringView text = input.trimmed();
  const bool negative = text.startsWith(u'-');
  if (negative)
    text = text.mid(1);
  Wide minor = 0;
  bool point = false;
  bool digits = false;
  int decimals = 0;
  bool roundUp = false;
  for (const QChar c : text) {
    if (isBlank(c))
      continue;
    if (c == u',' || c == u'.') {
      if (point)
        return std::nullopt;
      point = true;
      continue;
    }
    if (c < u'0' || c > u'9')
      return std::nullopt;
    digits = true;
    const int digit = c.unicode() - u'0';
    if (!point || decimals < kDecimals) {
      minor = minor * 10 + Wide(digit);
      if (minor > Wide(kLargest))
        return std::nullopt;
      decimals += point ? 1 : 0;
    } else if (decimals == kDecimals) {
      // The first digit past the minor unit decides the rounding.
      roundUp = digit >= 5;
      ++decimals;
    }
  }
  if (!digits)
    return std::nullopt;
  for (; decimals < kDecimals; ++decimals)
    minor *= 10;
  return signedMoney(roundUp ? minor + 1 : minor, negative);
}

std::optional<Money> Money::times(double rate) const {
  if (!std::isfinite(rate))
    return std::nullopt;
  const std::optional<Decimal> factor = decimalOf(std::fabs(rate));
  if (!factor)
    return std::nullopt;
  const bool negative = (m_minor < 0) != (rate < 0);
  const Wide magnitude = m_minor < 0 ? Wide(0) - Wide(m_minor) : Wide(m_minor);
  // Below 2^63 times below 10^19: the product fits in 128 bits.
  const Wide product = magnitude * factor->digits;
  return signedMoney(roundedQuotient(product, factor->decimals), negative && product != 0);
}

Money Money::share(qint64 numerator, qint64 denominator) const {
  const bool negative = (m_minor < 0) != (numerator < 0);
  const Wide magnitude = m_minor < 0 ? Wide(0) - Wide(m_minor) : Wide(m_minor);
  const Wide part = numerator < 0 ? Wide(0) - Wide(numerator) : Wide(numerator);
  const Wide whole = Wide(denominator);
  const Wide product = magnitude * part;
  const Wide quotient = product / whole + (product % whole >= whole - product % whole ? 1 : 0);
  return signedMoney(quotient, negative).value_or(negative ? -max() : max());
}

QString Money::toString() const {
  return formatted(m_minor, russian(true), false);
}

QString Money::toPlainString() const {
  return formatted(m_minor, russian(false), false);
}

QString Money::toShortString(const QLocale& locale) const {
  QLocale plain = locale;
  plain.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
  return formatted(m_minor, plain, true);
}

} // namespace vh
