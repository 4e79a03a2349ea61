#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>

#include <compare>
#include <limits>
#include <optional>

namespace vh {

// An exact amount of money in minor units (kopecks, cents): the order's sums,
// expenses and payments, debts and document totals. Amounts add up without
// drifting, and every rounding follows one rule: half away from zero, to the
// minor unit.
class Money final {
public:
  static constexpr int kDecimals = 2;
  static constexpr qint64 kMinorPerUnit = 100;

  constexpr Money() = default;
  static constexpr Money fromMinor(qint64 minor) {
    Money money;
    money.m_minor = minor;
    return money;
  }
  static constexpr Money fromUnits(qint64 units) { return fromMinor(units * kMinorPerUnit); }
  // A number as a column or a calculation of doubles holds it, rounded to the
  // minor unit as its decimal text reads: 1.005 is 1.01 and 2.675 is 2.68,
  // although the nearest doubles lie a little below them.
  static Money fromNumber(double number);
  // An amount as people type it: "150000", "150 000", "150 000,00",
  // "1500.5", "-20": a decimal comma or point, blanks (also non-breaking)
  // between digit groups. Further decimals are rounded. Nothing for an empty,
  // malformed or too large text.
  static std::optional<Money> parse(QStringView text);

  constexpr qint64 minor() const { return m_minor; }
  // The number nearest the amount, to store in a column of doubles or write
  // into a spreadsheet cell; read back with fromNumber() it is the same amount.
  constexpr double toNumber() const { return double(m_minor) / double(kMinorPerUnit); }

  // "1 234,50": two decimals, a decimal comma, digit groups apart, as reports
  // and totals show money.
  QString toString() const;
  // "1234,50": two decimals and a decimal comma, no groups, as the money
  // fields and the expense grid show it.
  QString toPlainString() const;
  // "1234,5", "1000": the shortest text of the amount, without digit groups,
  // with the locale's decimal separator; the register and the journal show
  // money so.
  QString toShortString(const QLocale& locale = QLocale()) const;

  // The amount times a rate (roubles per unit of a currency, a share), rounded
  // to the minor unit. The rate counts as its decimal text reads, like
  // fromNumber(). Nothing when the rate is not a number or the result is out
  // of range.
  std::optional<Money> times(double rate) const;
  // The part numerator / denominator of the amount, rounded to the minor
  // unit: the VAT a total contains is total.share(rate, 100 + rate).
  // denominator is above 0 and numerator at most denominator.
  Money share(qint64 numerator, qint64 denominator) const;

  constexpr bool isZero() const { return m_minor == 0; }
  constexpr Money abs() const { return fromMinor(m_minor < 0 ? -m_minor : m_minor); }

  constexpr Money& operator+=(Money other) {
    m_minor += other.m_minor;
    return *this;
  }
  constexpr Money& operator-=(Money other) {
    m_minor -= other.m_minor;
    return *this;
  }
  friend constexpr Money operator+(Money a, Money b) { return a += b; }
  friend constexpr Money operator-(Money a, Money b) { return a -= b; }
  friend constexpr Money operator-(Money a) { return fromMinor(-a.m_minor); }
  friend constexpr auto operator<=>(Money a, Money b) = default;

  // The largest amount a Money holds.
  static constexpr Money max() { return fromMinor(std::numeric_limits<qint64>::max()); }

private:
  qint64 m_minor = 0;
};

// An amount written in code as its decimal text: 1500.5_money. It never
// passes through a double.
consteval Money operator""_money(const char* literal) {
  qint64 minor = 0;
  int decimals = -1;
  for (const char* c = literal; *c; ++c) {
    if (*c == '\'')
      continue;
    if (*c == '.') {
      if (decimals >= 0)
        throw "an amount has one decimal point";
      decimals = 0;
      continue;
    }
    if (*c < '0' || *c > '9')
      throw "an amount is written in decimal digits";
    if (decimals >= Money::kDecimals)
      throw "an amount has at most two decimals";
    minor = minor * 10 + (*c - '0');
    if (decimals >= 0)
      ++decimals;
  }
  for (int missing = decimals < 0 ? Money::kDecimals : Money::kDecimals - decimals; missing > 0; --missing)
    minor *= 10;
  return Money::fromMinor(minor);
}

} // namespace vh
